#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace services {

class EventPipeline;

// The social network's app-events client. Every call is queued as a service event of the
// service "social": "initialize", "activateApp" and "logAppEvent" (with the event's name, the
// value to sum (null for none) and its string parameters).
//
// Init completes at the start of a later frame, through the running engine's frame hand-over
// (as a real SDK calls back): the client is then initialised when it has an app id (the
// settings' "socialAppId"; none: initialisation fails), and the completion callback runs either
// way. From Init on, the window's visibility drives the hide/show callback: hidden or minimised
// calls it with false, shown or restored with true. Callbacks are never called once this
// client is destroyed. Frame thread only.
class SocialNetworkClient {
 public:
  static constexpr const char* kService = "social";
  using InitDelegate = std::function<void()>;
  using HideDelegate = std::function<void(bool isGameShown)>;

  SocialNetworkClient(EventPipeline& pipeline, std::string appId);
  ~SocialNetworkClient();
  SocialNetworkClient(const SocialNetworkClient&) = delete;
  SocialNetworkClient& operator=(const SocialNetworkClient&) = delete;

  bool IsInitialized() const { return initialized_; }
  void Init(InitDelegate onInitComplete, HideDelegate onHideUnity);
  void ActivateApp();
  void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                   const std::map<std::string, std::string>& parameters);

  static SocialNetworkClient* Use(SocialNetworkClient* client);
  static SocialNetworkClient* Current();

 private:
  void Complete(const InitDelegate& onInitComplete);
  void FollowVisibility();

  EventPipeline* pipeline_;
  std::string appId_;
  bool initialized_ = false;
  bool followingVisibility_ = false;
  HideDelegate onHide_;
  // Checked by the work and the handlers this client leaves with the engine.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace services
