#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/vector2.h"
#include "engine/input/input.h"
#include "engine/render/sprite.h"
#include "engine/scene/game_object.h"

namespace Engine {

class Button;
class FrameLoop;
class Image;
class UiEvents;

// The keyboard's way through the buttons on screen: a highlight that rests on one button and moves
// over the buttons a tap could reach now, in reading order (rows from the top, left to right in a
// row). A button is reachable when it is interactable in the hierarchy and a press at its centre
// would go to it, so a dialog's cover leaves only the dialog's own buttons. Tab and Shift+Tab step
// through them, Right and Left too, Down and Up go to the nearest button of the next or previous
// row; Enter or Space taps the focused button and Escape the reachable button that backs out
// (Button::SetCancel). Taps go through the input as the keyboard's taps, so a button looks pressed
// and sounds as under a finger. The first key shows the highlight without acting; a touch or click
// by hand hides it. It lives on a root canvas of its own, drawn above everything, and reads the
// keys each frame itself unless the screen hands it the keys (SetReadsKeys(false)). With no camera
// or nothing reachable, keys do nothing and the highlight stays hidden.
class FocusRing : public Component {
 public:
  static constexpr int kSortingOrder = 1000;
  // How far the highlight reaches beyond the button's edges, canvas units.
  static constexpr float kMargin = 14.0f;

  FocusRing(Input& input, UiEvents& ui, SpritePtr frame);
  ~FocusRing() override;

  void SetReadsKeys(bool on) { _readsKeys = on; }
  // Only buttons inside this object count; unset (or gone), every button of the scenes counts.
  void SetScope(ObjectHandle scope) { _scope = scope; }
  // Acts on one key; true when the key meant something here.
  bool HandleKey(const KeyPress& press);
  // Taps the button as Enter would when a tap could reach it now; false otherwise.
  bool Press(const Button& button);
  // Taps the reachable button that backs out of its dialog; false when there is none.
  bool Cancel();

  // The buttons a tap could reach now, in reading order.
  std::vector<Button*> Reachable() const;
  Button* Focused() const { return _focused.Get(); }
  bool Shown() const { return _shown; }
  void Hide() { _shown = false; }

 protected:
  void Awake() override;

 private:
  // The frame's keys and touches.
  void ReadFrame();
  void Place();
  std::vector<std::vector<Button*>> Rows() const;
  bool ScreenCentre(const Button& button, Vector2& screen) const;
  // Interactable, and a press at its centre would go to it.
  bool Reaches(const Button& button) const;
  // The button `steps` places after the focused one in reading order, or on the row `steps` away
  // the one nearest across to it; both wrap round at the ends.
  Button* Step(const std::vector<std::vector<Button*>>& rows, int steps, bool byRow) const;

  Input& _input;
  UiEvents& _ui;
  SpritePtr _frame;
  Handle<Image> _highlight;
  Handle<Button> _focused;
  ObjectHandle _scope;
  bool _shown = false;
  bool _readsKeys = true;
  FrameLoop* _loop = nullptr;
  std::uint64_t _keyStep = 0;
  std::uint64_t _placeStep = 0;
};

}  // namespace Engine
