#pragma once

#include <gtest/gtest.h>

#include "engine/anim/frame_loop.h"
#include "engine/scene/camera.h"
#include "engine/scene/scene_manager.h"

namespace Engine::Testing {

// A clean frame loop, a scene manager on it and a camera (orthographic size 9.6) in the current
// scene, on a 1080 × 1920 screen unless a test resizes it.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest() : loop(FrameLoop::Main()) {
    loop.Reset();
    scenes = std::make_unique<SceneManager>(loop);
    scenes->SetScreenSize(1080, 1920);
    camera = &scenes->Current().CreateObject("Camera").AddComponent<Camera>();
  }
  ~EngineTest() override {
    scenes.reset();
    loop.Reset();
  }

  void Frames(int count, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < count; ++i) loop.Step(dt);
  }
  Scene& CurrentScene() { return scenes->Current(); }

  FrameLoop& loop;
  std::unique_ptr<SceneManager> scenes;
  Camera* camera = nullptr;
};

inline void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void ExpectNear(Vector2 actual, Vector2 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

}  // namespace Engine::Testing
