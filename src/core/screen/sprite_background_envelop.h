#pragma once

#include "engine/scene/game_object.h"

namespace GameCore {

// Scales its object's sprite, keeping the picture's proportions, so that it covers the whole
// visible area published by the camera fitter, overflowing on one axis when the shapes differ.
// Computes once, when its object is created; it must come after the camera fitter. Without a
// fitter, or on an object without a sprite of positive size, it throws std::logic_error.
class SpriteBackgroundEnvelop : public Engine::Component {
 protected:
  void Awake() override;
};

}  // namespace GameCore
