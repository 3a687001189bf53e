/*
 * Plays the listed feedback players whenever the base class reports a raise.
 */
#include "framework/triggers/FeedbackTrigger.h"

#include "platform/registry/ComponentRegistry.h"

namespace Core::ActionTriggers {

void FeedbackTrigger::Trigger() {
  // Each reference is resolved at the raise itself, and an empty list does nothing.
  for (const engine::Ref<engine::FeedbackPlayer>& feedback : feedbacks)
    if (engine::FeedbackPlayer* player = feedback.Get()) player->Play();
}

void FeedbackTrigger::Register(engine::ComponentRegistry& registry) {
  registry.Register<FeedbackTrigger>("FeedbackTrigger").Inherits<BaseTrigger>().Field("feedbacks", &FeedbackTrigger::feedbacks);
}

}  // namespace Core::ActionTriggers
