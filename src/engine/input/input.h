#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/base/vector2.h"

union SDL_Event;

namespace Engine {

class Camera;

// The phase of the followed finger in the current frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Where the one followed pointer is this frame: the first finger on a touch screen, or the mouse
// with its left button as the finger. Positions are render pixels (x right, y down).
struct PointerState {
  bool down = false;     // went down this frame
  bool held = false;     // is down now (also in the frame it went down)
  bool up = false;       // went up this frame
  bool canceled = false; // the system took the touch away this frame
  bool moved = false;    // moved this frame while held (or on its way to the release)
  bool isTouch = false;  // a finger (or a synthetic touch) rather than the mouse
  bool byKeys = false;   // a tap the keyboard made (Enter on a cursor or a focused button)
  Vector2 position;
};

// One key press: the key's SDL keycode, whether Shift was held, and whether the key is held down
// and repeating (only the arrow keys repeat; other keys press once however long they are held).
struct KeyPress {
  std::int32_t key = 0;
  bool shift = false;
  bool repeat = false;
};

// One touch as the touch-screen path of the game reads it.
struct Touch {
  Vector2 position;
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Stationary;
};

// The pointer and key input of one frame, fed with SDL events (touch: first finger only, later fingers
// ignored while it is down; mouse: left button, ignoring the mouse events SDL makes from touches)
// and with synthetic events from scripts. Each frame takes queued events up to and including the
// first press or release, so a press is seen where it happened and a tap always spans two frames:
// down in one, up in the next. Key presses queue apart from the pointer and each frame takes one,
// so what a key starts is in place before the next key acts. Moves in a row with nothing between
// them are one move to the latest place: only where the pointer ends up in a frame matters. The
// mouse moving with its button up changes nothing a frame plays (no press, no drag): it only
// moves the resting mouse position, without a queue entry. Events that arrive in window
// coordinates are scaled to render pixels (high-DPI screens).
class Input {
 public:
  // Adds an SDL event to the queue; true when a frame has something to play from it, false when
  // it was ignored (neither a pointer event nor a key press) or only moved the resting mouse.
  bool Queue(const SDL_Event& event);
  // Starts a frame: clears last frame's edges and applies queued events (see above).
  void NewFrame();
  // Window coordinates → render pixels.
  void SetPixelScale(float sx, float sy) { _scaleX = sx; _scaleY = sy; }
  // The render output size, for touch events, which SDL reports as fractions of the window.
  void SetScreenSize(int width, int height) { _screenWidth = width; _screenHeight = height; }

  const PointerState& Pointer() const { return _pointer; }
  Vector2 WorldPosition(const Camera& camera) const;

  // The touch-screen view: the followed finger while it is down or in the frame it lifts.
  int TouchCount() const;
  Touch GetTouch(int index) const;
  // The mouse view (left button as the finger).
  bool MouseButtonDown() const { return !_pointer.isTouch && _pointer.down; }
  bool MouseButtonUp() const { return !_pointer.isTouch && _pointer.up; }
  bool MouseButtonHeld() const { return !_pointer.isTouch && _pointer.held; }
  Vector2 MousePosition() const { return _mouse; }
  // The key presses of this frame (none or one).
  const std::vector<KeyPress>& Keys() const { return _keys; }
  // The player's own finger or mouse went down this frame, not a tap the keyboard made.
  bool HandPressed() const { return _pointer.down && !_pointer.byKeys; }

  // Synthetic touches (scripted runs): a tap is down in the next frame, up in the one after.
  void InjectTap(Vector2 screen);
  void InjectDown(Vector2 screen);
  void InjectMove(Vector2 screen);
  void InjectUp(Vector2 screen);
  // A key press as the keyboard would give it (scripted runs).
  void InjectKey(KeyPress press) { _keyQueue.push_back(press); }
  // A tap the keyboard makes on a screen point, down and up like InjectTap; it is marked byKeys so
  // what shows the keyboard's cursor is not hidden by it.
  void InjectKeyTap(Vector2 screen);
  // Events still waiting for a later frame (a burst of quick clicks is played one press or
  // release a frame), so the window loop keeps stepping instead of sleeping on them.
  bool HasPending() const { return !_queue.empty() || !_keyQueue.empty(); }
  // Forgets everything queued and held (scene changes in tests).
  void Reset();

 private:
  enum class Kind { Down, Move, Up, Cancel };
  struct PendingEvent {
    Kind kind;
    Vector2 position;
    bool isTouch;
    long long finger;
    bool byKeys = false;
  };
  bool IsEdge(const PendingEvent& event) const;
  void Apply(const PendingEvent& event);
  // Queues a move, or moves the last queued one when it is a move of the same pointer.
  void QueueMove(const PendingEvent& event);

  std::deque<PendingEvent> _queue;
  std::deque<KeyPress> _keyQueue;
  std::vector<KeyPress> _keys;
  PointerState _pointer;
  Vector2 _mouse;
  long long _finger = -1;  // the followed finger while a touch is held
  int _screenWidth = 540;
  int _screenHeight = 960;
  float _scaleX = 1.0f;
  float _scaleY = 1.0f;
};

}  // namespace Engine
