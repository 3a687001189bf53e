#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/math/Vector3.h"

namespace testing_support {

// Expects each axis of `actual` within `tolerance` of `expected`, naming `what` on a miss.
inline void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, const std::string& what = "",
                       float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

}  // namespace testing_support
