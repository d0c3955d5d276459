#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/runner.h"
#include "engine/anim/frame_loop.h"

namespace RunnerTest {

inline constexpr float kFrame = 1.0f / 60.0f;

// A clean main loop with the runner set up on it, as the application has after start-up.
class RunnerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Loop().Reset();
    GameCore::Runner::Reset();
    GameCore::Runner::InitRunner();
  }
  void TearDown() override {
    GameCore::Runner::Reset();
    Loop().Reset();
  }

  static Engine::FrameLoop& Loop() { return Engine::FrameLoop::Main(); }
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) Loop().Step(kFrame);
  }

  std::vector<std::string> log;
};

}  // namespace RunnerTest
