/*
 * Awake verifies what the scaling depends on, covers once at once, then registers Cover as a
 * per-frame step that returns early until the fitter's revision number changes.
 */
#include "core/screen/sprite_background_envelop.h"

#include <algorithm>
#include <stdexcept>

#include "core/locator.h"
#include "core/screen/camera_auto_size.h"
#include "engine/anim/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/sprite_renderer.h"

namespace GameCore {

SpriteBackgroundEnvelop::~SpriteBackgroundEnvelop() {
  // The step captures this, so it must leave the loop first; _loop is still null if Awake threw or
  // never ran.
  if (_loop != nullptr) _loop->Remove(_frameStep);
}

void SpriteBackgroundEnvelop::Awake() {
  if (!Locator<CameraAutoSize>::Instance()) {
    throw std::logic_error("SpriteBackgroundEnvelop needs a CameraAutoSize created before it");
  }
  const auto* sprite = Owner().GetComponent<Engine::SpriteRenderer>();
  if (sprite == nullptr) {
    throw std::logic_error("SpriteBackgroundEnvelop needs a SpriteRenderer on its object");
  }
  const Engine::Vector2 size = sprite->Size();
  // Cover divides by both sides; the negated tests reject NaN as well as zero and negatives.
  if (!(size.x > 0.0f) || !(size.y > 0.0f)) {
    throw std::logic_error("SpriteBackgroundEnvelop needs a sprite of positive size");
  }
  Cover();
  // After the camera fitter's own step, which refits first.
  _loop = &Owner().OwnerScene().Manager().Loop();
  _frameStep = _loop->Add(Engine::FramePhase::Update, [this] { Cover(); }, -90);
}

void SpriteBackgroundEnvelop::Cover() {
  const auto& fitter = Locator<CameraAutoSize>::Instance();
  const auto* sprite = Owner().GetComponent<Engine::SpriteRenderer>();
  // Starting at -1, _revision differs from any fitter count, so the first call scales.
  if (!fitter || sprite == nullptr || fitter->Revision() == _revision) return;
  _revision = fitter->Revision();
  const Engine::Vector2 size = sprite->Size();
  // The larger ratio leaves no gap: a 10.8 by 19.2 view and a 10 by 10 sprite give max(1.08, 1.92)
  // = 1.92.
  const float k = std::max(fitter->Width() / size.x, fitter->Height() / size.y);
  Owner().SetLocalScale(Engine::Vector3(k, k, 1.0f));
}

}  // namespace GameCore
