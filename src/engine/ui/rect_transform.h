#pragma once

#include "engine/base/vector2.h"
#include "engine/scene/game_object.h"

namespace Engine {

// A rectangle in the parent's rectangle, in canvas units (the 1080 × 1920 reference layout):
// anchors (fractions of the parent's size, min and max) fix a reference area in the parent, the
// pivot (a fraction of this rectangle) is the point placed at anchoredPosition from the anchor
// reference point, and sizeDelta is added to the anchored area to give the size. With both anchors
// at one point the size is sizeDelta itself. The object's local position follows from these, and
// setting the object's position (local or world) moves anchoredPosition, so tweens of either kind
// work on interface elements.
class RectTransform : public Component {
 public:
  struct Rect {
    float x = 0, y = 0;  // lower-left corner relative to the pivot
    float width = 0, height = 0;
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  };

  Vector2 AnchorMin() const { return _anchorMin; }
  Vector2 AnchorMax() const { return _anchorMax; }
  void SetAnchorMin(Vector2 a) { _anchorMin = a; }
  void SetAnchorMax(Vector2 a) { _anchorMax = a; }
  void SetAnchors(Vector2 min, Vector2 max) { _anchorMin = min; _anchorMax = max; }
  // Both anchors at one point of the parent (0,0 lower left; 1,1 upper right).
  void SetAnchor(Vector2 point) { _anchorMin = _anchorMax = point; }
  // Anchors at the parent's corners with no margin: the same rectangle as the parent.
  void Stretch();
  Vector2 Pivot() const { return _pivot; }
  // Moves the pivot keeping the anchored position (the rectangle moves around it).
  void SetPivot(Vector2 pivot) { _pivot = pivot; }
  Vector2 AnchoredPosition() const { return _anchoredPosition; }
  void SetAnchoredPosition(Vector2 p) { _anchoredPosition = p; }
  void SetAnchoredX(float x) { _anchoredPosition.x = x; }
  void SetAnchoredY(float y) { _anchoredPosition.y = y; }
  Vector2 SizeDelta() const { return _sizeDelta; }
  void SetSizeDelta(Vector2 size) { _sizeDelta = size; }
  // Sets sizeDelta so that the rectangle gets exactly this size under the current anchors.
  void SetSize(Vector2 size);

  // This rectangle in its own local space (relative to the pivot).
  Rect LocalRect() const;
  Vector2 Size() const;
  // The parent's size; zero at the top of an interface tree, where the size is sizeDelta alone.
  Vector2 ParentSize() const;
  // The local position (in the parent's space) that the anchors and anchored position give.
  Vector2 LayoutPosition() const;
  // A world point's place in this rectangle's local space, and whether it lies inside.
  bool ContainsWorldPoint(Vector2 world) const;

 private:
  friend class GameObject;
  RectTransform* ParentRect() const;

  Vector2 _anchorMin{0.5f, 0.5f};
  Vector2 _anchorMax{0.5f, 0.5f};
  Vector2 _pivot{0.5f, 0.5f};
  Vector2 _anchoredPosition{0, 0};
  Vector2 _sizeDelta{100, 100};
};

}  // namespace Engine
