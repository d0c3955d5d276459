#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "engine/anim/routine_scheduler.h"
#include "engine/anim/tween_manager.h"

namespace Engine {

// The parts of a frame, run in this order by Step.
enum class FramePhase {
  Input,       // poll events, touch steps
  Update,      // per-frame callbacks, then routines due after a frame, a time, a tween or a test
  Tweens,      // every playing tween and sequence advances, then callbacks of this phase
  LateUpdate,  // signal delivery
  Draw,
  EndOfFrame,  // routines waiting for the end of the frame, then callbacks (hand-over, destroys)
};

// Names a callback added to the frame loop; 0 names none.
using CallbackId = std::uint64_t;

// Tells when something outside the routines next needs a frame: a game time (one at or before
// FrameLoop::Time() means the next frame, as for unfinished work done a little each frame), or
// nothing while it waits for input alone. Asked between frames, so it must be cheap.
using WakeQuery = std::function<std::optional<double>()>;

// The process's frame loop: runs one whole frame per Step, phase by phase, keeps the game clock
// and owns the tweens and routines. Within a phase, callbacks run by ascending order, then in the
// order they were added; one added to the phase that is running first runs in the next frame, one
// removed during a frame is not called again (removing during its own call is safe). Idle() tells
// the window build it may sleep until the next input or NextWakeTime(). Main thread only, except
// RequestWake. An exception thrown by a callback or routine leaves Step and the loop usable.
class FrameLoop {
 public:
  FrameLoop();
  FrameLoop(const FrameLoop&) = delete;
  FrameLoop& operator=(const FrameLoop&) = delete;
  ~FrameLoop();

  static FrameLoop& Main();

  CallbackId Add(FramePhase phase, std::function<void()> fn, int order = 0);
  void Remove(CallbackId id);

  // Runs one frame that lasts dt seconds of game time (negative or not-a-number counts as 0).
  void Step(float dt);

  float DeltaTime() const { return _deltaTime; }
  // Game seconds since the start (or the last Reset).
  double Time() const { return _time; }
  // Frames begun so far; during a frame, the number of the frame that is running.
  std::uint64_t FrameCount() const { return _frameCount; }
  bool InFrame() const { return _inFrame; }
  // The phase running now (meaningful during a frame).
  FramePhase Phase() const { return _phase; }

  TweenManager& Tweens() { return _tweens; }
  RoutineScheduler& Routines() { return _routines; }

  // Wakes a sleeping window loop for a timer or for work that is not a routine: the loop is not
  // idle while the query answers a time already reached, and sleeps no longer than the earliest
  // time it answers. Removing during a query is not allowed; ids are never reused.
  CallbackId AddWakeSource(WakeQuery query);
  void RemoveWakeSource(CallbackId id);

  // Nothing would change before the next input: no tween playing, no routine or wake source due
  // in the next frame.
  bool Idle() const;
  // The game time of the earliest timed routine wait or wake source's time, if any.
  std::optional<double> NextWakeTime() const;
  // Asks a sleeping window loop to run a frame; safe from any thread. The handler (which must be
  // thread-safe itself) is set by the window build.
  void RequestWake();
  void SetWakeHandler(std::function<void()> handler);

  // For tests and shutdown: kills every tween, stops every routine, drops every callback and wake
  // source and sets the clock back to 0. Throws std::logic_error during a frame.
  void Reset();
  // Changes with every Reset, so a service registered on the loop can see its callbacks are gone.
  std::uint64_t Generation() const { return _generation; }

 private:
  struct Callback {
    CallbackId id = 0;
    int order = 0;
    bool removed = false;
    std::function<void()> fn;
  };
  struct PhaseList {
    std::vector<Callback> callbacks;
    std::vector<Callback> added;  // added while this phase was running
    bool running = false;
    bool dirty = false;  // has removed entries to drop
  };

  void RunPhase(FramePhase phase);
  static void Insert(std::vector<Callback>& list, Callback callback);
  PhaseList& List(FramePhase phase) { return _phases[static_cast<std::size_t>(phase)]; }

  std::vector<PhaseList> _phases;
  std::vector<std::pair<CallbackId, WakeQuery>> _wakeSources;
  TweenManager _tweens;
  RoutineScheduler _routines;
  CallbackId _nextId = 1;
  float _deltaTime = 0.0f;
  double _time = 0.0;
  std::uint64_t _frameCount = 0;
  std::uint64_t _generation = 0;
  bool _inFrame = false;
  FramePhase _phase = FramePhase::Input;
  std::mutex _wakeLock;
  std::function<void()> _wakeHandler;
};

}  // namespace Engine
