/*
 * Ties a feedback player to the hub's BonusStarted from the first frame until destruction; without
 * a hub the cue stays silent.
 */
#include "game/bonus/BonusStartCue.h"

#include "game/board/NoTemplateActionManager.h"
#include "platform/feedback/FeedbackPlayer.h"
#include "platform/registry/ComponentRegistry.h"

void BonusStartCue::OnBeforeFirstFrame() {
  if (auto hub = NoTemplateActionManager::Instance()) hub->BonusStarted.Add(this, &BonusStartCue::Started);
}

void BonusStartCue::OnDestroy() {
  // Looked up again rather than kept since the first frame, so teardown copes with an absent hub.
  if (auto hub = NoTemplateActionManager::Instance()) hub->BonusStarted.Remove(this, &BonusStartCue::Started);
}

void BonusStartCue::Started(BonusTypes) {
  if (feedback) feedback->Play();
}

void BonusStartCue::Register(engine::ComponentRegistry& registry) {
  registry.Register<BonusStartCue>("BonusStartCue").Field("feedback", &BonusStartCue::feedback);
}
