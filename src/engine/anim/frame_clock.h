#pragma once

#include <chrono>

namespace Engine {

// A clock that hands out the same step every frame: headless runs and tests are reproducible.
// A step that is negative or not a number is taken as 0.
class FixedStepClock {
 public:
  explicit FixedStepClock(float step = 1.0f / 60.0f);
  float NextDelta() const { return _step; }

 private:
  float _step;
};

// Real time between calls of NextDelta, from the steady clock. A long stall (a debugger, a phone
// that slept) is clamped to maxDelta so the game does not leap ahead in one frame. The first call
// returns the time since construction.
class RealClock {
 public:
  explicit RealClock(float maxDelta = 0.1f);
  float NextDelta();

 private:
  float _maxDelta;
  std::chrono::steady_clock::time_point _last;
};

}  // namespace Engine
