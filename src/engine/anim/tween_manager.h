#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/anim/playable.h"
#include "engine/base/lifetime.h"

namespace Engine {

// The root tweens and sequences that have been played and have not finished, owned by the frame
// loop, which advances every playing one once per frame in its tween phase. A playable played
// during that phase first moves in the next frame. Finished ones are dropped at the next advance
// (their waiters see them finished at once). Only roots are found by target: a tween nested in a
// sequence goes with its sequence. Main thread only.
class TweenManager {
 public:
  TweenManager() = default;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;
  ~TweenManager();

  // Kills every root played with that target (a tween's target, a sequence's SetTarget); with
  // complete, completes each instead. An empty handle matches nothing.
  void KillByTarget(const LifeHandle& target, bool complete = false);
  void CompleteByTarget(const LifeHandle& target);
  // Resumes every paused root.
  void PlayAllPaused();
  // Kills everything; nothing fires.
  void KillAll();

  // Roots that are playing (not paused).
  std::size_t PlayingCount() const;
  // Roots played and not yet finished, paused ones included.
  std::size_t ActiveCount() const;

  void Advance(float dt);

 private:
  friend class Playable;
  friend class Sequence;  // takes back a played tween it nests
  void Add(PlayablePtr playable);
  void Remove(const Playable* playable);
  void DropFinished();

  std::vector<PlayablePtr> _roots;
  std::vector<PlayablePtr> _finished;  // kept aside while dropping, so destructors run after
  bool _advancing = false;
  bool _dropping = false;
};

}  // namespace Engine
