#pragma once

#include <array>
#include <functional>
#include <memory>

#include "engine/anim/ease.h"
#include "engine/anim/playable.h"

namespace Engine {

class Tween;

// Up to four float components of one property (x, y, z, w; or r, g, b, a; or one opacity).
using TweenValue = std::array<float, 4>;
// Tweens and sequences are shared: by whoever built them, by the TweenManager while they play,
// by the sequence they are nested in, and by every routine waiting for them.
using TweenPtr = std::shared_ptr<Tween>;

// Animates one property of one target: 1 to 4 components from the value the getter reads when the
// tween starts (after its delay, or when its time in a sequence comes; never when it is built) to
// a target value, or to start + target when relative, along an ease. A lone tween starts when
// Play() is called; helpers that build one for a scene object call Play() themselves, and
// appending it to a sequence takes it back from the manager so that the sequence starts it.
// Building one with no setter, a getter missing where one is needed, a component count outside
// 1..4 or a duration that is negative or not a number throws std::logic_error.
class Tween final : public Playable {
  struct Private {};  // only the Make functions can name it

 public:
  using Getter = std::function<TweenValue()>;
  using Setter = std::function<void(const TweenValue&)>;

  static TweenPtr Make(LifeHandle target, Getter get, Setter set, TweenValue to, int components,
                       float duration);
  // Counts a whole number from `from` to `to` (an "N0" score counter): set receives each new
  // whole value once, the first and the last included.
  static TweenPtr MakeCount(LifeHandle target, int from, int to, float duration,
                            std::function<void(int)> set);
  // Sets a value at once when its time comes: an instant property change inside a sequence that
  // still checks that its target is alive.
  static TweenPtr MakeSet(LifeHandle target, Setter set, TweenValue value, int components);

  TweenPtr SetEase(Ease ease);
  TweenPtr SetRelative(bool relative = true);
  TweenPtr SetDelay(float seconds);
  TweenPtr SetLoops(int count, LoopType type = LoopType::Restart);
  TweenPtr SetTimeScale(float scale);
  TweenPtr OnComplete(std::function<void()> fn);
  // Called after every value the tween sets.
  TweenPtr OnUpdate(std::function<void()> fn);

  double Duration() const override { return _duration; }
  Ease GetEase() const { return _ease; }
  bool IsRelative() const { return _relative; }
  int Components() const { return _components; }
  // The values read at the start and aimed for; meaningful once the tween has started.
  const TweenValue& StartValue() const { return _from; }
  const TweenValue& EndValue() const { return _to; }

  // Built only by the Make functions.
  Tween(const Private&, LifeHandle target, Getter get, Setter set, TweenValue to, int components,
        float duration);

 protected:
  void GotoLocal(double t) override;
  void Rewind() override;

 private:
  TweenPtr Self();
  void ReadStart();
  void Render(float progress);

  Getter _get;
  Setter _set;
  std::function<void()> _onUpdate;
  TweenValue _target;
  TweenValue _from{};
  TweenValue _to{};
  int _components;
  double _duration;
  Ease _ease = kDefaultEase;
  bool _relative = false;
};

}  // namespace Engine
