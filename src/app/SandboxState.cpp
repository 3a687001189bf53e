/*
 * Sums the counters of the scene's trigger relays, ragdolls and money flows into one plain record,
 * then turns it into JSON. Everything is read in one pass over the live components, so those
 * already removed from the scene add nothing.
 */
#include "app/SandboxState.h"

#include "framework/helpers/MoneyFlowController.h"
#include "framework/helpers/RagdollKiller.h"
#include "framework/helpers/TriggerRelay.h"
#include "platform/core/Scene.h"

using namespace Core::HelperComponents;

SandboxState SandboxState::Of(const engine::Scene& scene) {
  SandboxState s;
  for (const TriggerRelay* relay : scene.FindComponents<TriggerRelay>()) {
    // Set even when the counts are zero, which tells an unused relay from a scene without one.
    s.present = true;
    s.triggerEntries += relay->Entries();
    s.triggerExits += relay->Exits();
  }
  for (const RagdollKiller* ragdoll : scene.FindComponents<RagdollKiller>()) {
    s.present = true;
    s.ragdollDeaths += ragdoll->Deaths();
    s.ragdollRevivals += ragdoll->Revivals();
    // Counts the ragdolls dead at this moment, unlike the two running totals above.
    s.ragdollsDead += ragdoll->IsDead();
  }
  for (const MoneyFlowController* flow : scene.FindComponents<MoneyFlowController>()) {
    s.present = true;
    s.coinsArrived += flow->CoinsArrived();
  }
  return s;
}

// The present flag is not written, so a caller must test it itself.
engine::Json SandboxState::ToJson() const {
  return {{"triggerEntries", triggerEntries}, {"triggerExits", triggerExits}, {"ragdollDeaths", ragdollDeaths},
          {"ragdollRevivals", ragdollRevivals}, {"ragdollsDead", ragdollsDead}, {"coinsArrived", coinsArrived}};
}
