#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/frame_loop.h"
#include "engine/anim/sequence.h"
#include "engine/anim/tween.h"
#include "engine/base/lifetime.h"

namespace AnimTest {

inline constexpr float kFrame = 1.0f / 60.0f;

// A float property with an identity, as a scene object would have.
struct Prop {
  Engine::Lifetime life;
  float value = 0.0f;
  int sets = 0;

  Engine::TweenPtr To(float to, float duration) {
    return Engine::Tween::Make(
        life.Handle(), [this] { return Engine::TweenValue{value}; },
        [this](const Engine::TweenValue& v) {
          value = v[0];
          ++sets;
        },
        Engine::TweenValue{to}, 1, duration);
  }
};

// Every test starts from a clean main loop driven by a fixed 1/60 s step.
class LoopTest : public ::testing::Test {
 protected:
  void SetUp() override { Loop().Reset(); }
  void TearDown() override { Loop().Reset(); }

  static Engine::FrameLoop& Loop() { return Engine::FrameLoop::Main(); }
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) Loop().Step(kFrame);
  }
  // Steps until the predicate holds (at most a minute of game time); returns the game time then.
  template <typename Pred>
  static double RunUntil(Pred done) {
    for (int i = 0; i < 3600 && !done(); ++i) Loop().Step(kFrame);
    return Loop().Time();
  }

  std::vector<std::string> log;
};

}  // namespace AnimTest
