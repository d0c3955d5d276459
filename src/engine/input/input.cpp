/*
 * Turns SDL events and synthetic presses into one pointer state and at most one key press per
 * frame. Queue and the Inject methods convert and append to two queues; NewFrame then plays them
 * through Apply, stopping after an event that IsEdge calls a press or release. Positions are
 * converted to render pixels when queued, so the pixel scale and screen size must be set before
 * the events they apply to arrive.
 */
#include "engine/input/input.h"

#include <stdexcept>

#include <SDL.h>

#include "engine/input/key_codes.h"
#include "engine/scene/camera.h"

namespace Engine {

namespace {
// Synthetic touches use a finger id no device reports.
constexpr long long kSyntheticFinger = -2;
// Each source has its own id because IsEdge and Apply accept a release only from the pointer that
// pressed. All differ from -1, the value of _finger after Reset.
constexpr long long kMouseFinger = -3;
constexpr long long kKeyboardFinger = -4;

// Queue stores SDL's keycodes unchanged, so code comparing them with the Key constants works only
// while both agree; a mismatch stops the build here.
static_assert(Key::Return == SDLK_RETURN && Key::Escape == SDLK_ESCAPE && Key::Tab == SDLK_TAB && Key::Space == SDLK_SPACE &&
              Key::Digit1 == SDLK_1 && Key::Digit4 == SDLK_4 && Key::H == SDLK_h && Key::F11 == SDLK_F11 &&
              Key::Right == SDLK_RIGHT && Key::Left == SDLK_LEFT && Key::Down == SDLK_DOWN && Key::Up == SDLK_UP &&
              Key::KeypadEnter == SDLK_KP_ENTER);
}  // namespace

bool Input::Queue(const SDL_Event& event) {
  switch (event.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
      // Finger positions are fractions of the window: with the default 540 by 960 size, (0.5,
      // 0.25) becomes (270, 240).
      _queue.push_back({event.type == SDL_FINGERDOWN ? Kind::Down : Kind::Up,
                        {event.tfinger.x * static_cast<float>(_screenWidth), event.tfinger.y * static_cast<float>(_screenHeight)},
                        true, static_cast<long long>(event.tfinger.fingerId)});
      return true;
    case SDL_FINGERMOTION:
      QueueMove({Kind::Move,
                 {event.tfinger.x * static_cast<float>(_screenWidth), event.tfinger.y * static_cast<float>(_screenHeight)},
                 true, static_cast<long long>(event.tfinger.fingerId)});
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // SDL also reports touches as mouse events; the touch events above already carry them.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return false;
      // Mouse positions are window coordinates: at a scale of 2, a click at (100, 50) is queued at
      // (200, 100).
      _queue.push_back({event.type == SDL_MOUSEBUTTONDOWN ? Kind::Down : Kind::Up,
                        {static_cast<float>(event.button.x) * _scaleX, static_cast<float>(event.button.y) * _scaleY},
                        false, kMouseFinger});
      return true;
    case SDL_MOUSEMOTION: {
      if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
      const Vector2 position{static_cast<float>(event.motion.x) * _scaleX, static_cast<float>(event.motion.y) * _scaleY};
      // With events still queued the move has to line up behind them, or an older mouse event
      // applied later would set _mouse back.
      if (_queue.empty() && !(_pointer.held && !_pointer.isTouch)) {
        // No press is held or on its way: nothing a frame plays follows from the move.
        _mouse = position;
        return false;
      }
      QueueMove({Kind::Move, position, false, kMouseFinger});
      return true;
    }
    case SDL_KEYDOWN:
      // A held key repeats only where repeating means something: the cursor and focus glide.
      if (event.key.repeat != 0 && !Key::IsArrow(event.key.keysym.sym)) return false;
      _keyQueue.push_back({event.key.keysym.sym, (event.key.keysym.mod & KMOD_SHIFT) != 0, event.key.repeat != 0});
      return true;
    default:
      return false;
  }
}

void Input::QueueMove(const PendingEvent& event) {
  if (!_queue.empty()) {
    // Only the newest entry may be overwritten, which keeps a move on its own side of a press or
    // release: Down(10), Move(20), Move(30) is stored as Down(10), Move(30).
    PendingEvent& last = _queue.back();
    if (last.kind == Kind::Move && last.isTouch == event.isTouch && last.finger == event.finger) {
      last.position = event.position;
      return;
    }
  }
  _queue.push_back(event);
}

// Predicts whether Apply will change the held state. A second finger's press or a release of an
// unfollowed pointer is no edge, so NewFrame plays on past it in the same frame.
bool Input::IsEdge(const PendingEvent& event) const {
  const bool followed = _pointer.held && event.isTouch == _pointer.isTouch && event.finger == _finger;
  switch (event.kind) {
    case Kind::Down:
      return !_pointer.held;
    case Kind::Up:
    case Kind::Cancel:
      return followed;
    case Kind::Move:
      return false;
  }
  return false;
}

void Input::NewFrame() {
  // Only the one-frame flags are cleared; held, position and the pointer's source carry over to
  // the next frame.
  _pointer.down = _pointer.up = _pointer.canceled = _pointer.moved = false;
  _keys.clear();
  if (!_keyQueue.empty()) {
    _keys.push_back(_keyQueue.front());
    _keyQueue.pop_front();
  }
  // Moves up to and including the first press or release; what follows waits for the next frame,
  // so a press is seen where it happened and a tap spans two frames.
  while (!_queue.empty()) {
    const PendingEvent event = _queue.front();
    _queue.pop_front();
    // Must be asked before Apply, which flips held: afterwards a press would look like a second
    // finger and the loop would run on into its release. Queued Down, Move, Up plays Down in one
    // frame, then Move and Up in the next.
    const bool edge = IsEdge(event);
    Apply(event);
    if (edge) break;
  }
}

void Input::Apply(const PendingEvent& event) {
  // The resting mouse position follows the mouse even while a finger is the followed pointer.
  if (!event.isTouch) _mouse = event.position;
  const bool followed = _pointer.held && event.isTouch == _pointer.isTouch && event.finger == _finger;
  switch (event.kind) {
    case Kind::Down:
      if (_pointer.held) return;  // a second finger, or the mouse while a finger is down
      _pointer.held = true;
      _pointer.down = true;
      _pointer.isTouch = event.isTouch;
      _pointer.byKeys = event.byKeys;
      _pointer.position = event.position;
      _finger = event.finger;
      break;
    case Kind::Move:
      if (!followed) return;
      // A repeated position does not count as movement, so it starts no drag.
      if (event.position == _pointer.position) return;
      _pointer.position = event.position;
      _pointer.moved = true;
      break;
    case Kind::Up:
    case Kind::Cancel:
      if (!followed) return;
      // The finger id is left in place, so GetTouch can still report it in the frame of the
      // release.
      _pointer.held = false;
      // A release away from the last known place counts as movement too: Down at (10, 10) and Up
      // at (50, 10) sets both moved and up.
      _pointer.moved = _pointer.moved || event.position != _pointer.position;
      _pointer.position = event.position;
      (event.kind == Kind::Up ? _pointer.up : _pointer.canceled) = true;
      break;
  }
}

Vector2 Input::WorldPosition(const Camera& camera) const { return camera.ScreenToWorld(_pointer.position); }

// The frame of the release still counts as one touch, so a reader gets to see the Ended or
// Canceled phase. The mouse gives 0.
int Input::TouchCount() const {
  return _pointer.isTouch && (_pointer.held || _pointer.up || _pointer.canceled) ? 1 : 0;
}

Touch Input::GetTouch(int index) const {
  if (index != 0 || TouchCount() == 0) throw std::out_of_range("Touch index out of range: only the first finger is followed.");
  Touch touch;
  touch.position = _pointer.position;
  touch.fingerId = static_cast<int>(_finger);
  // The edges are tested before moved, so a release that also moved reports Ended.
  touch.phase = _pointer.down       ? TouchPhase::Began
                : _pointer.up       ? TouchPhase::Ended
                : _pointer.canceled ? TouchPhase::Canceled
                : _pointer.moved    ? TouchPhase::Moved
                                    : TouchPhase::Stationary;
  return touch;
}

void Input::InjectTap(Vector2 screen) {
  InjectDown(screen);
  InjectUp(screen);
}

void Input::InjectDown(Vector2 screen) { _queue.push_back({Kind::Down, screen, true, kSyntheticFinger}); }
void Input::InjectMove(Vector2 screen) { QueueMove({Kind::Move, screen, true, kSyntheticFinger}); }
void Input::InjectUp(Vector2 screen) { _queue.push_back({Kind::Up, screen, true, kSyntheticFinger}); }

void Input::InjectKeyTap(Vector2 screen) {
  // If another pointer is held when this press is played, both entries are ignored: the press is a
  // second finger and the release has the wrong id.
  _queue.push_back({Kind::Down, screen, true, kKeyboardFinger, true});
  _queue.push_back({Kind::Up, screen, true, kKeyboardFinger, true});
}

// The mouse position, screen size and scale are kept. A real release arriving after this finds
// nothing held and is ignored.
void Input::Reset() {
  _queue.clear();
  _keyQueue.clear();
  _keys.clear();
  _pointer = {};
  _finger = -1;
}

}  // namespace Engine
