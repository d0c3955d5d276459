#pragma once

#include <cstdint>

#include "engine/scene/game_object.h"

namespace Engine {
class FrameLoop;
}

namespace GameCore {

// Scales its object's sprite, keeping the picture's proportions, so that it covers the whole
// visible area published by the camera fitter, overflowing on one axis when the shapes differ.
// It covers when its object is created and again in the frame after each refit of the camera
// (a resized window), so the picture always runs to the window's edges; it must come after the
// camera fitter. Without a fitter, or on an object without a sprite of positive size, it throws
// std::logic_error.
class SpriteBackgroundEnvelop : public Engine::Component {
 public:
  ~SpriteBackgroundEnvelop() override;

 protected:
  void Awake() override;

 private:
  void Cover();

  Engine::FrameLoop* _loop = nullptr;
  std::uint64_t _frameStep = 0;
  int _revision = -1;
};

}  // namespace GameCore
