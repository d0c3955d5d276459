#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/sequence.h"
#include "engine/platform/ads_service.h"
#include "engine/scene/game_object.h"

namespace Engine {
class Button;
class Image;
class Slider;
class Text;
}  // namespace Engine

namespace Tundrel {

class LevelConfig;
class UiKit;
class UserData;

// The random gift's reveal: a coin amount drawn from the level configuration, taken as it is or
// doubled by a rewarded video (every fifth video pays the configured maximum instead), with a bar
// towards that maximum. The coins reach the profile, which is saved at once, exactly once per
// opening: the first of "take" and a completed video wins, and a video result that arrives late,
// twice or after the popup closed pays nothing more. A skipped video pays nothing and leaves the
// buttons as they were. The caller's onPaid, given to Show, runs as the coins are saved, and what
// it stores reaches the disk in one write with them. Built by BuildLevelUpRewardPopup; elements
// not built are skipped.
class LevelUpRewardPopupUI : public Engine::Component {
 public:
  static constexpr int kVideosPerMaximum = 5;

  ~LevelUpRewardPopupUI() override;

  void Show(std::function<void()> onPaid = nullptr);
  void OnReceiveReward();
  void OnReceiveX2Reward();
  void OnRewardedAdsCompleted(const std::string& network, const std::string& name, double value);
  void Hide();
  bool IsShown() const { return Owner().ActiveSelf(); }
  int RandomCoin() const { return _randomCoin; }

  Engine::Handle<Engine::Image> _imgCover;
  Engine::ObjectHandle _transformPanel;
  // The level configuration in its service slot when not set.
  std::shared_ptr<const LevelConfig> _levelConfig;
  Engine::Handle<Engine::Slider> _sliderProgress;
  std::vector<Engine::Handle<Engine::Text>> _textMaxCoins;
  std::vector<Engine::Handle<Engine::Text>> _textTopCoins;
  std::vector<Engine::Handle<Engine::Text>> _textCoins;
  std::vector<Engine::Handle<Engine::Text>> _textX2Coins;
  Engine::Handle<Engine::Button> _buttonX1;
  Engine::Handle<Engine::Button> _buttonX2;
  Engine::Handle<Engine::Image> _imageCoin;
  Engine::Handle<Engine::Image> _imageCoinX2;
  Engine::ObjectHandle _imageTargetCoin;
  int _randomCoin = 0;

 private:
  const LevelConfig& Config() const;
  void SetButtons(bool interactable);
  void StopListening();
  // Saves the profile that was just paid into, together with what onPaid stores.
  void SavePayment(const UserData& profile);
  // The coins fly from `source` to the target; then the display is told and the popup closes.
  void FlyCoins(const Engine::Handle<Engine::Image>& picture, float scale);

  Engine::SequencePtr _sequence;
  std::vector<Engine::IAdsService::ListenerId> _adsListeners;
  // Set once the coins of this opening have been paid.
  bool _paid = false;
  std::function<void()> _onPaid;
};

// The popup under `canvas`, closed; its buttons are "buttonX1" (take) and "buttonX2" (video).
LevelUpRewardPopupUI& BuildLevelUpRewardPopup(Engine::GameObject& canvas, const UiKit& kit);

}  // namespace Tundrel
