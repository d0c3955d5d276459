#pragma once

#include "engine/scene/game_object.h"

namespace Engine {

class Camera;
class Renderer;

// What the draw pass hands each drawable: the camera, the opacity of the groups above it, and, for
// interface elements, how many render pixels one canvas unit takes.
struct DrawContext {
  const Camera& camera;
  float groupAlpha = 1.0f;
  float canvasScale = 1.0f;
  bool isInterface = false;  // on an interface object under a canvas
};

// A component that draws something. World drawables sort by their own SortingOrder; interface
// elements (on objects with a RectTransform under a Canvas) sort by their canvas's order. Ties
// keep hierarchy order (depth first, parents before children, children in order).
class Drawable : public Component {
 public:
  int SortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }

  virtual void Draw(Renderer& renderer, const DrawContext& context) const = 0;

 private:
  int _sortingOrder = 0;
};

}  // namespace Engine
