/*
 * Fits a root canvas to the screen and the camera. Awake registers the canvas with the scene
 * manager and the destructor takes it out again. Refresh turns the screen's pixel size into a
 * canvas size, a world scale and a position over the camera.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/scene/camera.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

namespace {
// Half the view height when no camera exists yet; a camera's arrival refits every canvas.
constexpr float kDefaultOrthographicSize = 9.6f;
}  // namespace

Canvas::~Canvas() {
  // A canvas that never woke was not added, so it has nothing to remove.
  if (_registered) Owner().OwnerScene().Manager().RemoveCanvas(*this);
}

void Canvas::Awake() {
  if (Owner().Rect() == nullptr) Owner().AddComponent<RectTransform>();
  _registered = true;
  Owner().OwnerScene().Manager().AddCanvas(*this);
}

bool Canvas::IsRoot() const {
  const GameObject* parent = Owner().Parent();
  // The search starts at the parent, so this object's own canvas does not count.
  return parent == nullptr || parent->GetComponentInParent<Canvas>() == nullptr;
}

float Canvas::ScaleFactor() const {
  const SceneManager& manager = Owner().OwnerScene().Manager();
  // Fit the whole reference area: the smaller of the two axis ratios wins.
  return std::min(static_cast<float>(manager.ScreenWidth()) / kReferenceSize.x,
                  static_cast<float>(manager.ScreenHeight()) / kReferenceSize.y);
}

Vector2 Canvas::CanvasSize() const {
  const SceneManager& manager = Owner().OwnerScene().Manager();
  const float scale = ScaleFactor();
  // A 1080 × 2400 screen has ratios 1 and 1.25, so the scale is 1 and the canvas becomes 1080 ×
  // 2400 units.
  return {static_cast<float>(manager.ScreenWidth()) / scale, static_cast<float>(manager.ScreenHeight()) / scale};
}

void Canvas::Refresh() {
  if (!IsRoot() || Owner().Rect() == nullptr) return;
  const SceneManager& manager = Owner().OwnerScene().Manager();
  const Camera* camera = manager.MainCamera();
  const float orthographic = camera != nullptr ? camera->OrthographicSize() : kDefaultOrthographicSize;
  _scaleFactor = ScaleFactor();
  RectTransform& rect = *Owner().Rect();
  rect.SetAnchor({0.5f, 0.5f});
  rect.SetPivot({0.5f, 0.5f});
  rect.SetSizeDelta(CanvasSize());
  // Canvas units → render pixels → world units.
  const float worldPerUnit = _scaleFactor * 2.0f * orthographic / static_cast<float>(manager.ScreenHeight());
  // At 540 × 960 pixels and a half height of 9.6 the factor is 0.5 × 2 × 9.6 / 960 = 0.01, so 1920
  // canvas units span the view's 19.2 world units.
  Owner().SetLocalScale(Vector3(worldPerUnit, worldPerUnit, 1.0f));
  Owner().SetRotation(0.0f);
  const Vector3 center = camera != nullptr ? camera->Owner().Position() : Vector3{};
  Owner().SetPosition(Vector3(center.x, center.y, 0.0f));
}

}  // namespace Engine
