#include "core/screen/camera_auto_size.h"

#include <memory>
#include <stdexcept>

#include "core/locator.h"
#include "engine/anim/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace GameCore {

CameraAutoSize::CameraAutoSize(Engine::Camera* camera, float defautPortraitAspect,
                               float defaultPortraitOrthoSize)
    : _camera(camera),
      _defautPortraitAspect(defautPortraitAspect),
      _defaultPortraitOrthoSize(defaultPortraitOrthoSize) {
  if (_camera == nullptr) throw std::logic_error("CameraAutoSize needs the camera it fits");
  if (!(defautPortraitAspect > 0.0f) || !(defaultPortraitOrthoSize > 0.0f)) {
    throw std::logic_error("CameraAutoSize needs a positive reference aspect and orthographic size");
  }
}

CameraAutoSize::~CameraAutoSize() {
  if (_loop != nullptr) _loop->Remove(_frameStep);
  // The slot must never point at a fitter that is gone.
  if (Locator<CameraAutoSize>::Instance().get() == this) Locator<CameraAutoSize>::Set(nullptr);
}

void CameraAutoSize::Awake() {
  // The object owns this component; the slot only refers to it while it lives.
  Locator<CameraAutoSize>::Set(std::shared_ptr<CameraAutoSize>(this, [](CameraAutoSize*) {}));
  Fit();
  // A resized window or a turned device: the next frame fits again, before anything is laid out.
  _loop = &Owner().OwnerScene().Manager().Loop();
  _frameStep = _loop->Add(Engine::FramePhase::Update, [this] {
    if (_camera->Aspect() != _fittedAspect) Fit();
  }, -100);
}

void CameraAutoSize::Fit() {
  const float aspect = _camera->Aspect();
  const float orthoSize = aspect < _defautPortraitAspect
                              ? _defautPortraitAspect / aspect * _defaultPortraitOrthoSize
                              : _defaultPortraitOrthoSize;
  _camera->SetOrthographicSize(orthoSize);
  _width = aspect * 2.0f * orthoSize;
  _height = 2.0f * orthoSize;
  _fittedAspect = aspect;
  ++_revision;
}

}  // namespace GameCore
