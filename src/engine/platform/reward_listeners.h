#pragma once

#include <cstdint>
#include <vector>

#include "engine/platform/ads_service.h"

namespace Engine {

// The completion listeners of rewarded videos, each bound to one video: a listener added while no
// video shows waits for the next one (BindPendingTo), one added while a video shows belongs to
// it. A video's result reaches only its own listeners and removes them, paid when the video was
// completed and unpaid otherwise, so a later video can never pay them; a result for a video that
// was already settled finds nobody. A listener whose owner is gone is dropped without a call.
class RewardListeners {
 public:
  using ListenerId = IAdsService::ListenerId;
  using VideoId = std::uint64_t;

  // `video` 0 means the next video to show.
  ListenerId Add(LifeHandle owner, IAdsService::RewardListener listener, VideoId video);
  void Remove(ListenerId id);
  // Gives the listeners waiting for the next video to this one.
  void BindPendingTo(VideoId video);
  // Settles a video: its listeners are removed, and called first when `completed`.
  void Settle(VideoId video, bool completed);
  // Living listeners, bound to a video or waiting (for tests and diagnostics).
  std::size_t Count() const;

 private:
  struct Entry {
    ListenerId id = 0;
    VideoId video = 0;
    LifeHandle owner;
    IAdsService::RewardListener fn;
  };

  std::vector<Entry> _entries;
  ListenerId _lastId = 0;
};

}  // namespace Engine
