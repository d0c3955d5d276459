#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

#include "engine/anim/playable.h"
#include "engine/base/lifetime.h"

namespace Engine {

class RoutineScheduler;
struct RoutineTask;

// A step-by-step routine: a coroutine that runs on the frame loop's RoutineScheduler and waits with
//   co_await WaitSeconds(s);  co_await NextFrame();  co_await EndOfFrame();
//   co_await WaitFor(tweenOrSequence);  co_await WaitUntil(predicate);  co_await OtherRoutine();
// Nothing runs until it is started (RoutineScheduler::Start) or awaited by another routine, which
// then runs it as a nested step and goes on when it returns. A Routine owns its coroutine until it
// is handed to the scheduler; an exception thrown inside reaches whoever resumed it: the caller of
// Start, the awaiting routine, or the frame loop's Step. Waiting inside a routine that no scheduler
// runs throws std::logic_error.
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  // A nested routine that ends hands its chain back to the routine awaiting it.
  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle finished) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    RoutineTask* task = nullptr;           // the scheduler's record of the routine running this
    std::coroutine_handle<> continuation;  // the routine awaiting this one, if nested
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };

  Routine() = default;
  Routine(Routine&& other) noexcept;
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool Valid() const { return static_cast<bool>(_handle); }

  // Awaiting a routine runs it nested in the awaiting one. The awaiting routine must be one a
  // scheduler runs (every routine is: only a scheduler resumes them).
  bool await_ready() const noexcept;
  void await_suspend(Handle parent) noexcept;
  void await_resume() const;

 private:
  friend class RoutineScheduler;
  explicit Routine(Handle handle) : _handle(handle) {}
  Handle Release();

  Handle _handle;
};

// Resumes in the first frame whose game time has reached the wait's end, never in the frame it
// began. Back-to-back waits keep the time left over within the frame, so they do not drift.
struct WaitSeconds {
  explicit WaitSeconds(double seconds) : seconds(seconds) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle routine) const;
  void await_resume() const noexcept {}
  double seconds;
};

// Resumes in the update phase of the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle routine) const;
  void await_resume() const noexcept {}
};

// Resumes at the end of the current frame, after drawing (or of the next frame when this frame's
// end is already being run). Such a wait does not keep an idle loop awake by itself.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle routine) const;
  void await_resume() const noexcept {}
};

// Resumes in an update phase once the tween or sequence has completed or been killed; at once if it
// is null or already finished. A sequence that was never played keeps it waiting.
struct WaitFor {
  explicit WaitFor(PlayablePtr playable) : playable(std::move(playable)) {}
  bool await_ready() const noexcept { return !playable || !playable->IsActive(); }
  void await_suspend(Routine::Handle routine);
  void await_resume() const noexcept {}
  PlayablePtr playable;
};

// Goes on at once when the predicate already holds; otherwise checks it in every update phase.
// A null predicate throws std::logic_error.
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> predicate);
  bool await_ready() const { return predicate(); }
  void await_suspend(Routine::Handle routine);
  void await_resume() const noexcept {}
  std::function<bool()> predicate;
};

// Refers to a started routine; a default handle refers to none.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

// The scheduler's record of one started routine: what it waits for and which coroutine of its
// nested chain resumes next. A coroutine of the chain never resumes another itself: awaiting a
// nested routine, or ending as one, suspends it with the next coroutine named here (handOver),
// and the scheduler runs that one, so however long a chain of hand-overs is, the stack stays flat
// without relying on the compiler to turn each resume into a tail call.
struct RoutineTask {
  enum class Wait { None, Frame, Time, EndOfFrame, Playable, Predicate };

  RoutineScheduler* scheduler = nullptr;
  std::uint64_t id = 0;
  Routine::Handle top;
  std::coroutine_handle<> current;
  LifeHandle owner;
  bool hasOwner = false;
  bool running = false;   // its code is executing now
  bool handOver = false;  // the coroutine that ran suspended for `current` to run at once
  bool stopped = false;   // stopped while running: ends at its next wait
  bool finished = false;  // ended, stopped or its owner died; the record is dropped soon

  Wait wait = Wait::None;
  std::uint64_t frame = 0;  // first frame it may resume in
  double due = 0.0;         // game time a WaitSeconds ends
  bool hasCarry = false;    // resumed from a time wait: its end time, for the next one to build on
  double carry = 0.0;
  PlayablePtr playable;
  std::function<bool()> predicate;
};

}  // namespace Engine
