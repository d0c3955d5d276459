/*
 * Sets a background's scale from the camera fitter's current world area and the sprite's size.
 */
#include "core/screen/sprite_background_envelop.h"

#include <algorithm>
#include <stdexcept>

#include "core/locator.h"
#include "core/screen/camera_auto_size.h"
#include "engine/scene/sprite_renderer.h"

namespace GameCore {

void SpriteBackgroundEnvelop::Awake() {
  const auto& fitter = Locator<CameraAutoSize>::Instance();
  if (!fitter) {
    throw std::logic_error("SpriteBackgroundEnvelop needs a CameraAutoSize created before it");
  }
  const auto* sprite = Owner().GetComponent<Engine::SpriteRenderer>();
  if (sprite == nullptr) {
    throw std::logic_error("SpriteBackgroundEnvelop needs a SpriteRenderer on its object");
  }
  const Engine::Vector2 size = sprite->Size();
  // The negated comparisons also reject NaN, which a plain <= 0 test would let through.
  if (!(size.x > 0.0f) || !(size.y > 0.0f)) {
    throw std::logic_error("SpriteBackgroundEnvelop needs a sprite of positive size");
  }
  // The larger ratio covers both axes: a 10.8 by 19.2 view and a 5 by 10 sprite give max(2.16,
  // 1.92) = 2.16, so height overflows to 21.6.
  const float k = std::max(fitter->Width() / size.x, fitter->Height() / size.y);
  Owner().SetLocalScale(Engine::Vector3(k, k, 1.0f));
}

}  // namespace GameCore
