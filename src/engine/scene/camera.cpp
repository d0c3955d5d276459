/*
 * Converts between screen pixels and world units around the owner's position, and keeps the scene
 * manager told of the camera. Awake registers it and the destructor takes it off again; pixel
 * sizes are asked of the manager at each call, so they are not cached here.
 */
#include "engine/scene/camera.h"

#include <stdexcept>

#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace Engine {

Camera::~Camera() {
  // A camera that never woke was not added, so there is nothing to remove.
  if (_registered) Owner().OwnerScene().Manager().RemoveCamera(*this);
}

void Camera::Awake() {
  _registered = true;
  Owner().OwnerScene().Manager().AddCamera(*this);
}

void Camera::SetOrthographicSize(float size) {
  // Written as a negated test so that NaN, which fails every comparison, is refused too.
  if (!(size > 0.0f)) throw std::invalid_argument("The orthographic size must be above 0; set a positive half height.");
  _orthographicSize = size;
  if (_registered) Owner().OwnerScene().Manager().ViewChanged();
}

int Camera::PixelWidth() const { return Owner().OwnerScene().Manager().ScreenWidth(); }
int Camera::PixelHeight() const { return Owner().OwnerScene().Manager().ScreenHeight(); }

float Camera::Aspect() const { return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight()); }

float Camera::PixelsPerUnit() const { return static_cast<float>(PixelHeight()) / (2.0f * _orthographicSize); }

Vector2 Camera::ScreenToWorld(Vector2 screen) const {
  const Vector3 center = Owner().Position();
  const float ppu = PixelsPerUnit();
  // Screen y grows downward, hence the swapped subtraction: at size 9.6 and 1920 pixels of height
  // a unit takes 100 pixels, and y 0 lies 960 / 100 = 9.6 above the centre.
  return {center.x + (screen.x - 0.5f * static_cast<float>(PixelWidth())) / ppu,
          center.y + (0.5f * static_cast<float>(PixelHeight()) - screen.y) / ppu};
}

Vector2 Camera::WorldToScreen(Vector3 world) const {
  const Vector3 center = Owner().Position();
  const float ppu = PixelsPerUnit();
  return {0.5f * static_cast<float>(PixelWidth()) + (world.x - center.x) * ppu,
          0.5f * static_cast<float>(PixelHeight()) - (world.y - center.y) * ppu};
}

}  // namespace Engine
