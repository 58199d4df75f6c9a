// A clean runtime for each test, stepped with a fixed time step (1/64 s, exact in binary).
#pragma once

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/core/time.h"

namespace engine::testing {

inline constexpr double kStep = 1.0 / 64.0;

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override { Runtime::Reset(); }
  void TearDown() override { Runtime::Reset(); }
  void Step(int frames = 1, double dt = kStep) {
    for (int i = 0; i < frames; ++i) Runtime::Get().Step(dt);
  }
  // Steps until `seconds` of real time have passed.
  void RunFor(double seconds, double dt = kStep) {
    const auto frames = static_cast<int>(seconds / dt + 0.5);
    Step(frames, dt);
  }
};

}  // namespace engine::testing
