#pragma once

#include "engine/base/vector2.h"
#include "engine/scene/game_object.h"

namespace Engine {

// An interface layer. A root canvas (one with no canvas above it) lays out its tree in canvas
// units on a reference screen of 1080 × 1920, scaled to fit the screen so that the whole reference
// area stays visible: on screens narrower than 9:16 it matches the width (the canvas grows taller),
// on wider ones the height (it grows wider). It sits centred on the camera, scaled into world units,
// so every element has a world position that sprites can fly to. A nested canvas only changes
// sorting: with override sorting on, its elements draw at its own sorting order.
class Canvas : public Component {
 public:
  static constexpr Vector2 kReferenceSize{1080.0f, 1920.0f};

  Canvas() = default;
  ~Canvas() override;

  int SortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }
  bool OverrideSorting() const { return _overrideSorting; }
  void SetOverrideSorting(bool on) { _overrideSorting = on; }

  bool IsRoot() const;
  // Render pixels per canvas unit (the fit scale) of this canvas's root.
  float ScaleFactor() const;
  // The root's size in canvas units: the reference size grown along one axis to the screen's shape.
  Vector2 CanvasSize() const;
  // Fits a root canvas to the current screen and camera (called when either changes).
  void Refresh();

 protected:
  void Awake() override;

 private:
  int _sortingOrder = 0;
  bool _overrideSorting = false;
  bool _registered = false;
  float _scaleFactor = 1.0f;
};

}  // namespace Engine
