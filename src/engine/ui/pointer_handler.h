#pragma once

#include "engine/base/vector2.h"

namespace Engine {

// Where a pointer is, on screen (render pixels) and in the world.
struct PointerEvent {
  Vector2 screen;
  Vector2 world;
};

// Implemented by components that react to the pointer on their object (buttons, sliders, press
// feedback). A press goes to the object under the pointer that carries such a component (the
// touched element or its nearest parent with one); every handler on that object receives it.
// Up follows the press to the same object; click follows when the pointer is released over it.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
};

}  // namespace Engine
