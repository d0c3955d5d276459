#include "core/screen/touch_signal_dispatcher.h"

#include <cmath>

#include "core/signal_hub.h"
#include "core/touch_signals.h"
#include "engine/anim/frame_loop.h"
#include "engine/input/input.h"
#include "engine/input/ui_events.h"
#include "engine/scene/camera.h"
#include "engine/scene/scene_manager.h"

namespace GameCore {

using Engine::Vector2;

TouchSignalDispatcher::TouchSignalDispatcher(Engine::Input& input, Engine::UiEvents& ui,
                                             float dragThreshold)
    : _input(input), _ui(ui), _dragThreshold(dragThreshold) {}

TouchSignalDispatcher::~TouchSignalDispatcher() {
  if (_loop != nullptr) _loop->Remove(_stepCallback);
}

void TouchSignalDispatcher::Awake() {
  _loop = &Owner().OwnerScene().Manager().Loop();
  _stepCallback = _loop->Add(Engine::FramePhase::Update, [this] {
    if (IsActiveAndEnabled()) Step();
  });
}

void TouchSignalDispatcher::Step() {
  // The input follows one pointer: a finger (real or scripted) or the mouse.
  if (_input.TouchCount() > 0) {
    HandleTouchOnMobile();
  } else {
    HandleTouchOnEditor();
  }
}

bool TouchSignalDispatcher::ToWorld(Vector2 screen, Vector2& world) const {
  const Engine::Camera* camera = Owner().OwnerScene().Manager().MainCamera();
  if (camera == nullptr) return false;
  world = camera->ScreenToWorld(screen);
  return true;
}

void TouchSignalDispatcher::HandleTouchOnMobile() {
  if (_input.TouchCount() == 0) return;
  const Engine::Touch touch = _input.GetTouch(0);
  Vector2 p;
  if (!ToWorld(touch.position, p)) return;
  if (!_isTouching) {
    // Without a touch in progress only a beginning does anything, so the interface (a walk over
    // the whole scene) is tested only then. A touch that begins on the interface belongs to it,
    // with all of its later phases.
    if (touch.phase != Engine::TouchPhase::Began || _ui.IsPointerOverUi(touch.position)) return;
  }
  switch (touch.phase) {
    case Engine::TouchPhase::Began:
      OnTouchBegan(p);
      break;
    case Engine::TouchPhase::Moved:
      OnTouchMoved(p);
      break;
    case Engine::TouchPhase::Ended:
      OnTouchEnded(p);
      break;
    case Engine::TouchPhase::Canceled:
      OnTouchCanceled(p);
      break;
    case Engine::TouchPhase::Stationary:
      break;
  }
}

void TouchSignalDispatcher::HandleTouchOnEditor() {
  // As on the touch path: without a touch in progress only a press that begins now does anything.
  if (!_isTouching && !_input.MouseButtonDown()) return;
  const Vector2 screen = _input.MousePosition();
  if (!_isTouching && _ui.IsPointerOverUi(screen)) return;
  Vector2 p;
  if (!ToWorld(screen, p)) return;
  if (_input.MouseButtonDown()) {
    OnTouchBegan(p);
  } else if (_input.MouseButtonUp()) {
    OnTouchEnded(p);
  } else if (_isTouching && _input.Pointer().moved) {
    // Like a finger, a mouse that holds still reports nothing.
    OnTouchMoved(p);
  }
}

void TouchSignalDispatcher::OnTouchBegan(Vector2 p) {
  _isTouching = true;
  // A new touch is a tap until it moves, even when the end of the last one was never seen
  // (a release outside the window).
  _isDragging = false;
  _startPosition = p;
  _lastPosition = p;
  SignalHub::Fire(TouchBeganSignal(p));
}

void TouchSignalDispatcher::OnTouchMoved(Vector2 p) {
  if (!_isTouching) return;
  const Vector2 fromStart = p - _startPosition;
  if (std::hypot(fromStart.x, fromStart.y) > _dragThreshold || _isDragging) {
    if (_isDragging) {
      SignalHub::Fire(DragMovedSignal(p, p - _lastPosition, _startPosition));
    } else {
      _isDragging = true;
      SignalHub::Fire(DragBeganSignal(p, p - _lastPosition, _startPosition));
    }
  }
  _lastPosition = p;
}

void TouchSignalDispatcher::OnTouchEnded(Vector2 p) {
  if (!_isTouching) return;
  _isTouching = false;
  if (_isDragging) {
    _isDragging = false;
    SignalHub::Fire(DragEndedSignal(p, p - _lastPosition, _startPosition));
  } else {
    SignalHub::Fire(TouchEndedSignal(p, p - _lastPosition, _startPosition));
  }
}

void TouchSignalDispatcher::OnTouchCanceled(Vector2 p) {
  if (!_isTouching) return;
  SignalHub::Fire(TouchCanceledSignal(p, p - _lastPosition, _startPosition));
  _isTouching = false;
  _isDragging = false;
}

}  // namespace GameCore
