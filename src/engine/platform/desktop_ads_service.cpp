#include "engine/platform/desktop_ads_service.h"

#include <algorithm>

#include "engine/scene/scene_manager.h"

namespace Engine {

DesktopAdsService::DesktopAdsService(SceneManager& scenes, SpriteLibrary& sprites, AdsConfig config, Post post)
    : _scenes(scenes), _sprites(sprites), _config(config), _post(std::move(post)),
      _lastInterstitialTime(scenes.Loop().Time()) {}

DesktopAdsService::~DesktopAdsService() {
  if (AdPanel* panel = _panel.Get()) panel->Owner().Destroy();
  if (_worker.joinable()) _worker.join();
}

bool DesktopAdsService::IsShowing() const {
  const AdPanel* panel = _panel.Get();
  return panel != nullptr && !panel->Owner().DestroyPending();
}

bool DesktopAdsService::IsRewardedVideoReady() const { return _ready && !IsShowing(); }

void DesktopAdsService::ShowRewardedVideo() {
  if (!IsRewardedVideoReady()) return;
  const RewardListeners::VideoId video = ++_lastVideo;
  _showingVideo = video;
  _listeners->BindPendingTo(video);
  AdPanel& panel = AdPanel::Open(_scenes, _sprites, AdPanel::Kind::Rewarded, _config.rewardedSeconds,
                                 [this, video](bool watched) { OnVideoClosed(video, watched); });
  _panel = GameObject::HandleOf(panel);
}

IAdsService::ListenerId DesktopAdsService::AddRewardedVideoCompletedListener(LifeHandle owner,
                                                                             RewardListener listener) {
  return _listeners->Add(std::move(owner), std::move(listener), _showingVideo);
}

void DesktopAdsService::RemoveRewardedVideoCompletedListener(ListenerId id) { _listeners->Remove(id); }

bool DesktopAdsService::IsInterstitialReady() const { return _ready && !IsShowing(); }

// The desktop has one kind of advert for every placement.
void DesktopAdsService::ShowInterstitial(int interval, std::function<void()> onClosed,
                                         [[maybe_unused]] const std::string& placement) {
  const double wait = interval >= 0 ? static_cast<double>(interval) : _config.interstitialIntervalSeconds;
  const double now = _scenes.Loop().Time();
  if (!IsInterstitialReady() || now - _lastInterstitialTime < wait) {
    // Nothing to show: a caller waiting for the close goes on at once.
    if (onClosed) onClosed();
    return;
  }
  AdPanel& panel = AdPanel::Open(_scenes, _sprites, AdPanel::Kind::Interstitial, _config.interstitialSeconds,
                                 [this, onClosed = std::move(onClosed)](bool) {
                                   _lastInterstitialTime = _scenes.Loop().Time();
                                   if (onClosed) onClosed();
                                 });
  _panel = GameObject::HandleOf(panel);
}

bool DesktopAdsService::Complete() {
  if (!IsShowing()) return false;
  _panel->Finish();
  _panel->Close();
  return true;
}

bool DesktopAdsService::Skip() {
  if (!IsShowing()) return false;
  _panel->Close();
  return true;
}

void DesktopAdsService::OnVideoClosed(RewardListeners::VideoId video, bool watched) {
  _showingVideo = 0;
  _lastClosed = video;
  auto settle = [weak = std::weak_ptr<RewardListeners>(_listeners),
                 weakArrived = std::weak_ptr<RewardListeners::VideoId>(_lastArrived), video, watched] {
    if (const auto arrived = weakArrived.lock()) *arrived = std::max(*arrived, video);
    if (const std::shared_ptr<RewardListeners> listeners = weak.lock()) listeners->Settle(video, watched);
  };
#ifdef __EMSCRIPTEN__
  // The browser build has no threads: the result goes straight into the main-thread hand-over,
  // which delivers it at the end of the frame as it would from a worker.
  _post(std::move(settle));
#else
  // One result at a time is on its way; the previous one has long been handed over.
  if (_worker.joinable()) _worker.join();
  _worker = std::thread([post = _post, settle = std::move(settle)] { post(settle); });
#endif
}

}  // namespace Engine
