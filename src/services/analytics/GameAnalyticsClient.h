#pragma once

namespace services {

class EventPipeline;

// The game-analytics service's client: its one call, Initialize, is queued as the event
// {"service": "gameAnalytics", "call": "initialize"}. The owner installs it (Use) for the
// components that reach it through Current(), and takes it out before destroying it.
class GameAnalyticsClient {
 public:
  static constexpr const char* kService = "gameAnalytics";

  explicit GameAnalyticsClient(EventPipeline& pipeline) : pipeline_(&pipeline) {}

  void Initialize();
  int Initializations() const { return initializations_; }

  static GameAnalyticsClient* Use(GameAnalyticsClient* client);
  static GameAnalyticsClient* Current();

 private:
  EventPipeline* pipeline_;
  int initializations_ = 0;
};

}  // namespace services
