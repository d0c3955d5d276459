#pragma once

#include "engine/base/vector2.h"
#include "engine/render/draw_list.h"
#include "engine/scene/game_object.h"

namespace Engine {

class Input;
class SceneManager;

// The interface's share of the pointer: which element lies under a screen point, and the routing
// of presses to buttons and other pointer handlers. A point is over the interface when the topmost
// touch target under it (in drawing order) is an active, enabled picture or text that catches
// touches and every opacity group above it blocks touches. Non-interactable elements still catch
// the touch (a disabled button is not a hole in the interface); they only do not click.
class UiEvents {
 public:
  UiEvents(SceneManager& scenes, Input& input) : _scenes(scenes), _input(input) {}

  // The touch target under the point, or nullptr.
  GameObject* HitTest(Vector2 screen);
  bool IsPointerOverUi(Vector2 screen) { return HitTest(screen) != nullptr; }
  // Routes this frame's pointer: down → the handler object under it; drag while held; up → the same
  // object, and a click when released over it. Runs once per frame after Input::NewFrame.
  void Step();
  // The object that received the current press, if it still exists.
  GameObject* PressedObject() const { return _pressed.Get(); }
  // The object a press at this point would go to: the touch target under it or its nearest parent
  // with a pointer handler; nullptr when there is none.
  GameObject* HandlerObjectAt(Vector2 screen);

 private:

  SceneManager& _scenes;
  Input& _input;
  DrawList _list;
  ObjectHandle _pressed;
};

}  // namespace Engine
