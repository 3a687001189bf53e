/*
 * Turns app-event calls into records in the event pipeline, and reports initialisation and
 * visibility back through callbacks. Init leaves two pieces of work with the engine: a posted
 * completion that sets the initialised state, and a visibility handler. Both test a shared flag
 * first, since they can outlive the client. A process-wide pointer names the client in use without
 * owning it.
 */
#include "services/social/SocialNetworkClient.h"

#include <atomic>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "services/events/EventPipeline.h"

namespace services {

namespace {
std::atomic<SocialNetworkClient*> installedClient{nullptr};
}  // namespace

SocialNetworkClient::SocialNetworkClient(EventPipeline& pipeline, std::string appId)
    : pipeline_(&pipeline), appId_(std::move(appId)) {}

SocialNetworkClient::~SocialNetworkClient() { *alive_ = false; }

void SocialNetworkClient::Init(InitDelegate onInitComplete, HideDelegate onHideUnity) {
  // Recorded ahead of the engine check, so the call is on record even when initialisation cannot
  // go on.
  pipeline_->Record(kService, "initialize", {{"appId", appId_}});
  // A repeated Init replaces the callback, and the handler already registered picks up the new
  // one.
  onHide_ = std::move(onHideUnity);
  engine::Engine* engine = engine::Engine::Current();
  if (!engine) {
    engine::Log::Warning("Social network: initialising needs a running engine to report back to");
    return;
  }
  FollowVisibility();
  if (std::shared_ptr<engine::FrameHandOver> handOver = engine->handOver().lock())
    handOver->Post([this, alive = std::weak_ptr<bool>(alive_), done = std::move(onInitComplete)] {
      if (const auto living = alive.lock(); living && *living) Complete(done);
    });
}

void SocialNetworkClient::Complete(const InitDelegate& onInitComplete) {
  // The state is set before the callback runs, because the callback may ask IsInitialized to learn
  // whether it worked.
  initialized_ = !appId_.empty();
  if (!initialized_) engine::Log::Warning("Social network: no app id is set; the network could not be initialised");
  if (onInitComplete) onInitComplete();
}

void SocialNetworkClient::FollowVisibility() {
  // Init may run several times; a second handler would call the hide callback twice for each
  // change.
  if (followingVisibility_) return;
  followingVisibility_ = true;
  // The engine is used without a test here, so callers must have checked that one is running, as
  // Init does.
  engine::Engine::Current()->application().VisibilityChanged.Add([this, alive = std::weak_ptr<bool>(alive_)](bool visible) {
    const auto living = alive.lock();
    if (!living || !*living || !onHide_) return;
    engine::Log::Info(visible ? "Social network: the game is shown" : "Social network: the game is hidden");
    onHide_(visible);
  });
}

void SocialNetworkClient::ActivateApp() { pipeline_->Record(kService, "activateApp"); }

void SocialNetworkClient::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                                      const std::map<std::string, std::string>& parameters) {
  // Starting from an object makes an empty map come out as {} instead of null.
  engine::Json values = engine::Json::object();
  for (const auto& [key, value] : parameters) values[key] = value;
  pipeline_->Record(kService, "logAppEvent",
                    {{"name", name},
                     {"valueToSum", valueToSum ? engine::Json(*valueToSum) : engine::Json(nullptr)},
                     {"parameters", std::move(values)}});
}

// The previous client is returned, so a caller can put it back later.
SocialNetworkClient* SocialNetworkClient::Use(SocialNetworkClient* client) { return installedClient.exchange(client); }

SocialNetworkClient* SocialNetworkClient::Current() { return installedClient.load(); }

}  // namespace services
