#pragma once

#include "core/signal_type.h"
#include "engine/base/vector2.h"

// The framework's touch and drag signals, fired by the touch dispatcher. Positions are world
// positions; deltaPos is pos minus the previous position, startPos where the touch began.
namespace GameCore {

struct TouchBeganSignal : ISignal {
  Engine::Vector2 pos;

  TouchBeganSignal() = default;
  explicit TouchBeganSignal(Engine::Vector2 pos) : pos(pos) {}
};

// The fields shared by the signals of a touch that is under way.
struct TouchMoveSignal : ISignal {
  Engine::Vector2 pos;
  Engine::Vector2 deltaPos;
  Engine::Vector2 startPos;

  TouchMoveSignal() = default;
  TouchMoveSignal(Engine::Vector2 pos, Engine::Vector2 deltaPos, Engine::Vector2 startPos)
      : pos(pos), deltaPos(deltaPos), startPos(startPos) {}
};

struct TouchEndedSignal : TouchMoveSignal {
  using TouchMoveSignal::TouchMoveSignal;
};
struct TouchCanceledSignal : TouchMoveSignal {
  using TouchMoveSignal::TouchMoveSignal;
};
struct DragBeganSignal : TouchMoveSignal {
  using TouchMoveSignal::TouchMoveSignal;
};
struct DragMovedSignal : TouchMoveSignal {
  using TouchMoveSignal::TouchMoveSignal;
};
struct DragEndedSignal : TouchMoveSignal {
  using TouchMoveSignal::TouchMoveSignal;
};

}  // namespace GameCore
