#pragma once

#include "engine/scene/game_object.h"

namespace Engine {

// An opacity group: its alpha multiplies the opacity of everything drawn below it; while not
// interactable no button inside it reacts; while it does not block touches, pointers pass through
// its elements to whatever lies behind (the board, or other interface).
class CanvasGroup : public Component {
 public:
  float Alpha() const { return _alpha; }
  void SetAlpha(float alpha) { _alpha = alpha; }
  bool Interactable() const { return _interactable; }
  void SetInteractable(bool on) { _interactable = on; }
  bool BlocksTouches() const { return _blocksTouches; }
  void SetBlocksTouches(bool on) { _blocksTouches = on; }

 private:
  float _alpha = 1.0f;
  bool _interactable = true;
  bool _blocksTouches = true;
};

}  // namespace Engine
