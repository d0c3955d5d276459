#pragma once

#include <cstdint>

#include "engine/input/input.h"
#include "engine/scene/game_object.h"

namespace Engine {
class Button;
class FocusRing;
class UiEvents;
}  // namespace Engine

namespace Tundrel {

class BoardCursor;
class ChangeTileColorUI;
class MainGameController;
class HudView;

// The keyboard on the game screen. While the board can be touched, the arrows move the board's
// cursor and Enter or Space taps the cell under it, and Tab takes the focus ring to the screen's
// buttons until an arrow brings the keys back to the board; while a dialog covers the board, or the
// colour picker is open, the keys walk the focus ring over its buttons (the picker's alone while it
// is open). Either way 1–4 press the four powerup buttons and H the hint button, and Escape disarms an
// armed powerup, else backs out of the top dialog where it has a way out, else opens the menu.
// Every key acts through a tap on the cell or the button, so the screen's rules, locks and
// tutorials hold as under a finger; a key whose button a tap could not reach now does nothing.
// The first key only shows the cursor; the player's next touch hides it. From the moment a stage's
// intro is set up (with the move that ends the stage before) the cursor is held off the screen, and
// keys only ask for it; it comes back on its cell once the board takes moves again. Parts that are
// gone are skipped.
class KeyboardPlay : public Engine::Component {
 public:
  KeyboardPlay(Engine::Input& input, Engine::UiEvents& ui, Engine::Handle<MainGameController> controller,
               Engine::Handle<HudView> hud, Engine::Handle<BoardCursor> cursor, Engine::Handle<Engine::FocusRing> focus);
  ~KeyboardPlay() override;

  void HandleKey(const Engine::KeyPress& press);
  // A dialog or the colour picker has the keys rather than the board.
  bool DialogHasKeys() const;

 protected:
  void Awake() override;

 private:
  void ReadFrame();
  // Holds the cursor while the stage intro shows, releases it once the board takes moves.
  void HoldCursorOverIntro();
  bool IntroShown() const;
  // Nothing holds the board and a tap in its middle would reach it.
  bool BoardTakesMoves() const;
  const ChangeTileColorUI* OpenPicker() const;
  void BoardKey(const Engine::KeyPress& press);
  void Escape();
  bool Press(const Engine::Button* button);
  Engine::Button* PowerupButton(int index) const;

  Engine::Input& _input;
  Engine::UiEvents& _ui;
  Engine::Handle<MainGameController> _controller;
  Engine::Handle<HudView> _hud;
  Engine::Handle<BoardCursor> _cursor;
  Engine::Handle<Engine::FocusRing> _focus;
  std::uint64_t _frameStep = 0;
};

}  // namespace Tundrel
