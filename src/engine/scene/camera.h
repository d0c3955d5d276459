#pragma once

#include "engine/render/color.h"
#include "engine/scene/game_object.h"

namespace Engine {

// The orthographic camera of a scene: it shows OrthographicSize world units above and below its
// object's position (the origin by default) and as much on each side as the screen's aspect
// allows. Screen points are in render pixels, x right and y down from the top-left corner. A zero
// or negative size is refused (std::invalid_argument), since nothing could be drawn.
class Camera : public Component {
 public:
  Camera() = default;
  ~Camera() override;

  float OrthographicSize() const { return _orthographicSize; }
  void SetOrthographicSize(float size);
  // The screen this camera draws to, in render pixels.
  int PixelWidth() const;
  int PixelHeight() const;
  // Width divided by height of the screen.
  float Aspect() const;
  // Render pixels per world unit.
  float PixelsPerUnit() const;
  // The visible world area's width and height.
  float ViewWidth() const { return ViewHeight() * Aspect(); }
  float ViewHeight() const { return 2.0f * _orthographicSize; }

  Vector2 ScreenToWorld(Vector2 screen) const;
  Vector2 WorldToScreen(Vector3 world) const;

  Color BackgroundColor() const { return _background; }
  void SetBackgroundColor(Color color) { _background = color; }

 protected:
  void Awake() override;

 private:
  float _orthographicSize = 9.6f;
  Color _background = Color::Hex(0x1d2333);
  bool _registered = false;
};

}  // namespace Engine
