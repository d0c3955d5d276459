#include "core/runner.h"

#include <algorithm>
#include <stdexcept>

#include "engine/anim/frame_loop.h"

namespace GameCore {

Runner::State& Runner::S() {
  // The frame loop is made first so that it outlives the runner's state at exit: the host
  // unhooks itself from the loop when it is destroyed.
  Engine::FrameLoop::Main();
  static State state;
  return state;
}

void Runner::InitRunner() {
  State& s = S();
  Engine::FrameLoop& loop = Engine::FrameLoop::Main();
  if (s._runnerHost && s._runnerHost->Generation() == loop.Generation()) return;
  s._runnerHost.reset();
  loop.Routines().Stop(s.updater);
  s._runnerHost = std::make_unique<RunnerHost>(loop);
  s._runnerHost->OnUpdate = [] {
    // The hand-over routine ends if one of its actions threw; start it again so that later
    // hand-overs are not lost.
    State& state = S();
    if (!Engine::FrameLoop::Main().Routines().IsRunning(state.updater)) {
      state.updater = Engine::FrameLoop::Main().Routines().Start(RestartedUpdater());
    }
    Walk(state._updateActionQueue);
  };
  s._runnerHost->OnLateUpdate = [] { Walk(S()._lateUpdateActionQueue); };
  s._runnerHost->OnAppPause = &Runner::AppPause;
  s._runnerHost->OnAppResume = &Runner::AppResume;
  s.updater = loop.Routines().Start(MainThreadUpdater());
}

void Runner::Reset() {
  State& s = S();
  s._runnerHost.reset();
  Engine::FrameLoop::Main().Routines().Stop(s.updater);
  s.updater = {};
  s._updateActionQueue.entries.clear();
  s._lateUpdateActionQueue.entries.clear();
  {
    std::lock_guard lock(s._lockCall);
    s._mainThreadActionQueue.clear();
  }
  OnAppPause = nullptr;
  OnAppResume = nullptr;
}

RunnerHost* Runner::Host() { return S()._runnerHost.get(); }

Engine::RoutineHandle Runner::StartRoutine(Engine::Routine routine) {
  return Engine::FrameLoop::Main().Routines().Start(std::move(routine));
}

Engine::RoutineHandle Runner::StartRoutine(Engine::Routine routine, Engine::LifeHandle owner) {
  return Engine::FrameLoop::Main().Routines().Start(std::move(routine), std::move(owner));
}

void Runner::StopRoutine(Engine::RoutineHandle handle) {
  Engine::FrameLoop::Main().Routines().Stop(handle);
}

void Runner::CallOnMainThread(std::function<void()> action) {
  if (!action) throw std::logic_error("Function can not be null");
  State& s = S();
  {
    std::lock_guard lock(s._lockCall);
    s._mainThreadActionQueue.push_back(std::move(action));
  }
  Engine::FrameLoop::Main().RequestWake();
}

void Runner::ScheduleUpdate(RunnerAction action) { Schedule(S()._updateActionQueue, std::move(action)); }

void Runner::UnscheduleUpdate(const RunnerAction& action) { Unschedule(S()._updateActionQueue, action); }

void Runner::ScheduleLateUpdate(RunnerAction action) {
  Schedule(S()._lateUpdateActionQueue, std::move(action));
}

void Runner::UnscheduleLateUpdate(const RunnerAction& action) {
  Unschedule(S()._lateUpdateActionQueue, action);
}

void Runner::Schedule(ActionList& list, RunnerAction action) {
  list.entries.push_back(Entry{std::move(action), false});
}

void Runner::Unschedule(ActionList& list, const RunnerAction& action) {
  const auto found = std::find_if(list.entries.begin(), list.entries.end(), [&](const Entry& entry) {
    return !entry.removed && entry.action == action;
  });
  if (found == list.entries.end()) return;
  if (list.walking) {
    // The walk may be inside this very callback; drop it once the walk is over.
    found->removed = true;
    list.dirty = true;
  } else {
    list.entries.erase(found);
  }
}

void Runner::Walk(ActionList& list) {
  struct WalkScope {
    ActionList& list;
    explicit WalkScope(ActionList& l) : list(l) { list.walking = true; }
    WalkScope(const WalkScope&) = delete;
    WalkScope& operator=(const WalkScope&) = delete;
    ~WalkScope() {
      list.walking = false;
      if (list.dirty) {
        std::erase_if(list.entries, [](const Entry& entry) { return entry.removed; });
        list.dirty = false;
      }
    }
  } scope(list);
  // The length is read again at every step, so a callback scheduled during the walk runs too.
  for (std::size_t i = 0; i < list.entries.size(); ++i) {
    Entry& entry = list.entries[i];
    if (!entry.removed) entry.action();
  }
}

Engine::Routine Runner::MainThreadUpdater() {
  while (true) {
    DrainMainThreadActions();
    co_await Engine::EndOfFrame();
  }
}

Engine::Routine Runner::RestartedUpdater() {
  // Hand-overs still run at the end of the frame, as they would have before the failure.
  co_await Engine::EndOfFrame();
  co_await MainThreadUpdater();
}

void Runner::DrainMainThreadActions() {
  State& s = S();
  std::lock_guard lock(s._lockCall);
  auto& queue = s._mainThreadActionQueue;
  std::size_t i = 0;
  try {
    // Re-read the length: an action handing over another one gets it run in this same drain.
    for (; i < queue.size(); ++i) queue[i]();
  } catch (...) {
    // The actions that ran (the failing one too) must not run again at the next drain.
    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(i + 1));
    throw;
  }
  queue.clear();
}

void Runner::AppPause() {
  if (OnAppPause) OnAppPause();
}

void Runner::AppResume() {
  if (OnAppResume) OnAppResume();
}

}  // namespace GameCore
