/*
 * Works out size and position from anchors, pivot and size delta each time they are asked for.
 * Size goes up through the parents, each one asking its own parent first, and keeps no result, so
 * a change high in the tree shows in the next query. LocalRect builds on Size, and LayoutPosition
 * and the hit test build on LocalRect.
 */
#include "engine/ui/rect_transform.h"

namespace Engine {

namespace {
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

RectTransform* RectTransform::ParentRect() const {
  GameObject* parent = Owner().Parent();
  return parent != nullptr ? parent->Rect() : nullptr;
}

void RectTransform::Stretch() {
  _anchorMin = {0, 0};
  _anchorMax = {1, 1};
  _sizeDelta = {0, 0};
  _anchoredPosition = {0, 0};
}

Vector2 RectTransform::ParentSize() const {
  const RectTransform* parent = ParentRect();
  return parent != nullptr ? parent->Size() : Vector2{0, 0};
}

Vector2 RectTransform::Size() const {
  const Vector2 parent = ParentSize();
  return {parent.x * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x,
          parent.y * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y};
}

void RectTransform::SetSize(Vector2 size) {
  const Vector2 parent = ParentSize();
  // Solves the formula in Size for the size delta: with a parent 200 wide and anchors at 0.25 and
  // 0.75, asking for 130 stores 130 - 100 = 30. A later change of the anchors or the parent alters
  // the size again.
  _sizeDelta = {size.x - parent.x * (_anchorMax.x - _anchorMin.x), size.y - parent.y * (_anchorMax.y - _anchorMin.y)};
}

RectTransform::Rect RectTransform::LocalRect() const {
  const Vector2 size = Size();
  return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::LayoutPosition() const {
  const RectTransform* parent = ParentRect();
  if (parent == nullptr) return _anchoredPosition;
  const Rect area = parent->LocalRect();
  // The anchor reference point: where the pivot would sit inside the anchored area of the parent.
  const float x = area.x + area.width * Lerp(_anchorMin.x, _anchorMax.x, _pivot.x);
  const float y = area.y + area.height * Lerp(_anchorMin.y, _anchorMax.y, _pivot.y);
  return {x + _anchoredPosition.x, y + _anchoredPosition.y};
}

bool RectTransform::ContainsWorldPoint(Vector2 world) const {
  const Vector3 local = Owner().WorldToLocal(Vector3(world));
  return LocalRect().Contains(local.XY());
}

}  // namespace Engine
