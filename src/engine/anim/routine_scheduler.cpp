/*
 * Keeps a record for each started coroutine and resumes it once the thing it waits for has come.
 * Launch runs a new routine at once; while it runs, a Suspend method stores in its record what it
 * waits for. RunUpdate and RunEndOfFrame then go over the records with different tests and resume
 * the routines that are due. Finish destroys the coroutine but leaves its record in place, and
 * DropFinished erases such records only while no pass is running, so references held further up
 * the call stack stay good.
 */
#include "engine/anim/routine_scheduler.h"

#include <algorithm>
#include <stdexcept>

#include "engine/anim/frame_loop.h"

namespace Engine {
namespace {

// Keeps the task records in place while a pass over them runs, however the pass ends.
class PassScope {
 public:
  explicit PassScope(int& depth) : _depth(depth) { ++_depth; }
  PassScope(const PassScope&) = delete;
  PassScope& operator=(const PassScope&) = delete;
  ~PassScope() { --_depth; }

 private:
  int& _depth;
};

}  // namespace

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(Routine routine) {
  return Launch(std::move(routine), LifeHandle(), false);
}

RoutineHandle RoutineScheduler::Start(Routine routine, LifeHandle owner) {
  return Launch(std::move(routine), std::move(owner), true);
}

RoutineHandle RoutineScheduler::Launch(Routine routine, LifeHandle owner, bool hasOwner) {
  if (!routine.Valid()) {
    throw std::logic_error("This routine is empty; start the one a coroutine function returns");
  }
  DropFinished();
  auto record = std::make_unique<RoutineTask>();
  RoutineTask& task = *record;
  task.scheduler = this;
  task.id = _nextId++;
  task.top = routine.Release();
  task.current = task.top;
  task.owner = std::move(owner);
  task.hasOwner = hasOwner;
  // The promise holds a raw pointer to the record; it stays good while _tasks grows because each
  // record is its own allocation.
  task.top.promise().task = &task;
  _tasks.push_back(std::move(record));
  // Copied out before Finish, which may end up erasing the record.
  const RoutineHandle handle{task.id};
  if (task.hasOwner && !task.owner.Alive()) {
    Finish(task);
    return handle;
  }
  // Counts as a pass so that a routine which starts others while it runs can not get this record
  // erased by DropFinished before Resume is done with it.
  PassScope pass(_passDepth);
  Resume(task);
  return handle;
}

RoutineTask* RoutineScheduler::Find(RoutineHandle handle) const {
  if (!handle) return nullptr;
  for (const auto& task : _tasks) {
    if (task->id == handle.id) return task.get();
  }
  return nullptr;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  RoutineTask* task = Find(handle);
  if (task == nullptr || task->finished) return;
  // A coroutine may be destroyed only while suspended, so a running one is just marked and Resume
  // finishes it when control comes back.
  if (task->running) {
    task->stopped = true;  // it is executing: it ends at its next wait
  } else {
    Finish(*task);
  }
}

void RoutineScheduler::StopAll() {
  // Destroying a routine may start or stop others; go on until none is left running.
  bool any = true;
  while (any) {
    any = false;
    // Goes by index because a destructor run by Finish may start a routine and change _tasks under
    // the loop.
    for (std::size_t i = 0; i < _tasks.size(); ++i) {
      RoutineTask& task = *_tasks[i];
      if (task.finished) continue;
      if (task.running) {
        // Does not set `any`: when StopAll is called from inside a routine, that one can not end
        // yet and the loop would never stop.
        task.stopped = true;
      } else {
        Finish(task);
        any = true;
      }
    }
  }
  _endOfFrameServed = 0;
  DropFinished();
}

// A routine that was told to stop, or whose owner has died, already counts as not running although
// its coroutine may still exist.
bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  const RoutineTask* task = Find(handle);
  return task != nullptr && !task->finished && !task->stopped &&
         !(task->hasOwner && !task->owner.Alive());
}

std::size_t RoutineScheduler::RunningCount() const {
  return static_cast<std::size_t>(std::count_if(_tasks.begin(), _tasks.end(), [this](const auto& task) {
    return IsRunning(RoutineHandle{task->id});
  }));
}

std::uint64_t RoutineScheduler::CurrentFrame() const {
  // Between frames, "now" is the frame about to run.
  return _loop.InFrame() ? _loop.FrameCount() : _loop.FrameCount() + 1;
}

void RoutineScheduler::SuspendSeconds(RoutineTask& task, double seconds) {
  // Chained waits keep their rhythm by counting from when the last one was due. With that at 10.5,
  // a frame at 10.52 and a delta of 0.04, the base is max(10.5, 10.48) = 10.5, so another 0.5
  // seconds is due at 11.0 and not at 11.02.
  double base = _loop.Time();
  if (task.hasCarry && _loop.InFrame()) {
    // Continue from where the last wait ended, but never more than this frame back.
    base = std::max(task.carry, _loop.Time() - _loop.DeltaTime());
  }
  task.wait = RoutineTask::Wait::Time;
  task.due = base + std::max(seconds, 0.0);
  // Even a wait of zero seconds, or one the carry has made due already, lasts until the frame
  // count moves on.
  task.frame = _loop.FrameCount() + 1;
}

void RoutineScheduler::SuspendFrame(RoutineTask& task) {
  task.wait = RoutineTask::Wait::Frame;
  task.frame = _loop.FrameCount() + 1;
}

void RoutineScheduler::SuspendEndOfFrame(RoutineTask& task) {
  const std::uint64_t now = CurrentFrame();
  task.wait = RoutineTask::Wait::EndOfFrame;
  // In frame 7 the wait ends in frame 7 while its end-of-frame pass is still to come, and in frame
  // 8 once that pass has begun.
  task.frame = _endOfFrameServed >= now ? now + 1 : now;
}

void RoutineScheduler::SuspendPlayable(RoutineTask& task, PlayablePtr playable) {
  task.wait = RoutineTask::Wait::Playable;
  task.playable = std::move(playable);
}

void RoutineScheduler::SuspendPredicate(RoutineTask& task, std::function<bool()> predicate) {
  task.wait = RoutineTask::Wait::Predicate;
  task.predicate = std::move(predicate);
}

bool RoutineScheduler::Due(const RoutineTask& task) const {
  switch (task.wait) {
    case RoutineTask::Wait::Frame:
      return _loop.FrameCount() >= task.frame;
    case RoutineTask::Wait::Time:
      return _loop.FrameCount() >= task.frame && _loop.Time() >= task.due;
    case RoutineTask::Wait::Playable:
      // A null playable counts as ended, so the routine goes on at the next update.
      return !task.playable || !task.playable->IsActive();
    case RoutineTask::Wait::Predicate:
      return task.predicate();
    case RoutineTask::Wait::EndOfFrame:
    case RoutineTask::Wait::None:
      return false;
  }
  return false;
}

void RoutineScheduler::RunUpdate() { RunPass(&RoutineScheduler::Due); }

void RoutineScheduler::RunEndOfFrame() {
  // Set before the pass, so that a routine resumed by it which waits for the end of the frame
  // again is given the next frame.
  _endOfFrameServed = _loop.FrameCount();
  RunPass(&RoutineScheduler::DueAtEndOfFrame);
}

bool RoutineScheduler::DueAtEndOfFrame(const RoutineTask& task) const {
  return task.wait == RoutineTask::Wait::EndOfFrame && task.frame <= _loop.FrameCount();
}

void RoutineScheduler::RunPass(bool (RoutineScheduler::*due)(const RoutineTask&) const) {
  {
    PassScope pass(_passDepth);
    // Routines started during this pass wait for the next one.
    const std::size_t count = _tasks.size();
    for (std::size_t i = 0; i < count; ++i) {
      RoutineTask& task = *_tasks[i];
      if (task.finished || task.running) continue;
      // Checked before `due`, so neither the predicate nor the routine runs again after the owner
      // has died.
      if (task.hasOwner && !task.owner.Alive()) {
        Finish(task);
        continue;
      }
      // An exception from the routine or its predicate leaves the pass here; the routines after it
      // are not visited until the next pass.
      if ((this->*due)(task)) Resume(task);
    }
  }
  DropFinished();
}

void RoutineScheduler::Resume(RoutineTask& task) {
  // Read before the wait is cleared: only a routine coming from a time wait hands its due time on
  // to SuspendSeconds.
  task.hasCarry = task.wait == RoutineTask::Wait::Time;
  task.carry = task.due;
  task.wait = RoutineTask::Wait::None;
  task.playable.reset();
  task.predicate = nullptr;
  task.running = true;
  // Runs the chain through its hand-overs (a nested routine starting or ending) up to a wait.
  do {
    task.handOver = false;
    task.current.resume();
  } while (task.handOver);
  task.running = false;
  task.hasCarry = false;
  if (task.top.done()) {
    // Copied first, because Finish destroys the promise that holds it.
    const std::exception_ptr error = task.top.promise().error;
    Finish(task);
    if (error) std::rethrow_exception(error);
    return;
  }
  if (task.stopped) Finish(task);
}

void RoutineScheduler::Finish(RoutineTask& task) {
  if (task.finished) return;
  // Marked finished and stripped of its handles before the destroy, so a destructor that stops
  // this same routine finds nothing left to do and the coroutine is not destroyed twice.
  task.finished = true;
  task.wait = RoutineTask::Wait::None;
  task.playable.reset();
  task.predicate = nullptr;
  Routine::Handle top = task.top;
  task.top = nullptr;
  task.current = nullptr;
  // Destroying the coroutine destroys its locals, which may stop or start other routines.
  if (top) top.destroy();
}

void RoutineScheduler::DropFinished() {
  if (_passDepth > 0) return;
  std::erase_if(_tasks, [](const std::unique_ptr<RoutineTask>& task) { return task->finished; });
}

bool RoutineScheduler::NeedsNextFrame() const {
  return std::any_of(_tasks.begin(), _tasks.end(), [](const auto& task) {
    if (task->finished) return false;
    switch (task->wait) {
      case RoutineTask::Wait::Frame:
      case RoutineTask::Wait::Predicate:
        return true;
      case RoutineTask::Wait::Playable:
        // While the playable is active the routine asks for no frame; once it has ended, the
        // routine is due and needs one to go on.
        return !task->playable || !task->playable->IsActive();
      default:
        return false;
    }
  });
}

std::optional<double> RoutineScheduler::NextDueTime() const {
  std::optional<double> earliest;
  for (const auto& task : _tasks) {
    if (task->finished || task->wait != RoutineTask::Wait::Time) continue;
    if (!earliest || task->due < *earliest) earliest = task->due;
  }
  return earliest;
}

}  // namespace Engine
