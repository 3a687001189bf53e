#pragma once

#include "platform/registry/Json.h"

namespace engine {
class Scene;
}

// What the scene's 3D helper pieces did during the run, summed over every component of each
// kind: bodies let through the counting triggers, ragdoll deaths and revivals, coins that reached
// their aim. Written to the state file as "sandbox" when the scene holds any of them.
struct SandboxState {
  bool present = false;  // the scene has a trigger relay, a ragdoll or a money flow
  int triggerEntries = 0;
  int triggerExits = 0;
  int ragdollDeaths = 0;
  int ragdollRevivals = 0;
  int ragdollsDead = 0;  // limp at the end of the run
  int coinsArrived = 0;

  static SandboxState Of(const engine::Scene& scene);
  engine::Json ToJson() const;
};
