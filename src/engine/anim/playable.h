#pragma once

#include <functional>
#include <memory>

#include "engine/base/lifetime.h"

namespace Engine {

class Sequence;
class TweenManager;

// How a looped tween or sequence starts its next pass: from the beginning again, or running back
// the way it came.
enum class LoopType { Restart, Yoyo };

// Passed as a loop count for a tween or sequence that loops until it is killed or completed.
inline constexpr int kEndlessLoops = -1;

// What a tween and a sequence have in common: a local clock that runs from 0 to the full duration
// (delay, then each pass), a state, an optional target and the play controls.
//
// A playable is either a root, played by the frame loop's TweenManager once Play() is called, or
// nested in a sequence, whose timeline moves it; the controls of a nested one throw
// std::logic_error because only its sequence may move it. A root whose target (or any tween it is
// moving, when it is a sequence) is no longer alive is killed, with no further callbacks.
// Controls on a finished (completed or killed) playable do nothing.
class Playable : public std::enable_shared_from_this<Playable> {
 public:
  enum class State { Idle, Playing, Paused, Completed, Killed };

  Playable(const Playable&) = delete;
  Playable& operator=(const Playable&) = delete;
  virtual ~Playable();

  // Starts a root (registers it with FrameLoop::Main().Tweens()) or resumes a paused one. Its first
  // advance comes in the frame loop's next tween phase; values are read there, not here.
  void Play();
  void Pause();
  // Stops at once, firing nothing more; with complete, Complete() first.
  void Kill(bool complete = false);
  // Jumps to the end: every callback not yet fired fires, in time order, every tween lands on its
  // end value, then OnComplete fires. An endless loop ends with its current pass. Called from one
  // of its own callbacks, it takes effect once the current advance returns.
  void Complete();

  State GetState() const { return _state; }
  // Not killed and not completed. A nested playable is active until its sequence has moved it to
  // its end (or the sequence is killed); a restart loop of the sequence makes it active again.
  bool IsActive() const;
  bool IsPlaying() const;
  bool IsComplete() const;
  bool IsNested() const { return _parent != nullptr; }

  // One pass, without delay or loops.
  virtual double Duration() const = 0;
  // Delay plus every pass; infinity for an endless loop.
  double FullDuration() const;
  // Time on the local clock, 0 .. FullDuration().
  double Elapsed() const { return _elapsed; }
  int Loops() const { return _loops; }
  LoopType GetLoopType() const { return _loopType; }
  float TimeScale() const { return _timeScale; }
  const LifeHandle& Target() const { return _target; }
  // True when a target was given (an empty handle means "no target", never checked).
  bool HasTarget() const { return _target.Key() != nullptr; }

 protected:
  Playable() = default;

  // The chainable setters of Tween and Sequence forward here. Changing a playable that has started
  // or is nested throws std::logic_error, since its timeline has been laid out.
  void ApplyLoops(int count, LoopType type);
  void ApplyTimeScale(float scale);
  void ApplyTarget(LifeHandle target);
  void ApplyOnComplete(std::function<void()> fn);
  void ApplyDelay(float seconds);
  // Throws once the playable has started, or (for what decides its length) once it is nested.
  void RequireUnstarted(const char* what, bool layout) const;

  // Moves the local clock to t (0 .. FullDuration()), forwards or (inside a yoyo) backwards,
  // rendering values and firing callbacks on the way.
  virtual void GotoLocal(double t) = 0;
  // Back to local time 0 with the start values shown, as a restarting parent needs.
  virtual void Rewind() = 0;
  // Marks this playable and everything nested in it killed.
  virtual void MarkKilled();

  // For derived GotoLocal: reaching the end moving forwards fires OnComplete once per pass of the
  // parent; a root also becomes Completed.
  void ReachedEnd();
  // True when this playable's root has been killed during the current move.
  bool Aborted() const;
  // Kills the root this playable belongs to (a dead target was found while moving it).
  void KillRoot();
  bool TargetDead() const { return HasTarget() && !_target.Alive(); }
  double DelayTime() const { return _delay; }
  Playable* Root();
  const Playable* Root() const;

  bool _started = false;        // start values read (tween) / timeline entered (sequence)
  bool _completeFired = false;  // OnComplete fired for the current pass of the parent
  double _elapsed = 0.0;
  Sequence* _parent = nullptr;  // the owning sequence, cleared when it is destroyed

 private:
  friend class Sequence;
  friend class TweenManager;

  // One frame of a playing root: dt is already scaled by the root's time scale.
  void Advance(double dt);
  void Finish();

  State _state = State::Idle;
  int _loops = 1;
  LoopType _loopType = LoopType::Restart;
  float _timeScale = 1.0f;
  float _delay = 0.0f;
  bool _busy = false;             // inside Advance or Complete: controls are deferred
  bool _pendingComplete = false;  // Complete() was called from one of its own callbacks
  LifeHandle _target;
  std::function<void()> _onComplete;
};

using PlayablePtr = std::shared_ptr<Playable>;

}  // namespace Engine
