/*
 * Places the ball from the time elapsed since its first frame instead of adding a step each frame,
 * so the path does not depend on frame rate or drift from the middle.
 */
#include "app/SplashMotion.h"

#include <cmath>
#include <numbers>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/registry/ComponentRegistry.h"

void SplashMotion::OnBeforeFirstFrame() {
  middle_ = transform().LocalPosition();
  startedAt_ = engine::Time::UnscaledClock();
}

void SplashMotion::OnFrame() {
  // Written this way round so that a NaN period also leaves the ball still, as zero and negative
  // ones do.
  if (!(sweepPeriod > 0)) return;
  // With a period of 2.4, 0.6 s gives a phase of pi/2: x is the full 1.5 and y is 0.
  const double phase = (engine::Time::UnscaledClock() - startedAt_) / sweepPeriod * 2 * std::numbers::pi;
  const float x = sweepWidth * static_cast<float>(std::sin(phase));
  // Two hops per sweep: the ball lands at both ends and in the middle.
  const float y = hopHeight * static_cast<float>(std::abs(std::sin(phase * 2)));
  transform().SetLocalPosition({middle_.x + x, middle_.y + y, middle_.z});
}

void SplashMotion::Register(engine::ComponentRegistry& registry) {
  registry.Register<SplashMotion>("SplashMotion")
      .Field("sweepWidth", &SplashMotion::sweepWidth)
      .Field("sweepPeriod", &SplashMotion::sweepPeriod)
      .Field("hopHeight", &SplashMotion::hopHeight);
}
