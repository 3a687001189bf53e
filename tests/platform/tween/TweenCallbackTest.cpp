/*
 * Checks the ownership rules of a callable wrapper: moving hands over the capture and empties the
 * source, and reset or destruction releases it. A shared_ptr in the capture makes this visible,
 * its use count being 1 for the test plus 1 for a live callback.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "platform/tween/TweenCallback.h"

using engine::TweenCallback;

namespace {

TEST(TweenCallback, HoldsItsCaptureInPlaceAndReleasesItExactlyOnce) {
  auto shared = std::make_shared<int>(0);
  {
    TweenCallback<int(int)> add = [shared](int by) { return *shared += by; };
    EXPECT_EQ(shared.use_count(), 2);
    EXPECT_EQ(add(3), 3);

    TweenCallback<int(int)> moved = std::move(add);
    EXPECT_FALSE(add) << "a moved-from callback is empty";
    EXPECT_EQ(shared.use_count(), 2) << "moving neither copies nor drops the capture";
    EXPECT_EQ(moved(4), 7);

    TweenCallback<int(int)> other = [](int by) { return -by; };
    // The target already holds a lambda of another type, which the move replaces.
    other = std::move(moved);
    EXPECT_EQ(other(1), 8);
    EXPECT_EQ(shared.use_count(), 2);
    other.Reset();
    EXPECT_EQ(shared.use_count(), 1);
    EXPECT_FALSE(other);
    // Filled again so the closing brace has a capture to release.
    other = [shared](int) { return 0; };
  }
  EXPECT_EQ(shared.use_count(), 1) << "destroying the callback releases its capture";
}

TEST(TweenCallback, EmptySourcesMakeAnEmptyCallback) {
  TweenCallback<void()> fromNull = nullptr;
  std::function<void()> nothing;
  // An empty std::function throws when called, so wrapping it as a non-empty callback would hide
  // the emptiness until the call.
  TweenCallback<void()> fromEmptyFunction = nothing;
  void (*noPointer)() = nullptr;
  TweenCallback<void()> fromNullPointer = noPointer;
  EXPECT_FALSE(fromNull);
  EXPECT_FALSE(fromEmptyFunction);
  EXPECT_FALSE(fromNullPointer);
  int calls = 0;
  std::function<void()> something = [&calls] { ++calls; };
  TweenCallback<void()> fromFunction = something;
  ASSERT_TRUE(fromFunction);
  fromFunction();
  EXPECT_EQ(calls, 1);
}

}  // namespace
