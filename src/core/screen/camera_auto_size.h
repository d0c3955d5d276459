#pragma once

#include <cstdint>

#include "engine/scene/camera.h"

namespace Engine {
class FrameLoop;
}

namespace GameCore {

// Fits the orthographic camera so that the reference portrait view (9:16, 19.2 world units tall)
// always shows whole: narrower screens see more height, wider ones more width. It publishes the
// visible world area for layout through Locator<CameraAutoSize> while it lives. It fits when its
// object is created and again in the first frame after the screen changes shape, raising
// Revision() each time, so layouts made from it know to follow. Created without a camera, or with
// a reference shape that is not positive, it throws std::logic_error.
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
  // Counts the fits: 1 after the first, one more for each change of the screen's shape.
  int Revision() const { return _revision; }
  // Fits the camera to the screen's shape now.
  void Fit();

 protected:
  void Awake() override;

 private:
  Engine::Camera* _camera;
  Engine::FrameLoop* _loop = nullptr;
  std::uint64_t _frameStep = 0;
  float _fittedAspect = 0.0f;
  int _revision = 0;
  float _defautPortraitAspect;
  float _defaultPortraitOrthoSize;
  float _width = 0.0f;
  float _height = 0.0f;
};

}  // namespace GameCore
