#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/lifetime.h"

namespace Engine {

// Rewarded videos and interstitial adverts, as the game asks for them. A rewarded video is shown
// on request and reports its outcome later, on the main thread: completed (watched to the end),
// skipped or failed. Completion listeners are bound to the video they were added for: a listener
// added while no video runs belongs to the next ShowRewardedVideo; when that video is skipped or
// fails its listeners are removed unpaid, so a later video can never pay them. A listener whose
// owner is gone is dropped without being called. Main thread only, except where said.
class IAdsService {
 public:
  using ListenerId = std::uint64_t;
  // The network, the reward's name and its value; the game ignores all three.
  using RewardListener = std::function<void(const std::string& network, const std::string& name, double value)>;

  virtual ~IAdsService() = default;

  virtual bool IsRewardedVideoReady() const = 0;
  // Shows a rewarded video; does nothing when none is ready or one is already showing.
  virtual void ShowRewardedVideo() = 0;
  // Adds a completion listener for the next (or the showing) video; `owner` ends it early.
  virtual ListenerId AddRewardedVideoCompletedListener(LifeHandle owner, RewardListener listener) = 0;
  // Removing an id that is gone already is harmless.
  virtual void RemoveRewardedVideoCompletedListener(ListenerId id) = 0;

  virtual bool IsInterstitialReady() const = 0;
  // `interval` -1 keeps the service's own interval between interstitials; `onClosed` may be empty.
  virtual void ShowInterstitial(int interval, std::function<void()> onClosed, const std::string& placement) = 0;
};

}  // namespace Engine
