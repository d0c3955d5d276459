/*
 * Plays queued sequences in order, with one routine per active queue. Enqueue adds to a queue or
 * starts its routine; ExecuteAction plays from the front and, once the queue is empty, moves its
 * map node to the pool for reuse. A key in _sequences therefore means that a routine is serving
 * it.
 */
#include "core/animation_controller.h"

#include <algorithm>
#include <stdexcept>

#include "core/runner.h"

namespace GameCore {

void AnimationController::Enqueue(Engine::SequencePtr seq, int dataVersion) {
  if (!seq) throw std::logic_error("Sequence can not be null; build it before enqueueing it");
  const int key = _async ? dataVersion : 0;
  if (const auto found = _sequences.find(key); found != _sequences.end()) {
    found->second.push_back(std::move(seq));  // the routine playing this queue will reach it
    return;
  }
  PooledQueue queue = GetSequences();
  queue.key() = key;
  queue.mapped().push_back(std::move(seq));
  // The queue must be in the map before the routine starts, since the routine looks it up by key
  // and ends at once if it is absent.
  _sequences.insert(std::move(queue));
  Runner::StartRoutine(ExecuteAction(key), _lifetime.Handle());
}

AnimationController::PooledQueue AnimationController::GetSequences() {
  if (!_sequencesPool.empty()) {
    PooledQueue queue = std::move(_sequencesPool.back());
    _sequencesPool.pop_back();
    return queue;
  }
  QueueMap fresh;
  fresh.try_emplace(0);
  return fresh.extract(fresh.begin());
}

Engine::Routine AnimationController::ExecuteAction(int version) {
  while (true) {
    // The queue is looked up again after each wait, so no reference to it is held while the
    // routine is suspended.
    const auto found = _sequences.find(version);
    if (found == _sequences.end()) co_return;
    SequenceQueue& queue = found->second;
    if (queue.empty()) {
      _sequencesPool.push_back(_sequences.extract(found));
      co_return;
    }
    Engine::SequencePtr seq = std::move(queue.front());
    queue.pop_front();
    seq->SetTimeScale(_timeScale);
    _currentSequences.push_back(seq);
    seq->Play();
    co_await Engine::WaitFor(seq);
    // The entry may already be gone, because CompleteAll clears the whole list.
    if (const auto current = std::find(_currentSequences.begin(), _currentSequences.end(), seq);
        current != _currentSequences.end()) {
      _currentSequences.erase(current);
    }
  }
}

void AnimationController::CompleteAll() {
  // Completing fires callbacks, which may enqueue more or even close the screen that owns us.
  const Engine::LifeHandle alive = _lifetime.Handle();
  for (std::size_t i = 0; i < _currentSequences.size(); ++i) {
    // The index and the copied pointer stay usable if a callback enqueues a sequence that starts
    // at once and makes the vector grow.
    const Engine::SequencePtr seq = _currentSequences[i];
    if (seq) seq->Complete();
    if (!alive.Alive()) return;
  }
  _currentSequences.clear();
  for (auto& [key, queue] : _sequences) {
    while (!queue.empty()) {
      const Engine::SequencePtr seq = std::move(queue.front());
      queue.pop_front();
      seq->Complete();
      if (!alive.Alive()) return;
    }
  }
}

bool AnimationController::IsPlayingAndNotUndoing() const {
  // The map is sorted, so the last key is the highest: keys -1 and 3 give true, -1 alone gives
  // false.
  return !_sequences.empty() && _sequences.rbegin()->first > 0;
}

}  // namespace GameCore
