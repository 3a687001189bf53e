/*
 * Checks the queue that carries work from other threads into the frame loop. Post only stores the
 * work, and the next world.Step runs it in posting order. Posters hold a weak pointer, so they can
 * tell when the engine is gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "platform/core/FrameHandOver.h"
#include "support/World.h"

namespace {

TEST(FrameHandOver, WorkFromOtherThreadsRunsAtTheNextFrameStartInPostingOrder) {
  testing_support::World world;
  std::vector<int> ran;
  std::weak_ptr<engine::FrameHandOver> handOver = world.engine().handOver();
  std::thread worker([&] {
    for (int i = 0; i < 3; ++i) handOver.lock()->Post([&ran, i] { ran.push_back(i); });
  });
  // Joined before `ran` is read, so all three posts are done and no two threads touch the vector
  // at once.
  worker.join();
  EXPECT_TRUE(ran.empty()) << "nothing runs inside Post";
  world.Step();
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  // Work posted while the hand-over runs waits for the frame after.
  handOver.lock()->Post([&] { handOver.lock()->Post([&] { ran.push_back(9); }); });
  world.Step();
  EXPECT_EQ(ran.size(), 3u);
  world.Step();
  EXPECT_EQ(ran.back(), 9);
}

TEST(FrameHandOver, NothingIsDeliveredOnceTheEngineIsGone) {
  auto world = std::make_unique<testing_support::World>();
  std::weak_ptr<engine::FrameHandOver> handOver = world->engine().handOver();
  bool ran = false;
  handOver.lock()->Post([&] { ran = true; });
  world.reset();
  EXPECT_TRUE(handOver.expired()) << "a worker finds nobody to post to";
  EXPECT_FALSE(ran) << "queued work is dropped with the engine";

  engine::FrameHandOver closed;
  closed.Close();
  // Once closed, the queue refuses work and says so by returning false.
  EXPECT_FALSE(closed.Post([&] { ran = true; }));
  closed.RunPending();
  EXPECT_FALSE(ran);
}

}  // namespace
