/*
 * Keeps listeners in one flat list where each entry carries a video number, 0 while it waits. Add
 * appends, BindPendingTo overwrites the zeros, and Settle moves one video's entries into a local
 * list before calling them. Both Settle and Count test whether owners still live.
 */
#include "engine/platform/reward_listeners.h"

#include <algorithm>

namespace Engine {

namespace {
constexpr const char* kNetwork = "desktop";
constexpr const char* kRewardName = "reward";
constexpr double kRewardValue = 1.0;
}  // namespace

RewardListeners::ListenerId RewardListeners::Add(LifeHandle owner, IAdsService::RewardListener listener,
                                                 VideoId video) {
  _entries.push_back({++_lastId, video, std::move(owner), std::move(listener)});
  return _lastId;
}

void RewardListeners::Remove(ListenerId id) {
  std::erase_if(_entries, [id](const Entry& entry) { return entry.id == id; });
}

void RewardListeners::BindPendingTo(VideoId video) {
  for (Entry& entry : _entries) {
    if (entry.video == 0) entry.video = video;
  }
}

void RewardListeners::Settle(VideoId video, bool completed) {
  if (video == 0) return;
  // Taken out before any call, so a listener that adds or removes listeners changes only the rest.
  std::vector<Entry> settled;
  for (Entry& entry : _entries) {
    if (entry.video == video) settled.push_back(std::move(entry));
  }
  // Moving an entry leaves its plain video number unchanged, so the emptied ones are still found
  // here.
  std::erase_if(_entries, [video](const Entry& entry) { return entry.video == video; });
  std::erase_if(_entries, [](const Entry& entry) { return !entry.owner.Alive(); });
  if (!completed) return;
  for (const Entry& entry : settled) {
    // Tested just before each call, since an earlier listener in this loop may have ended this
    // owner's life.
    if (entry.owner.Alive() && entry.fn) entry.fn(kNetwork, kRewardName, kRewardValue);
  }
}

std::size_t RewardListeners::Count() const {
  return static_cast<std::size_t>(
      std::count_if(_entries.begin(), _entries.end(), [](const Entry& entry) { return entry.owner.Alive(); }));
}

}  // namespace Engine
