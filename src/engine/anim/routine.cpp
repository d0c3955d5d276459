/*
 * Connects coroutines to the scheduler. The simple waits look up the RoutineTask in the promise of
 * the suspending coroutine and pass their condition to that task's scheduler. Awaiting a routine,
 * or ending as a nested one, instead names the next coroutine in the task and sets handOver.
 */
#include "engine/anim/routine.h"

#include <stdexcept>

#include "engine/anim/routine_scheduler.h"

namespace Engine {
namespace {

// The pointer is null until a scheduler or an awaiting routine has filled it in, so a wait before
// that throws.
RoutineTask& TaskOf(Routine::Handle routine) {
  RoutineTask* task = routine.promise().task;
  if (task == nullptr) {
    throw std::logic_error(
        "This routine is not run by a scheduler; start it with RoutineScheduler::Start before it "
        "waits");
  }
  return *task;
}

}  // namespace

void Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
  promise_type& promise = finished.promise();
  if (!promise.continuation) return;  // the chain's top: the scheduler sees it is done
  promise.task->current = promise.continuation;
  promise.task->handOver = true;
}

Routine::Routine(Routine&& other) noexcept : _handle(other.Release()) {}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    // Destroying the coroutine held so far also destroys the locals it keeps while suspended.
    if (_handle) _handle.destroy();
    _handle = other.Release();
  }
  return *this;
}

Routine::~Routine() {
  if (_handle) _handle.destroy();
}

// Gives up ownership: the caller must now see to it that the coroutine is destroyed.
Routine::Handle Routine::Release() {
  Handle handle = _handle;
  _handle = nullptr;
  return handle;
}

bool Routine::await_ready() const noexcept { return !_handle || _handle.done(); }

void Routine::await_suspend(Handle parent) noexcept {
  promise_type& child = _handle.promise();
  // The whole chain shares one task, so a wait at any depth suspends the routine that was started.
  child.task = parent.promise().task;
  child.continuation = parent;
  child.task->current = _handle;
  child.task->handOver = true;
}

void Routine::await_resume() const {
  // The child's exception was stored in its promise; rethrowing it here raises it inside the
  // awaiting routine, at its co_await.
  if (_handle && _handle.promise().error) std::rethrow_exception(_handle.promise().error);
}

void WaitSeconds::await_suspend(Routine::Handle routine) const {
  RoutineTask& task = TaskOf(routine);
  task.scheduler->SuspendSeconds(task, seconds);
}

void NextFrame::await_suspend(Routine::Handle routine) const {
  RoutineTask& task = TaskOf(routine);
  task.scheduler->SuspendFrame(task);
}

void EndOfFrame::await_suspend(Routine::Handle routine) const {
  RoutineTask& task = TaskOf(routine);
  task.scheduler->SuspendEndOfFrame(task);
}

void WaitFor::await_suspend(Routine::Handle routine) {
  RoutineTask& task = TaskOf(routine);
  task.scheduler->SuspendPlayable(task, std::move(playable));
}

WaitUntil::WaitUntil(std::function<bool()> predicate) : predicate(std::move(predicate)) {
  // this-> is needed: the plain name means the parameter, which has already been moved from.
  if (!this->predicate) throw std::logic_error("WaitUntil needs a predicate to test");
}

void WaitUntil::await_suspend(Routine::Handle routine) {
  RoutineTask& task = TaskOf(routine);
  task.scheduler->SuspendPredicate(task, std::move(predicate));
}

}  // namespace Engine
