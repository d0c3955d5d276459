#pragma once

#include "engine/scene/camera.h"

namespace GameCore {

// Fits the orthographic camera so that the reference portrait view (9:16, 19.2 world units tall)
// always shows whole: narrower screens see more height, wider ones more width. It publishes the
// visible world area for layout through Locator<CameraAutoSize> while it lives, and computes once,
// when its object is created; later screen changes are not followed. Created without a camera, or
// with a reference shape that is not positive, it throws std::logic_error.
class CameraAutoSize : public Engine::Component {
 public:
  explicit CameraAutoSize(Engine::Camera* camera, float defautPortraitAspect = 0.5625f,
                          float defaultPortraitOrthoSize = 9.6f);
  ~CameraAutoSize() override;

  float Width() const { return _width; }
  float Height() const { return _height; }
  float Left() const { return -_width * 0.5f; }
  float Right() const { return _width * 0.5f; }
  float Top() const { return _height * 0.5f; }
  float Bottom() const { return -_height * 0.5f; }
  float Ratio() const { return _width / _height; }

 protected:
  void Awake() override;

 private:
  Engine::Camera* _camera;
  float _defautPortraitAspect;
  float _defaultPortraitOrthoSize;
  float _width = 0.0f;
  float _height = 0.0f;
};

}  // namespace GameCore
