/*
 * Keeps callbacks in one sorted list per phase and runs those lists, with the tween manager and
 * routine scheduler slotted between them, once per Step. Step advances the clock before the first
 * phase, so the whole frame sees the same time and frame number. Adding or removing while a phase
 * runs only queues or marks an entry; the lists themselves change when that phase's walk ends.
 * Between frames, Idle and NextWakeTime combine routine waits with the registered wake queries.
 */
#include "engine/anim/frame_loop.h"

#include <algorithm>
#include <stdexcept>

namespace Engine {
namespace {

// List() indexes by the enum value, so EndOfFrame has to stay the last enumerator.
constexpr std::size_t kPhaseCount = static_cast<std::size_t>(FramePhase::EndOfFrame) + 1;

}  // namespace

FrameLoop::FrameLoop() : _phases(kPhaseCount), _routines(*this) {}

FrameLoop::~FrameLoop() = default;

FrameLoop& FrameLoop::Main() {
  static FrameLoop loop;
  return loop;
}

CallbackId FrameLoop::Add(FramePhase phase, std::function<void()> fn, int order) {
  if (!fn) throw std::logic_error("Function can not be null");
  const CallbackId id = _nextId++;
  PhaseList& list = List(phase);
  Callback callback{id, order, false, std::move(fn)};
  // Inserting now could reallocate the vector or shift entries while one of its functions is
  // executing.
  if (list.running) {
    list.added.push_back(std::move(callback));
  } else {
    Insert(list.callbacks, std::move(callback));
  }
  return id;
}

void FrameLoop::Remove(CallbackId id) {
  if (id == 0) return;
  for (PhaseList& list : _phases) {
    for (auto* callbacks : {&list.callbacks, &list.added}) {
      for (Callback& callback : *callbacks) {
        if (callback.id != id || callback.removed) continue;
        // Marked now, dropped later: the callback may be the one running.
        callback.removed = true;
        list.dirty = true;
        return;
      }
    }
  }
}

void FrameLoop::Insert(std::vector<Callback>& list, Callback callback) {
  // upper_bound lands after equal orders, which keeps the order of adding: with orders 0, 0, 5, a
  // new 0 goes to index 2.
  const auto at = std::upper_bound(list.begin(), list.end(), callback.order,
                                   [](int order, const Callback& other) { return order < other.order; });
  list.insert(at, std::move(callback));
}

void FrameLoop::RunPhase(FramePhase phase) {
  _phase = phase;
  PhaseList& list = List(phase);
  struct Walk {
    PhaseList& list;
    explicit Walk(PhaseList& l) : list(l) { list.running = true; }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;
    // Runs on an exception too, so a throwing callback can't leave the list marked as running or
    // lose what was queued.
    ~Walk() {
      list.running = false;
      for (Callback& callback : list.added) {
        if (!callback.removed) Insert(list.callbacks, std::move(callback));
      }
      list.added.clear();
      if (list.dirty) {
        std::erase_if(list.callbacks, [](const Callback& callback) { return callback.removed; });
        list.dirty = false;
      }
    }
  } walk(list);
  // Nothing is inserted into `callbacks` during the walk, so the entry being called stays put.
  for (std::size_t i = 0; i < list.callbacks.size(); ++i) {
    Callback& callback = list.callbacks[i];
    if (!callback.removed) callback.fn();
  }
}

void FrameLoop::Step(float dt) {
  if (_inFrame) throw std::logic_error("Step can not run inside a frame");
  // Written as a negated test so that NaN, which fails every comparison, also becomes 0.
  if (!(dt > 0.0f)) dt = 0.0f;
  ++_frameCount;
  _deltaTime = dt;
  _time += dt;
  _inFrame = true;
  struct FrameScope {
    bool& inFrame;
    ~FrameScope() { inFrame = false; }
  } scope{_inFrame};

  RunPhase(FramePhase::Input);
  RunPhase(FramePhase::Update);
  _routines.RunUpdate();
  _phase = FramePhase::Tweens;
  _tweens.Advance(dt);
  RunPhase(FramePhase::Tweens);
  RunPhase(FramePhase::LateUpdate);
  RunPhase(FramePhase::Draw);
  // Set before the routines run, so Phase() already reports EndOfFrame to them.
  _phase = FramePhase::EndOfFrame;
  _routines.RunEndOfFrame();
  RunPhase(FramePhase::EndOfFrame);
}

CallbackId FrameLoop::AddWakeSource(WakeQuery query) {
  if (!query) throw std::logic_error("Function can not be null");
  const CallbackId id = _nextId++;
  _wakeSources.emplace_back(id, std::move(query));
  return id;
}

void FrameLoop::RemoveWakeSource(CallbackId id) {
  std::erase_if(_wakeSources, [id](const auto& source) { return source.first == id; });
}

bool FrameLoop::Idle() const {
  if (_tweens.PlayingCount() > 0 || _routines.NeedsNextFrame()) return false;
  const std::optional<double> wake = NextWakeTime();
  // A wake time equal to the clock counts as due: at time 2.0, a wake at 2.0 is not idle, one at
  // 2.5 is.
  return !wake || *wake > _time;
}

std::optional<double> FrameLoop::NextWakeTime() const {
  std::optional<double> earliest = _routines.NextDueTime();
  for (const auto& [id, query] : _wakeSources) {
    const std::optional<double> due = query();
    if (due && (!earliest || *due < *earliest)) earliest = due;
  }
  return earliest;
}

void FrameLoop::RequestWake() {
  // Held during the call, so the handler must not call RequestWake or SetWakeHandler itself: the
  // mutex is not recursive.
  std::lock_guard lock(_wakeLock);
  if (_wakeHandler) _wakeHandler();
}

void FrameLoop::SetWakeHandler(std::function<void()> handler) {
  std::lock_guard lock(_wakeLock);
  _wakeHandler = std::move(handler);
}

void FrameLoop::Reset() {
  if (_inFrame) throw std::logic_error("Reset can not run during a frame; call it between frames");
  _tweens.KillAll();
  _routines.StopAll();
  for (PhaseList& list : _phases) {
    list.callbacks.clear();
    list.added.clear();
    list.dirty = false;
  }
  _wakeSources.clear();
  _deltaTime = 0.0f;
  _time = 0.0;
  _frameCount = 0;
  // _nextId is not reset, so an id kept from before can't match a callback added later.
  ++_generation;
}

}  // namespace Engine
