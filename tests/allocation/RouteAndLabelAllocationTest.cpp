// Watches the global operator new of this program (which is why it is a program of its own) to
// count what flights along a shared route and labels changing their marked-up text ask for: once
// the tween pool and the labels' runs are warm, neither allocates.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenRoute.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/UITextMesh.h"
#include "support/WatchedNew.h"
#include "support/World.h"

namespace {

using engine::Vector3;

// Money flying to the bank as the router launches it: one follower started a frame along the
// one shared curve, facing ahead, each counting its landing.
struct Flights {
  explicit Flights(testing_support::World& world) : world(world) {
    const std::vector<Vector3> points{{-2, -4, 0}, {-3, 0, 0}, {0, 3, 0}, {2, 5, 0}};
    auto built = std::make_shared<engine::TweenRoute>();
    built->Build(points, engine::PathShape::CatmullRom);
    route = std::move(built);
    for (int i = 0; i < kFlyers; ++i) flyers.push_back(&world.Create("money").transform());
  }
  // Launches every flyer, a frame apart, and runs until all have landed.
  void Round() {
    for (engine::Transform* flyer : flyers) {
      world.engine()
          .tweens()
          .AlongRoute(*flyer, route, 0.5f)
          .FaceAhead(0.1f)
          .WhenDone([landed = &landed, who = engine::Ref<engine::GameObject>(&flyer->gameObject())] {
            if (who) ++*landed;
          });
      world.Step();
    }
    world.Step(40);
  }

  static constexpr int kFlyers = 30;
  testing_support::World& world;
  std::shared_ptr<const engine::TweenRoute> route;
  std::vector<engine::Transform*> flyers;
  int landed = 0;
};

TEST(RouteAndLabelAllocation, FlightsAlongASharedRouteAllocateNothingOnceThePoolIsWarm) {
  testing_support::World world;
  Flights flights(world);
  flights.Round();  // the pool grows to the flights in the air at once, the memo to a flight
  ASSERT_EQ(flights.landed, Flights::kFlyers);
  watched_new::requests = 0;
  watched_new::watching = true;
  flights.Round();
  watched_new::watching = false;
  EXPECT_EQ(flights.landed, 2 * Flights::kFlyers);
  EXPECT_EQ(watched_new::requests, 0) << "allocations while launching and flying";
}

TEST(RouteAndLabelAllocation, ALabelChangingToTextsOfTheSameShapeAllocatesNothing) {
  testing_support::World world;
  auto& label = *world.Create("caption").AddComponent<engine::UITextMesh>();
  // The texts are made beforehand and moved in, as a caller hands over a text it built.
  std::vector<std::string> texts;
  for (int level = 1; level <= 40; ++level)
    texts.push_back("Income <color=#FFD700>Lv " + std::to_string(level) + "</color> of <color=#FFFFFF>40</color>");
  label.SetText(texts.front());  // the runs get their storage
  watched_new::requests = 0;
  watched_new::watching = true;
  for (std::string& text : texts) label.SetText(std::move(text));
  watched_new::watching = false;
  EXPECT_EQ(label.PlainText(), "Income Lv 40 of 40");
  EXPECT_EQ(watched_new::requests, 0) << "allocations while the label changed its text";
}

}  // namespace
