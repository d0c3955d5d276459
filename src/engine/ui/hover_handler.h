#pragma once

#include "engine/ui/pointer_handler.h"

namespace Engine {

// Implemented by components whose look answers the mouse resting over their object (a hover
// look). The mouse is over such an object while it lies inside the object's rectangle and the
// object is the nearest one with a watching handler above the touch target there; enter and exit
// are called in the frame where that begins and ends (the mouse moved, left the window, or the
// screen changed under it). A handler is heard only while it watches: it tells the scene manager
// (SceneManager::WatchHover) and stops in its destructor, so a screen without one pays nothing for
// the mouse moving over it.
class HoverHandler {
 public:
  virtual ~HoverHandler() = default;
  virtual void OnPointerEnter(const PointerEvent&) {}
  virtual void OnPointerExit(const PointerEvent&) {}
};

}  // namespace Engine
