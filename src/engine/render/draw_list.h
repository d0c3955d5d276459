#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/color.h"

namespace Engine {

class Camera;
class Drawable;
class GameObject;
class Renderer;
class SceneManager;

// One drawable of a frame with what the walk over the hierarchy found above it.
struct DrawItem {
  const Drawable* drawable = nullptr;
  int order = 0;                 // the sorting order it draws at
  std::uint32_t index = 0;       // hierarchy order: depth first, parents first, children in order
  float groupAlpha = 1.0f;       // product of the opacity groups above it
  float canvasScale = 1.0f;      // render pixels per canvas unit (interface elements)
  bool isInterface = false;
  bool blocksTouches = true;     // every opacity group above it blocks touches
  bool interactable = true;      // every opacity group above it is interactable
};

// The one list of everything drawn in a frame, sprites and interface together, sorted by sorting
// order and then hierarchy order (current scene first, then the persistent one). Rebuilt each frame
// into the same storage, so a steady frame allocates nothing.
class DrawList {
 public:
  void Build(SceneManager& scenes);
  const std::vector<DrawItem>& Items() const { return _items; }
  // Draws every item back to front with the scenes' main camera; skips fully transparent ones.
  void Draw(Renderer& renderer, const Camera& camera) const;

 private:
  void Walk(const GameObject& object, int canvasOrder, float canvasScale, bool underCanvas, float alpha,
            bool blocks, bool interactable);

  std::vector<DrawItem> _items;
  std::uint32_t _next = 0;
};

// Draws a whole frame of the scenes: clears to the main camera's background, draws the list and
// ends the frame. Without a camera only the clear colour is drawn.
void DrawFrame(SceneManager& scenes, Renderer& renderer, DrawList& scratch, bool present = true);

}  // namespace Engine
