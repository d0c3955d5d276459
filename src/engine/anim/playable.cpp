/*
 * Implements the state and the clock shared by tweens and sequences. A root is moved by Advance
 * once per frame or by Complete in one jump; both hand the target time to the derived GotoLocal
 * under the busy flag and then decide whether to Finish. A nested playable takes neither path: it
 * reports its end through ReachedEnd, and questions about playing or being killed go up to its
 * root. Callbacks may call the controls in the middle of a move, so the state is tested again
 * after GotoLocal returns.
 */
#include "engine/anim/playable.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/anim/frame_loop.h"
#include "engine/anim/sequence.h"

namespace Engine {
namespace {

constexpr const char* kNestedControl =
    "A tween inside a sequence is moved by its sequence: play, pause, kill or complete the "
    "sequence instead";

// Clears a busy flag however the guarded code leaves (a callback may throw).
class BusyScope {
 public:
  explicit BusyScope(bool& flag) : _flag(flag) { _flag = true; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
  ~BusyScope() { _flag = false; }

 private:
  bool& _flag;
};

}  // namespace

Playable::~Playable() = default;

void Playable::Play() {
  if (IsNested()) throw std::logic_error(kNestedControl);
  if (_state == State::Idle) {
    _state = State::Playing;
    // Only the first Play registers with the manager; resuming changes nothing but the state.
    // shared_from_this needs the playable to be owned by a shared_ptr.
    FrameLoop::Main().Tweens().Add(shared_from_this());
  } else if (_state == State::Paused) {
    _state = State::Playing;
  }
}

void Playable::Pause() {
  if (IsNested()) throw std::logic_error(kNestedControl);
  if (_state == State::Playing) _state = State::Paused;
}

void Playable::Kill(bool complete) {
  if (IsNested()) throw std::logic_error(kNestedControl);
  if (!IsActive()) return;
  if (complete) {
    // Within a callback of the playable's own move this just leaves a request, so the playable can
    // still be active when Kill returns.
    Complete();
  } else {
    MarkKilled();
  }
}

void Playable::Complete() {
  if (IsNested()) throw std::logic_error(kNestedControl);
  if (!IsActive()) return;
  if (_busy) {
    _pendingComplete = true;
    return;
  }
  if (TargetDead()) {
    MarkKilled();
    return;
  }
  const PlayablePtr keep = shared_from_this();  // callbacks may drop every other owner
  {
    BusyScope busy(_busy);
    if (_loops == kEndlessLoops) {
      // An endless loop ends with the pass it is in.
      const double pass = Duration();
      const double played = std::max(0.0, _elapsed - _delay);
      // With a delay of 1, a pass of 2 and 6 seconds elapsed, played is 5 and floor(2.5) + 1 gives
      // 3 loops, so the end lies at 7. The cap of 1e9 keeps the cast within the range of int.
      _loops = pass > 0.0 ? static_cast<int>(std::min(std::floor(played / pass) + 1.0, 1e9)) : 1;
    }
    // FullDuration is finite by now, since an endless loop count has just been replaced.
    GotoLocal(FullDuration());
  }
  // A callback that asked for completion during the jump has already got it.
  _pendingComplete = false;
  if (_state == State::Killed) return;
  Finish();
}

bool Playable::IsActive() const {
  if (_state == State::Completed || _state == State::Killed) return false;
  return !(IsNested() && _completeFired);
}

bool Playable::IsPlaying() const {
  if (!IsNested()) return _state == State::Playing;
  return IsActive() && _started && Root()->_state == State::Playing;
}

bool Playable::IsComplete() const {
  return IsNested() ? _completeFired : _state == State::Completed;
}

double Playable::FullDuration() const {
  const double pass = Duration();
  if (pass <= 0.0) return _delay;  // an instant plays once, whatever its loops
  if (_loops == kEndlessLoops) return std::numeric_limits<double>::infinity();
  // A delay of 0.5 and three passes of 2 seconds make 6.5.
  return _delay + pass * _loops;
}

void Playable::ApplyLoops(int count, LoopType type) {
  RequireUnstarted("Its loops", true);
  // A count of 0 becomes 1, and -5 becomes kEndlessLoops.
  _loops = count < 0 ? kEndlessLoops : std::max(count, 1);
  _loopType = type;
}

void Playable::ApplyTimeScale(float scale) {
  // The negated comparison rejects NaN as well as negative numbers.
  if (!(scale >= 0.0f) || std::isinf(scale)) {
    throw std::logic_error("A time scale must be a finite number, zero or more");
  }
  _timeScale = scale;
}

void Playable::ApplyTarget(LifeHandle target) { _target = std::move(target); }

void Playable::ApplyOnComplete(std::function<void()> fn) { _onComplete = std::move(fn); }

void Playable::ApplyDelay(float seconds) {
  RequireUnstarted("Its delay", true);
  _delay = seconds > 0.0f && !std::isinf(seconds) ? seconds : 0.0f;
}

void Playable::RequireUnstarted(const char* what, bool layout) const {
  if (_started) {
    throw std::logic_error(std::string(what) +
                           " can not change once it has started playing; set it up before");
  }
  if (layout && IsNested()) {
    throw std::logic_error(std::string(what) +
                           " can not change once it is placed in a sequence; set it up before");
  }
}

void Playable::MarkKilled() { _state = State::Killed; }

// Does nothing for a root, whose OnComplete comes from Finish after the move is over. The flag is
// set before the callback, so a callback that looks at this playable finds it complete.
void Playable::ReachedEnd() {
  if (!IsNested() || _completeFired) return;
  _completeFired = true;
  if (_onComplete) _onComplete();
}

bool Playable::Aborted() const { return Root()->_state == State::Killed; }

void Playable::KillRoot() { Root()->MarkKilled(); }

Playable* Playable::Root() {
  Playable* node = this;
  while (node->_parent != nullptr) node = node->_parent;
  return node;
}

const Playable* Playable::Root() const {
  const Playable* node = this;
  while (node->_parent != nullptr) node = node->_parent;
  return node;
}

void Playable::Advance(double dt) {
  if (TargetDead()) {
    MarkKilled();
    return;
  }
  // For an endless loop this is infinity: min then leaves the step uncapped, and the test at the
  // end does not hold.
  const double full = FullDuration();
  {
    BusyScope busy(_busy);
    GotoLocal(std::min(_elapsed + dt, full));
  }
  // Tested before the pending request, so a kill during the move wins over a Complete asked for in
  // the same move.
  if (_state == State::Killed) return;
  if (_pendingComplete) {
    _pendingComplete = false;
    Complete();
    return;
  }
  if (_elapsed >= full) Finish();
}

void Playable::Finish() {
  if (_completeFired) return;
  _completeFired = true;
  // Set before OnComplete runs, so controls called from that callback find a finished playable and
  // do nothing.
  _state = State::Completed;
  if (_onComplete) _onComplete();
}

}  // namespace Engine
