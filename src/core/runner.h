#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "core/runner_host.h"
#include "core/subscriber.h"
#include "engine/anim/routine.h"
#include "engine/base/lifetime.h"

namespace GameCore {

// A callback of the runner's per-frame lists. Two are equal when they have the same target and the
// same callable (see Subscriber), which is how Unschedule finds the one to remove.
using RunnerAction = Subscriber<>;

// The process's frame scheduler, alive across screen changes: runs routines, calls the scheduled
// callbacks once per frame (update) and once per late frame (after every per-frame callback and
// tween of the frame), carries work handed over from other threads onto the main thread at the end
// of each frame, and relays the application's pause and resume. Its lists and lock are created on
// first use. Failures of callbacks, actions and routines are not caught: they leave the frame.
// Only CallOnMainThread may be called from other threads.
class Runner {
 public:
  // Set by nobody in the game; called on application pause / resume if set.
  static inline std::function<void()> OnAppPause;
  static inline std::function<void()> OnAppResume;

  // Creates the host on FrameLoop::Main() and starts MainThreadUpdater. Runs once; calling it again
  // does nothing, unless the frame loop was Reset since, in which case it sets up again.
  static void InitRunner();
  // For tests: removes the host, stops the hand-over routine, empties every list and clears the
  // pause callbacks. InitRunner may then run again.
  static void Reset();
  // The host, or null before InitRunner; the platform layer sends pause and resume notices to it.
  static RunnerHost* Host();

  // Starts a routine on the frame loop; its first step runs before this returns. With an owner,
  // the routine ends once the owner is no longer alive.
  static Engine::RoutineHandle StartRoutine(Engine::Routine routine);
  static Engine::RoutineHandle StartRoutine(Engine::Routine routine, Engine::LifeHandle owner);
  // A default handle is ignored.
  static void StopRoutine(Engine::RoutineHandle handle);

  // Safe from any thread. The action runs on the main thread at the end of the frame in which it
  // arrived (or of the next one). A null action throws std::logic_error "Function can not be null".
  static void CallOnMainThread(std::function<void()> action);

  // Appends to / removes the first equal entry from the per-frame list. A callback added during
  // the walk runs in the same frame; one removed during it is not called again.
  static void ScheduleUpdate(RunnerAction action);
  static void UnscheduleUpdate(const RunnerAction& action);
  // The same for the late-frame list.
  static void ScheduleLateUpdate(RunnerAction action);
  static void UnscheduleLateUpdate(const RunnerAction& action);

  // The endless routine that drains the main-thread list at the end of every frame.
  static Engine::Routine MainThreadUpdater();

  static void AppPause();
  static void AppResume();

 private:
  struct Entry {
    RunnerAction action;
    bool removed = false;
  };
  // A list walked by index while it may grow; a deque keeps the entry being called in place.
  struct ActionList {
    std::deque<Entry> entries;
    bool walking = false;
    bool dirty = false;
  };
  struct State {
    std::unique_ptr<RunnerHost> _runnerHost;
    std::deque<std::function<void()>> _mainThreadActionQueue;
    ActionList _updateActionQueue;
    ActionList _lateUpdateActionQueue;
    std::recursive_mutex _lockCall;
    Engine::RoutineHandle updater;
  };

  static State& S();
  static void Walk(ActionList& list);
  static void Schedule(ActionList& list, RunnerAction action);
  static void Unschedule(ActionList& list, const RunnerAction& action);
  static void DrainMainThreadActions();
  static Engine::Routine RestartedUpdater();
};

}  // namespace GameCore
