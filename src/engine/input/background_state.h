#pragma once

union SDL_Event;

namespace Engine {

// Whether the game is in the background: its window minimised, hidden or without the keyboard
// focus, or (on a phone) the app sent to the background. Each reason is kept on its own and the
// game comes back when every one has ended, with one exception: a window that comes back into
// view (restored, shown) or is clicked counts as focused too, since not every window system sends
// the focus back, and a game the player can see must never stay frozen. Fed every SDL event;
// events of other kinds change nothing.
class BackgroundState {
 public:
  enum class Change { None, Paused, Resumed };

  // What this event did to the state.
  Change Handle(const SDL_Event& event);
  bool Paused() const { return _minimised || _hidden || _unfocused || _background; }

 private:
  bool _minimised = false;
  bool _hidden = false;
  bool _unfocused = false;
  bool _background = false;
};

}  // namespace Engine
