/*
 * Animates 1 to 4 components from a value read through a getter to a target, written through a
 * setter. GotoLocal turns a time that covers the delay and all loops into a progress within one
 * pass, eases it and has Render mix and apply the value. The start is read only when the delay is
 * first over, so the tween sets out from whatever the value is by then.
 */
#include "engine/anim/tween.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace Engine {

Tween::Tween(const Private&, LifeHandle target, Getter get, Setter set, TweenValue to,
             int components, float duration)
    : _get(std::move(get)),
      _set(std::move(set)),
      _target(to),
      _components(components),
      _duration(duration) {
  ApplyTarget(std::move(target));
}

TweenPtr Tween::Make(LifeHandle target, Getter get, Setter set, TweenValue to, int components,
                     float duration) {
  if (!set) throw std::logic_error("A tween needs a setter to apply its values");
  if (!get) throw std::logic_error("A tween needs a getter to read its start value");
  if (components < 1 || components > 4) {
    throw std::logic_error("A tween animates 1 to 4 components; pass a count in that range");
  }
  if (!(duration >= 0.0f) || std::isinf(duration)) {
    throw std::logic_error("A tween's duration must be a finite number of seconds, zero or more");
  }
  return std::make_shared<Tween>(Private{}, std::move(target), std::move(get), std::move(set), to,
                                 components, duration);
}

TweenPtr Tween::MakeCount(LifeHandle target, int from, int to, float duration,
                          std::function<void(int)> set) {
  if (!set) throw std::logic_error("A counting tween needs a function that receives each number");
  // The tween runs a progress from 0 to 1; the number is worked out in double so large scores
  // count exactly, and each whole value is handed on once.
  auto apply = [set = std::move(set), from, to, last = std::optional<std::int64_t>()](
                   const TweenValue& progress) mutable {
    // Subtracting in double keeps a wide range from overflowing int. From 0 to 10, a progress of
    // 0.26 gives 2.6 and hands on 3; 0.31 gives 3.1, again 3, and is skipped.
    const double exact = from + (static_cast<double>(to) - from) * progress[0];
    const auto value = static_cast<std::int64_t>(std::llround(exact));
    // `last` starts empty, which equals no number, so the first value is handed on even when it is
    // 0.
    if (last == value) return;
    last = value;
    set(static_cast<int>(value));
  };
  return Make(std::move(target), [] { return TweenValue{}; }, std::move(apply), TweenValue{1.0f},
              1, duration);
}

TweenPtr Tween::MakeSet(LifeHandle target, Setter set, TweenValue value, int components) {
  // With no duration the first step past the delay applies the value in full. The getter returns
  // that same value, so a rewind sets it again and does not bring back what was there before.
  return Make(std::move(target), [value] { return value; }, std::move(set), value, components,
              0.0f);
}

TweenPtr Tween::Self() { return std::static_pointer_cast<Tween>(shared_from_this()); }

TweenPtr Tween::SetEase(Ease ease) {
  RequireUnstarted("A tween's ease", false);
  _ease = ease;
  return Self();
}

TweenPtr Tween::SetRelative(bool relative) {
  RequireUnstarted("Whether a tween is relative", false);
  _relative = relative;
  return Self();
}

TweenPtr Tween::SetDelay(float seconds) {
  ApplyDelay(seconds);
  return Self();
}

TweenPtr Tween::SetLoops(int count, LoopType type) {
  ApplyLoops(count, type);
  return Self();
}

TweenPtr Tween::SetTimeScale(float scale) {
  ApplyTimeScale(scale);
  return Self();
}

TweenPtr Tween::OnComplete(std::function<void()> fn) {
  ApplyOnComplete(std::move(fn));
  return Self();
}

TweenPtr Tween::OnUpdate(std::function<void()> fn) {
  _onUpdate = std::move(fn);
  return Self();
}

void Tween::ReadStart() {
  _started = true;
  _from = _get();
  for (int i = 0; i < 4; ++i) {
    // With a start of 3 and a target of 2, a relative tween ends at 5 and an absolute one at 2.
    // Components beyond the count keep the value read at the start.
    _to[i] = i < _components ? (_relative ? _from[i] + _target[i] : _target[i]) : _from[i];
  }
}

void Tween::Render(float progress) {
  TweenValue value = _from;
  for (int i = 0; i < _components; ++i) value[i] = _from[i] + (_to[i] - _from[i]) * progress;
  _set(value);
  if (_onUpdate) _onUpdate();
}

void Tween::GotoLocal(double t) {
  const double delay = DelayTime();
  if (t < delay) {
    // Only a yoyo parent runs a tween back into its delay: it shows its start value there.
    if (_started && t < _elapsed) Render(0.0f);
    _elapsed = t;
    return;
  }
  if (!_started) ReadStart();
  // Stays 1 for a tween without duration, which jumps straight to its target.
  float linear = 1.0f;
  if (_duration > 0.0) {
    const double played = t - delay;
    double pass = std::floor(played / _duration);
    double within = played - pass * _duration;
    // Holds the tween at the end of its last pass. With 3 loops of 2 seconds, 6 seconds played
    // gives pass 3 and 0 within it; this makes it pass 2 at its full 2 seconds.
    if (Loops() != kEndlessLoops && pass >= Loops()) {
      pass = Loops() - 1;
      within = _duration;
    }
    const bool forward =
        GetLoopType() == LoopType::Restart || std::fmod(pass, 2.0) == 0.0;
    linear = static_cast<float>(within / _duration);
    if (!forward) linear = 1.0f - linear;
  }
  // Eased after the reversal, so a yoyo runs back along the same curve it came by.
  Render(EaseValue(_ease, linear));
  _elapsed = t;
  if (t >= FullDuration()) ReachedEnd();
}

void Tween::Rewind() {
  // _started stays set, so the next pass uses the start value already read and does not call the
  // getter again.
  if (_started) Render(0.0f);
  _elapsed = 0.0;
  _completeFired = false;
}

}  // namespace Engine
