#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/tween/TweenRoute.h"
#include "platform/tween/TweenRunner.h"
#include "support/World.h"

using engine::LoopMode;
using engine::PathShape;
using engine::Quaternion;
using engine::Transform;
using engine::TweenRoute;
using engine::Vector3;
using testing_support::World;
using tween_test::SameBits;
using tween_test::Show;

namespace {

const std::vector<Vector3> kPoints{{0, 0, 0}, {2, 3, 1}, {5, 1, -2}, {6, 6, 0}, {9, 2, 3}};

// How the followers of one case are started and stepped.
struct Case {
  const char* name;
  float faceAhead;  // 0: the followers do not turn
  int loops;
  LoopMode mode;
  bool relative;             // points given as offsets from the follower's start
  int followers;             // started one a frame
  int slowFrom, slowUntil;   // frames run at half time scale (none when equal)
};

// Each follower of the shared route has a twin following a route of its own built from the
// same points and started in the same frame; after every frame the two stand on the same bits
// and face the same way to the bit, whoever of the shared route's followers came first and
// whatever the memo kept for them.
TEST(TweenSharedRoute, FollowersOfASharedRouteMoveAndTurnExactlyAsFollowersOfTheirOwn) {
  const Case cases[] = {
      {"facing ahead, started on following frames", 0.1f, 1, LoopMode::Restart, false, 4, 0, 0},
      {"not turning", 0, 1, LoopMode::Restart, false, 3, 0, 0},
      {"back and forth (yoyo), the look-ahead reversing", 0.2f, 3, LoopMode::Yoyo, false, 3, 0, 0},
      {"time slowed in the middle of the flights", 0.1f, 1, LoopMode::Restart, false, 4, 20, 35},
      {"by offset from where each follower starts", 0.1f, 1, LoopMode::Restart, true, 3, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    engine::TweenRunner& tweens = world.engine().tweens();
    auto route = std::make_shared<TweenRoute>();
    route->Build(kPoints, PathShape::CatmullRom);
    std::vector<Transform*> shared, own;
    constexpr int kFrames = 300;  // the longest case: three plays of 1.5 s
    for (int frame = 0; frame < kFrames; ++frame) {
      if (frame < c.followers) {
        Transform& a = world.Create().transform();
        Transform& b = world.Create().transform();
        // Apart, so that routes by offset differ from follower to follower.
        a.SetPosition({static_cast<float>(frame), 0.5f, 0});
        b.SetPosition(a.Position());
        for (engine::PathTween tween :
             {tweens.AlongRoute(a, route, 1.5f), tweens.AlongPath(b, kPoints, 1.5f, PathShape::CatmullRom)}) {
          tween.Loop(c.loops, c.mode);
          if (c.faceAhead > 0) tween.FaceAhead(c.faceAhead);
          if (c.relative) tween.ByOffset();
        }
        shared.push_back(&a);
        own.push_back(&b);
      }
      engine::Time::SetScale(frame >= c.slowFrom && frame < c.slowUntil ? 0.5f : 1.f);
      world.Step();
      for (std::size_t i = 0; i < shared.size(); ++i) {
        ASSERT_TRUE(SameBits(shared[i]->Position(), own[i]->Position()))
            << "follower " << i << " at frame " << frame << ": " << Show(shared[i]->Position()) << " vs "
            << Show(own[i]->Position());
        ASSERT_TRUE(SameBits(shared[i]->Rotation(), own[i]->Rotation())) << "follower " << i << " at frame " << frame;
      }
    }
    engine::Time::SetScale(1);
    EXPECT_EQ(tweens.LiveCount(), 0u) << "every flight ended";
    if (c.faceAhead > 0) {
      EXPECT_NE(shared.back()->Rotation(), Quaternion::Identity()) << "the followers turned";
    }
  }
}

TEST(TweenSharedRoute, ASharedRouteIsTheRouteItsPointsBuildAndFollowersLeaveItAsItWas) {
  World world;
  auto route = std::make_shared<TweenRoute>();
  route->Build(kPoints, PathShape::CatmullRom);
  engine::TweenPath fresh;
  fresh.Build(kPoints, PathShape::CatmullRom);
  ASSERT_EQ(route->Samples().size(), fresh.Samples().size());
  for (std::size_t i = 0; i < fresh.Samples().size(); ++i)
    EXPECT_TRUE(SameBits(route->Samples()[i], fresh.Samples()[i])) << "sample " << i;

  // A follower by offset moves its own copy; the shared samples stay where they were.
  Transform& mover = world.Create().transform();
  mover.SetPosition({100, 100, 0});
  world.engine().tweens().AlongRoute(mover, route, 0.5f).ByOffset();
  world.Step(40);
  EXPECT_TRUE(SameBits(mover.Position(), kPoints.back() + Vector3{100, 100, 0})) << Show(mover.Position());
  for (std::size_t i = 0; i < fresh.Samples().size(); ++i)
    EXPECT_TRUE(SameBits(route->Samples()[i], fresh.Samples()[i])) << "sample " << i << " after the flight";
}

TEST(TweenSharedRoute, ARouteWithoutPointsStartsNothingAndSaysSo) {
  World world;
  Transform& mover = world.Create().transform();
  for (const auto& [name, route] : {std::pair{"null", std::shared_ptr<const TweenRoute>()},
                                    std::pair{"empty", std::make_shared<const TweenRoute>()}}) {
    SCOPED_TRACE(name);
    world.log().Clear();
    world.engine().tweens().AlongRoute(mover, route, 1);
    EXPECT_EQ(world.engine().tweens().LiveCount(), 0u);
    ASSERT_EQ(world.log().Errors().size(), 1u);
    EXPECT_NE(world.log().Errors().front().find("route without points"), std::string::npos);
  }
}

}  // namespace
