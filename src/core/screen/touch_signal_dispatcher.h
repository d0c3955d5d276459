#pragma once

#include <cstdint>

#include "engine/base/vector2.h"
#include "engine/scene/game_object.h"

namespace Engine {
class FrameLoop;
class Input;
class UiEvents;
}  // namespace Engine

namespace GameCore {

// Turns the pointer into the touch and drag signals of the signal hub, in world units. It follows
// one touch at a time (the first finger, or the mouse with its left button), ignores a touch that
// begins on an interface element for the whole of that touch, and tells a tap from a drag by the
// distance moved from where it began. Each frame's step runs in the frame's update; the signals
// reach their subscribers in the same frame's delivery. Without a camera there is no world to map
// to, and the step does nothing.
class TouchSignalDispatcher : public Engine::Component {
 public:
  TouchSignalDispatcher(Engine::Input& input, Engine::UiEvents& ui, float dragThreshold = 0.1f);
  ~TouchSignalDispatcher() override;

  // The frame step: the touch path for a finger, the mouse path for the mouse.
  void Step();
  void HandleTouchOnMobile();
  void HandleTouchOnEditor();

  void OnTouchBegan(Engine::Vector2 p);
  void OnTouchMoved(Engine::Vector2 p);
  void OnTouchEnded(Engine::Vector2 p);
  void OnTouchCanceled(Engine::Vector2 p);

  bool IsTouching() const { return _isTouching; }
  bool IsDragging() const { return _isDragging; }

 protected:
  void Awake() override;

 private:
  bool ToWorld(Engine::Vector2 screen, Engine::Vector2& world) const;

  Engine::Input& _input;
  Engine::UiEvents& _ui;
  float _dragThreshold;
  bool _isTouching = false;
  bool _isDragging = false;
  Engine::Vector2 _startPosition;
  Engine::Vector2 _lastPosition;
  Engine::FrameLoop* _loop = nullptr;
  std::uint64_t _stepCallback = 0;
};

}  // namespace GameCore
