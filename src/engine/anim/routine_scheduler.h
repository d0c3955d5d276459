#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/anim/routine.h"
#include "engine/base/lifetime.h"

namespace Engine {

class FrameLoop;

// Runs the started routines of one frame loop: resumes those due in the update phase (after the
// per-frame callbacks) and those waiting for the end of the frame at its start. Stopping destroys
// the routine's coroutine (its locals are destroyed; nothing more of it runs); a routine that stops
// itself runs on to its next wait and ends there. A routine bound to an owner ends, without being
// resumed again, once the owner is no longer alive. Exceptions thrown by a routine propagate to the
// caller of Start or out of the frame; the routine is over. Main thread only.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const FrameLoop& loop) : _loop(loop) {}
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  // Runs the routine up to its first wait before returning. An invalid routine throws
  // std::logic_error. The handle of a routine that ended at once is no longer running.
  RoutineHandle Start(Routine routine);
  RoutineHandle Start(Routine routine, LifeHandle owner);
  // An empty or unknown handle, or a routine already over, is ignored.
  void Stop(RoutineHandle handle);
  void StopAll();
  bool IsRunning(RoutineHandle handle) const;
  std::size_t RunningCount() const;

  // Called by the frame loop.
  void RunUpdate();
  void RunEndOfFrame();
  // True when a routine must run in the next frame (a frame wait, a predicate or a tween to
  // watch); time waits are reported by NextDueTime and end-of-frame waits by neither.
  bool NeedsNextFrame() const;
  std::optional<double> NextDueTime() const;

  // Used by the awaitables of routine.h.
  void SuspendSeconds(RoutineTask& task, double seconds);
  void SuspendFrame(RoutineTask& task);
  void SuspendEndOfFrame(RoutineTask& task);
  void SuspendPlayable(RoutineTask& task, PlayablePtr playable);
  void SuspendPredicate(RoutineTask& task, std::function<bool()> predicate);

 private:
  RoutineHandle Launch(Routine routine, LifeHandle owner, bool hasOwner);
  RoutineTask* Find(RoutineHandle handle) const;
  bool Due(const RoutineTask& task) const;
  bool DueAtEndOfFrame(const RoutineTask& task) const;
  // Resumes every waiting routine that `due` accepts, ending those whose owner has died.
  void RunPass(bool (RoutineScheduler::*due)(const RoutineTask&) const);
  void Resume(RoutineTask& task);
  void Finish(RoutineTask& task);
  void DropFinished();
  std::uint64_t CurrentFrame() const;

  const FrameLoop& _loop;
  std::vector<std::unique_ptr<RoutineTask>> _tasks;
  std::uint64_t _nextId = 1;
  std::uint64_t _endOfFrameServed = 0;  // last frame whose end-of-frame waits have been run
  int _passDepth = 0;                   // inside RunUpdate/RunEndOfFrame: records stay in place
};

}  // namespace Engine
