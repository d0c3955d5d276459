/*
 * Holds the played root animations and moves them forward once per Advance. Add appends a root,
 * Remove only empties its slot, and DropFinished is where the list shrinks; it does nothing while
 * an advance is marked as running. A root that finishes therefore stays in the list, inactive,
 * until a later DropFinished moves it out.
 */
#include "engine/anim/tween_manager.h"

#include <algorithm>

namespace Engine {

TweenManager::~TweenManager() {
  for (const PlayablePtr& root : _roots) {
    if (root) root->MarkKilled();
  }
}

void TweenManager::Add(PlayablePtr playable) { _roots.push_back(std::move(playable)); }

void TweenManager::Remove(const Playable* playable) {
  // Cleared, not erased: an advance may be walking the list.
  for (PlayablePtr& root : _roots) {
    if (root.get() == playable) root = nullptr;
  }
}

void TweenManager::KillByTarget(const LifeHandle& target, bool complete) {
  // The count is taken first, so roots added while these are being killed are not visited.
  const std::size_t count = _roots.size();
  for (std::size_t i = 0; i < count; ++i) {
    // The copy keeps the playable alive through Kill, even if its slot is emptied or the vector
    // reallocates meanwhile.
    const PlayablePtr root = _roots[i];
    if (root && root->IsActive() && root->Target().SameTarget(target)) root->Kill(complete);
  }
}

void TweenManager::CompleteByTarget(const LifeHandle& target) { KillByTarget(target, true); }

void TweenManager::PlayAllPaused() {
  for (const PlayablePtr& root : _roots) {
    if (root && root->_state == Playable::State::Paused) root->_state = Playable::State::Playing;
  }
}

void TweenManager::KillAll() {
  const std::size_t count = _roots.size();
  for (std::size_t i = 0; i < count; ++i) {
    const PlayablePtr root = _roots[i];
    if (root) root->MarkKilled();
  }
  DropFinished();
}

std::size_t TweenManager::PlayingCount() const {
  return static_cast<std::size_t>(std::count_if(_roots.begin(), _roots.end(), [](const PlayablePtr& root) {
    return root && root->_state == Playable::State::Playing;
  }));
}

std::size_t TweenManager::ActiveCount() const {
  return static_cast<std::size_t>(std::count_if(_roots.begin(), _roots.end(), [](const PlayablePtr& root) {
    return root && root->IsActive();
  }));
}

void TweenManager::Advance(float dt) {
  DropFinished();
  _advancing = true;
  struct Done {
    TweenManager& manager;
    // A destructor clears the flag, so a callback that throws cannot leave DropFinished blocked.
    ~Done() { manager._advancing = false; }
  } done{*this};
  // Played during this advance (by a callback) waits for the next frame.
  const std::size_t count = _roots.size();
  for (std::size_t i = 0; i < count; ++i) {
    const PlayablePtr root = _roots[i];  // held: a callback may drop every other owner
    if (root && root->_state == Playable::State::Playing) {
      root->Advance(static_cast<double>(dt) * root->_timeScale);
    }
  }
}

void TweenManager::DropFinished() {
  // The _dropping test stops a destructor run by the clear below from starting a second pass.
  if (_advancing || _dropping) return;
  _dropping = true;
  std::size_t kept = 0;
  // Compacts in place, keeping order: with A, an empty slot, finished B and C, A stays at 0, B
  // goes to _finished, C moves from 3 to 1, and the list is cut to 2.
  for (std::size_t i = 0; i < _roots.size(); ++i) {
    if (!_roots[i]) continue;
    if (!_roots[i]->IsActive()) {
      _finished.push_back(std::move(_roots[i]));
    } else if (kept != i) {
      _roots[kept++] = std::move(_roots[i]);
    } else {
      ++kept;
    }
  }
  _roots.resize(kept);
  // Destroyed last: a finished tween's callbacks may own things whose destructors play tweens.
  _finished.clear();
  _dropping = false;
}

}  // namespace Engine
