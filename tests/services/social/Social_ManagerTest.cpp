#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "services/analytics/Analytics_Manager.h"
#include "services/analytics/GameAnalyticsClient.h"
#include "services/events/EventPipeline.h"
#include "services/social/SocialNetworkClient.h"
#include "services/social/Social_Manager.h"
#include "support/World.h"

using KorvidTemplate::SDK::Social_Manager;
using services::EventPipeline;
using services::SocialNetworkClient;

namespace {

// A World with an in-memory event queue and the two service clients installed.
struct ServiceWorld {
  explicit ServiceWorld(std::string appId = "pegfall")
      : pipeline(EventPipeline::Options{}), social(pipeline, std::move(appId)), analytics(pipeline) {
    SocialNetworkClient::Use(&social);
    services::GameAnalyticsClient::Use(&analytics);
  }
  ~ServiceWorld() {
    SocialNetworkClient::Use(nullptr);
    services::GameAnalyticsClient::Use(nullptr);
  }
  // "service/call" of every queued event, oldest first.
  std::vector<std::string> Calls() {
    std::vector<std::string> calls;
    for (const services::ServiceEvent& e : pipeline.queue().Peek(1000).events) calls.push_back(e.service + "/" + e.call);
    return calls;
  }
  Social_Manager* AddSocialManager(const char* name = "Social") {
    return world.Create(name).AddComponent<Social_Manager>();
  }

  testing_support::World world;  // first: the clients' engine callbacks are checked, not removed
  EventPipeline pipeline;
  SocialNetworkClient social;
  services::GameAnalyticsClient analytics;
};

TEST(Social_Manager, InitialisesOnCreationAndReportsActivationWhenTheNetworkCallsBack) {
  ServiceWorld services;
  engine::Ref<Social_Manager> manager = services.AddSocialManager();
  EXPECT_EQ(Social_Manager::instance.Get(), manager.Get());
  EXPECT_TRUE(manager->gameObject().SurvivesSceneLoad());
  EXPECT_EQ(services.Calls(), std::vector<std::string>{"social/initialize"});
  EXPECT_FALSE(services.social.IsInitialized()) << "completes on a later frame";
  services.world.Step();
  EXPECT_TRUE(services.social.IsInitialized());
  EXPECT_EQ(services.Calls(), (std::vector<std::string>{"social/initialize", "social/activateApp"}));
  manager->Init();
  EXPECT_EQ(services.Calls().back(), "social/activateApp") << "already initialised: only the activation";
  EXPECT_EQ(services.Calls().size(), 3u);
}

TEST(Social_Manager, ASecondOneDestroysItsOwnObjectAndInitialisesNothing) {
  ServiceWorld services;
  engine::Ref<Social_Manager> first = services.AddSocialManager("first");
  engine::GameObject& other = services.world.Create("second");
  engine::Ref<engine::GameObject> second(&other);
  other.AddComponent<Social_Manager>();
  services.world.Step();
  EXPECT_FALSE(second) << "its scene object is destroyed";
  EXPECT_EQ(Social_Manager::instance.Get(), first.Get());
  EXPECT_EQ(services.Calls(), (std::vector<std::string>{"social/initialize", "social/activateApp"}));
}

TEST(Social_Manager, AnEventBeforeInitialisationIsDroppedAndStartsAnotherAttempt) {
  ServiceWorld services("");  // no app id: the network never initialises
  services.AddSocialManager();
  services.world.Step();
  EXPECT_FALSE(services.social.IsInitialized());
  EXPECT_EQ(services.Calls(), std::vector<std::string>{"social/initialize"}) << "no activation after a failed start";
  Social_Manager::SendSocialEvent("level", "one");
  EXPECT_EQ(services.Calls(), (std::vector<std::string>{"social/initialize", "social/initialize"}));
}

TEST(Social_Manager, AnEventAfterInitialisationCarriesItsHeaderAndLabel) {
  ServiceWorld services;
  services.AddSocialManager();
  services.world.Step();
  Social_Manager::SendSocialEvent("level_won", "board 3");
  const services::ServiceEvent event = services.pipeline.queue().Peek(10).events.back();
  EXPECT_EQ(event.call, "logAppEvent");
  EXPECT_EQ(event.parameters["name"], "level_won");
  EXPECT_TRUE(event.parameters["valueToSum"].is_null());
  EXPECT_EQ(event.parameters["parameters"], (engine::Json{{"header", "level_won"}, {"label", "board 3"}}));
}

TEST(Social_Manager, HidingStopsTheScaledClockAndShowingRestartsItWhateverItWas) {
  ServiceWorld services;
  Social_Manager* manager = services.AddSocialManager();
  for (const float before : {0.f, 0.5f, 1.f, 2.f}) {
    engine::Time::SetScale(before);
    manager->OnHideGame(false);
    EXPECT_EQ(engine::Time::Scale(), 0.f) << before;
    engine::Time::SetScale(before);
    manager->OnHideGame(true);
    EXPECT_EQ(engine::Time::Scale(), 1.f) << before;
  }
  // The window's visibility drives it: hidden or minimised, then shown or restored.
  engine::Application& application = services.world.engine().application();
  application.SetVisible(false);
  EXPECT_EQ(engine::Time::Scale(), 0.f);
  const double clock = engine::Time::Clock();
  services.world.Step(30);
  EXPECT_EQ(engine::Time::Clock(), clock) << "the game clock stands still while hidden";
  application.SetVisible(true);
  EXPECT_EQ(engine::Time::Scale(), 1.f);
}

TEST(Analytics_Manager, EachInstanceInitialisesTheServiceBeforeItsFirstFrame) {
  ServiceWorld services;
  services.world.Create("a").AddComponent<Analytics_Manager>();
  EXPECT_TRUE(services.Calls().empty()) << "not on creation";
  services.world.Create("b").AddComponent<Analytics_Manager>();
  services.world.Step(3);
  EXPECT_EQ(services.Calls(), (std::vector<std::string>{"gameAnalytics/initialize", "gameAnalytics/initialize"}));
}

}  // namespace
