#pragma once

#include <functional>
#include <memory>
#include <thread>

#include "engine/platform/ad_panel.h"
#include "engine/platform/ads_config.h"
#include "engine/platform/ads_service.h"
#include "engine/platform/reward_listeners.h"

namespace Engine {

class SceneManager;
class SpriteLibrary;

// The advertising service of the desktop build: every advert is an AdPanel over the whole screen.
// A rewarded video's result (completed when its panel was watched to the end, skipped when it was
// closed early) travels from a worker thread through `post`, the main-thread hand-over, as a
// real network's callback would, and reaches only the listeners bound to that video (see
// RewardListeners). Interstitials keep at least the configured interval between them. Scripted
// runs drive the panels with Complete, Skip and SetReady. Main thread only; `post` must be safe
// from any thread. A result still on its way when the service is destroyed is dropped.
class DesktopAdsService final : public IAdsService {
 public:
  using Post = std::function<void(std::function<void()>)>;

  DesktopAdsService(SceneManager& scenes, SpriteLibrary& sprites, AdsConfig config, Post post);
  ~DesktopAdsService() override;
  DesktopAdsService(const DesktopAdsService&) = delete;
  DesktopAdsService& operator=(const DesktopAdsService&) = delete;

  bool IsRewardedVideoReady() const override;
  void ShowRewardedVideo() override;
  ListenerId AddRewardedVideoCompletedListener(LifeHandle owner, RewardListener listener) override;
  void RemoveRewardedVideoCompletedListener(ListenerId id) override;
  bool IsInterstitialReady() const override;
  void ShowInterstitial(int interval, std::function<void()> onClosed, const std::string& placement) override;

  // Whether adverts can be shown at all (a network with fill, or none); on by default.
  void SetReady(bool ready) { _ready = ready; }
  bool IsShowing() const;
  // The advert on screen watched to the end and closed; false when none shows.
  bool Complete();
  // The advert on screen closed at once; a rewarded video pays nothing. False when none shows.
  bool Skip();
  // A rewarded video's result has left for the main thread and not arrived yet.
  bool ResultOnItsWay() const { return *_lastArrived < _lastClosed; }
  std::size_t ListenerCount() const { return _listeners->Count(); }

 private:
  void OnVideoClosed(RewardListeners::VideoId video, bool watched);

  SceneManager& _scenes;
  SpriteLibrary& _sprites;
  AdsConfig _config;
  Post _post;
  // Shared with the results on their way, which hold it weakly and find nothing once it is gone.
  std::shared_ptr<RewardListeners> _listeners = std::make_shared<RewardListeners>();
  // The last video whose result has arrived, written by the results, held weakly like the listeners;
  // a result reported twice leaves it as it was.
  std::shared_ptr<RewardListeners::VideoId> _lastArrived = std::make_shared<RewardListeners::VideoId>(0);
  RewardListeners::VideoId _lastClosed = 0;
  RewardListeners::VideoId _lastVideo = 0;
  RewardListeners::VideoId _showingVideo = 0;
  Handle<AdPanel> _panel;
  bool _ready = true;
  double _lastInterstitialTime;
  std::thread _worker;
};

}  // namespace Engine
