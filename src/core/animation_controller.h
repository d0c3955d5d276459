#pragma once

#include <deque>
#include <map>
#include <vector>

#include "engine/anim/routine.h"
#include "engine/anim/sequence.h"
#include "engine/base/lifetime.h"

namespace GameCore {

// The game screen's animation queue: plays the sequences built for consecutive game events one
// after another, each starting once the previous one has completed or been killed, so their effects
// never overlap. With Async, every data version gets its own queue and queues play side by side.
// The routine that plays a queue is bound to the controller's lifetime: once the controller is
// destroyed (the screen closed) it never resumes. Main thread only. Enqueueing a null sequence
// throws std::logic_error.
class AnimationController {
 public:
  using SequenceQueue = std::deque<Engine::SequencePtr>;
  using QueueMap = std::map<int, SequenceQueue>;
  // An empty queue ready to be stored under a key (a map entry of its own, so reusing it from the
  // pool allocates nothing).
  using PooledQueue = QueueMap::node_type;

  AnimationController() = default;
  AnimationController(const AnimationController&) = delete;
  AnimationController& operator=(const AnimationController&) = delete;

  bool Async() const { return _async; }
  void SetAsync(bool async) { _async = async; }

  // Queues the sequence; when no queue of that key is playing, starts one, and the sequence begins
  // playing before this returns.
  void Enqueue(Engine::SequencePtr seq, int dataVersion);
  // An empty queue: one from the pool if there is one, else a new one.
  PooledQueue GetSequences();
  // Plays the queue of version until it runs dry, then returns the queue to the pool.
  Engine::Routine ExecuteAction(int version);
  // Completes the playing sequences, then every waiting one in queue order.
  void CompleteAll();

  // A queue is playing or waiting.
  bool IsPlaying() const { return !_sequences.empty(); }
  bool IsPlayingAndNotUndoing() const;
  // The time scale given to each sequence as it starts; one already playing keeps its own.
  void SetTimeScale(float timeScale) { _timeScale = timeScale; }
  float TimeScale() const { return _timeScale; }

 private:
  QueueMap _sequences;
  std::vector<PooledQueue> _sequencesPool;
  std::vector<Engine::SequencePtr> _currentSequences;
  float _timeScale = 1.0f;
  bool _async = false;
  Engine::Lifetime _lifetime;
};

}  // namespace GameCore
