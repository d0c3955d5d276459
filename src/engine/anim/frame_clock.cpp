/*
 * Supplies the length of a frame in seconds, as a fixed step or as measured time.
 */
#include "engine/anim/frame_clock.h"

#include <algorithm>

namespace Engine {

FixedStepClock::FixedStepClock(float step) : _step(step > 0.0f ? step : 0.0f) {}

RealClock::RealClock(float maxDelta)
    : _maxDelta(maxDelta > 0.0f ? maxDelta : 0.0f), _last(std::chrono::steady_clock::now()) {}

float RealClock::NextDelta() {
  const auto now = std::chrono::steady_clock::now();
  const float dt = std::chrono::duration<float>(now - _last).count();
  // The part of a stall above _maxDelta is dropped, not carried into the next call.
  _last = now;
  return std::clamp(dt, 0.0f, _maxDelta);
}

}  // namespace Engine
