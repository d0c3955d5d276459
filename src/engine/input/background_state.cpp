/*
 * Folds SDL window, input and app events into flags and compares Paused() before and after each
 * event. A change is reported only when that answer flips, so repeated or irrelevant events give
 * None.
 */
#include "engine/input/background_state.h"

#include <SDL.h>

namespace Engine {

BackgroundState::Change BackgroundState::Handle(const SDL_Event& event) {
  const bool before = Paused();
  switch (event.type) {
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED: _minimised = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        // Clears the focus flag too, without waiting for a separate focus event.
        case SDL_WINDOWEVENT_MAXIMIZED: _minimised = _unfocused = false; break;
        case SDL_WINDOWEVENT_HIDDEN: _hidden = true; break;
        case SDL_WINDOWEVENT_SHOWN: _hidden = _unfocused = false; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: _unfocused = true; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: _unfocused = false; break;
        default: break;
      }
      break;
    // Input reaching the app counts as having focus, even if no FOCUS_GAINED event arrived.
    case SDL_MOUSEBUTTONDOWN:
    case SDL_FINGERDOWN:
    case SDL_KEYDOWN: _unfocused = false; break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND: _background = true; break;
    // Not before it is really back: between "will" and "did" the app still cannot draw.
    case SDL_APP_DIDENTERFOREGROUND: _background = false; break;
    default: break;
  }
  const bool after = Paused();
  if (before == after) return Change::None;
  return after ? Change::Paused : Change::Resumed;
}

}  // namespace Engine
