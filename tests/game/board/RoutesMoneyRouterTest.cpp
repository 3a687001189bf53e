/*
 * Checks how many money objects a router launches for a gain, when they fly and where they land. A
 * bench builds a hub and a router from templates; earning money on the hub triggers the launch,
 * and Watch then steps the world and records a flight for each tagged root object it sees. Flights
 * are judged by frame numbers, so the one-second moveTime shows up as about 60 frames. The wallet
 * lives in Prefs, which some tests set before earning.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "game/board/MoneyRouter.h"
#include "game/board/NoTemplateActionManager.h"
#include "game/board/RoutesAndBoardsWorld.h"
#include "platform/prefs/Prefs.h"
#include "platform/tween/TweenPath.h"
#include "support/VectorExpect.h"

using engine::GameObject;
using engine::Vector3;
using routes_test::GameAssetWorld;

namespace {

using testing_support::ExpectNear;

// A router whose one-second flight runs (0, 0) -> (1, 2) -> (2, 0); `templates` and `points`
// are spliced in as they are.
std::string RouterJson(const std::string& templates, const std::string& points) {
  // Both arguments have to be complete JSON arrays; "[]" is allowed and gives a router with
  // nothing to launch or nowhere to fly.
  return R"({"objects": [{"id": "router", "name": "MoneyRouter",
    "components": [{"type": "MoneyRouter", "moveTime": 1, "moneyObjects": )" + templates +
         R"(, "path": )" + points + R"(}],
    "children": [{"id": "a", "position": [0, 0]}, {"id": "b", "position": [1, 2]}, {"id": "c", "position": [2, 0]}]}]})";
}
constexpr const char* kTwoKinds = R"([{"template": "Coin"}, {"template": "Note"}])";
constexpr const char* kThreePoints = R"([{"object": "a"}, {"object": "b"}, {"object": "c"}])";

// One money object's flight as the test saw it.
struct Flight {
  std::uint64_t launched = 0;
  // Stays 0 when the object was still flying as the watch ended. A real landing cannot be 0, since
  // the bench has already run a frame.
  std::uint64_t landed = 0;
  Vector3 landedAt;
};

// A hub and one router in a world of their own, started.
struct MoneyBench {
  MoneyBench(const std::string& templates, const std::string& points) {
    w.WriteTemplate("Coin", R"({"objects": [{"name": "Coin", "tag": "Money"}]})");
    w.WriteTemplate("Note", R"({"objects": [{"name": "Note", "tag": "Money"}]})");
    w.WriteTemplate("Router", RouterJson(templates, points));
    hub = w.world.Create("hub").AddComponent<NoTemplateActionManager>();
    router = &w.Build("Router");
    // Starts the router, whose handler is then on the hub before a test earns anything.
    w.world.Step();
  }

  // Follows every money object from now on, frame by frame, for `frames` frames.
  std::vector<Flight> Watch(int frames) {
    // Keyed by object, and an entry is erased on landing, so a pooled object seen active again
    // later counts as a new flight.
    std::map<GameObject*, Flight> flying;
    std::vector<Flight> flights;
    auto look = [&] {
      const std::uint64_t now = engine::Time::FrameCount();
      for (GameObject* root : w.world.scene().RootObjects())
        if (root->CompareTag("Money") && root->ActiveSelf() && !flying.count(root)) flying[root].launched = now;
      for (auto it = flying.begin(); it != flying.end();) {
        if (it->first->ActiveSelf()) {
          ++it;
          continue;
        }
        it->second.landed = now;
        it->second.landedAt = it->first->transform().Position();
        flights.push_back(it->second);
        // erase returns the next entry, so this branch does not advance the iterator itself.
        it = flying.erase(it);
      }
    };
    // Looks once before stepping, because the first object can be out as soon as the money is
    // earned.
    look();
    for (int i = 0; i < frames; ++i) {
      w.world.Step();
      look();
    }
    for (const auto& [money, flight] : flying) flights.push_back(flight);
    return flights;
  }

  GameAssetWorld w;
  NoTemplateActionManager* hub = nullptr;
  GameObject* router = nullptr;
};

TEST(MoneyRouterTest, TheWalletTotalSetsTheLaunchSizeOneObjectPerFrameEachLandingAfterMoveTime) {
  struct Case {
    float walletBefore;
    float earned;
    std::size_t objects;
  };
  // The total counts, not the gain: earning 2.5 launches 2 objects from an empty wallet but 10
  // when it brings the wallet to 37. A total of 0.5 still launches one.
  for (const Case c : {Case{0, 2.5f, 2}, Case{0, 0.5f, 1}, Case{34.5f, 2.5f, 10}}) {
    SCOPED_TRACE("wallet after the gain " + std::to_string(c.walletBefore + c.earned));
    MoneyBench bench(kTwoKinds, kThreePoints);
    engine::Prefs::SetFloat("money_new", c.walletBefore);
    bench.hub->EarnMoney(c.earned);
    // Ten launches, one a frame, plus 60 frames of flight take about 70, so 90 frames see the last
    // one land.
    const std::vector<Flight> flights = bench.Watch(90);
    ASSERT_EQ(flights.size(), c.objects);
    // Flights are listed in landing order and all last equally long, so the first to land should
    // also be the earliest launched.
    const std::uint64_t first = flights.front().launched;
    std::vector<std::uint64_t> launches;
    for (const Flight& f : flights) launches.push_back(f.launched);
    std::sort(launches.begin(), launches.end());
    for (std::size_t i = 0; i < launches.size(); ++i) EXPECT_EQ(launches[i], first + i) << "one per frame";
    for (const Flight& f : flights) {
      ASSERT_NE(f.landed, 0u) << "every object goes back to the pool";
      EXPECT_NEAR(static_cast<double>(f.landed - f.launched), 60, 1) << "after moveTime (1 s)";
      ExpectNear(f.landedAt, {2, 0, 0});
    }
  }
}

TEST(MoneyRouterTest, WithoutTemplatesOrPathPointsNothingIsLaunched) {
  for (const auto& [templates, points] : {std::pair{"[]", kThreePoints}, std::pair{kTwoKinds, "[]"}}) {
    SCOPED_TRACE(std::string(templates) + " / " + points);
    MoneyBench bench(templates, points);
    bench.hub->EarnMoney(5);
    EXPECT_TRUE(bench.Watch(5).empty());
    EXPECT_TRUE(bench.w.world.log().Errors().empty());
  }
}

TEST(MoneyRouterTest, ADestroyedRouterLaunchesNoMoreButWhatFliesStillLands) {
  MoneyBench bench(kTwoKinds, kThreePoints);
  ASSERT_EQ(bench.hub->MoneyGained.Count(), 1u);
  bench.hub->EarnMoney(5);
  bench.w.world.Step();  // two of five launched
  // Stops the remaining three launches, while the two objects in the air have to finish without
  // their router.
  engine::Destroy(bench.router);
  bench.w.world.Step();
  EXPECT_EQ(bench.hub->MoneyGained.Count(), 0u) << "it removed its handler";
  // This watch begins after the launches, so its `launched` frames are not the real ones and only
  // the landings are checked.
  const std::vector<Flight> flights = bench.Watch(90);
  ASSERT_EQ(flights.size(), 2u);
  for (const Flight& f : flights) EXPECT_NE(f.landed, 0u);
  bench.hub->EarnMoney(5);
  EXPECT_TRUE(bench.Watch(3).empty());
}

TEST(MoneyRouterTest, EachRouterFliesItsMoneyAlongTheCurveItsOwnPointsBuild) {
  // A second router, as a second board brings, on points of its own: its curve is built from
  // them, not shared with the first one's.
  MoneyBench bench(kTwoKinds, kThreePoints);
  // Reuses the ids of the first router's points, which have to resolve to this template's own
  // children.
  bench.w.WriteTemplate("Other", R"({"objects": [{"id": "router", "name": "OtherRouter",
    "components": [{"type": "MoneyRouter", "moveTime": 1, "moneyObjects": [{"template": "Coin"}],
                    "path": [{"object": "a"}, {"object": "b"}]}],
    "children": [{"id": "a", "position": [5, 5]}, {"id": "b", "position": [7, 4]}]}]})");
  GameObject& other = bench.w.Build("Other");
  bench.w.world.Step();
  struct Case {
    GameObject* router;
    std::vector<Vector3> points;
  };
  for (const Case& c : {Case{bench.router, {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}}}, Case{&other, {{5, 5, 0}, {7, 4, 0}}}}) {
    SCOPED_TRACE(c.router->Name());
    const engine::TweenRoute* route = c.router->GetComponent<MoneyRouter>()->Route();
    ASSERT_NE(route, nullptr);
    engine::TweenPath fresh;
    fresh.Build(c.points, engine::PathShape::CatmullRom);
    ASSERT_EQ(route->Samples().size(), fresh.Samples().size());
    // The tolerance is 0: the same points must give exactly the same samples as a freshly built
    // curve. The size check above keeps the index within both lists.
    for (std::size_t i = 0; i < fresh.Samples().size(); ++i) ExpectNear(route->Samples()[i], fresh.Samples()[i], "sample " + std::to_string(i), 0.f);
  }
  // Starts from an empty wallet so that the total after the gain is 1, which launches one object
  // per router.
  engine::Prefs::SetFloat("money_new", 0);
  bench.hub->EarnMoney(1);  // one object from each router
  std::vector<Flight> flights = bench.Watch(90);
  ASSERT_EQ(flights.size(), 2u);
  // Objects that land in the same frame are listed in pointer order, which can differ between
  // runs, so sorting by x puts the landing at 2 before the one at 7.
  std::sort(flights.begin(), flights.end(), [](const Flight& a, const Flight& b) { return a.landedAt.x < b.landedAt.x; });
  ExpectNear(flights[0].landedAt, {2, 0, 0});
  ExpectNear(flights[1].landedAt, {7, 4, 0});
}

}  // namespace
