#pragma once

#include <vector>

#include "framework/triggers/BaseTrigger.h"
#include "platform/core/Ref.h"
#include "platform/feedback/FeedbackPlayer.h"

namespace Core::ActionTriggers {

// Tells each of its feedback players, in order, to play on each raise of its action. Players
// that have been destroyed are passed over.
class FeedbackTrigger : public BaseTrigger {
 public:
  const std::vector<engine::Ref<engine::FeedbackPlayer>>& Feedbacks() const { return feedbacks; }
  void SetFeedbacks(std::vector<engine::Ref<engine::FeedbackPlayer>> players) { feedbacks = std::move(players); }

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void Trigger() override;

 private:
  std::vector<engine::Ref<engine::FeedbackPlayer>> feedbacks;
};

}  // namespace Core::ActionTriggers
