#pragma once

#include <vector>

#include "engine/anim/sequence.h"
#include "widgets/base_popup_ui.h"
#include "rules/level_config.h"

namespace Engine {
class Button;
class CanvasGroup;
class Image;
}  // namespace Engine

namespace Tundrel {

class StageRewardItemUI;
class UiKit;

// The stage reward chest: shows the next unclaimed chest closed with its three amounts (coins,
// change-colour and rocket powerups), opens it laying the cells out, and on claim credits the
// rewards, moves the last claimed stage on and saves the profile before any animation, then
// flies an icon of each kind to its counter and closes. A chest is claimed at most once per
// opening, and only while it is the next chest and its stage is reached (StageRewardProgress):
// otherwise the claim is refused, nothing changes and the popup closes. Built
// by BuildStageRewardPopup; elements not built are skipped. Needs the profile and the level
// configuration in their service slots (std::logic_error otherwise).
class StageRewardPopupUI : public BasePopupUI {
 public:
  ~StageRewardPopupUI() override;

  void Show() override;
  void Hide() override;
  void OnOpenPressed();
  // True when the chest was claimed; false, changing nothing, when it was refused.
  bool OnClaimRequest();
  const LevelRewardConfig& RewardConfig() const { return _rewardConfig; }

  // The opacity groups of the coin display and of the two powerup counters inside the popup.
  Engine::Handle<Engine::CanvasGroup> _bankrollUI;
  Engine::Handle<Engine::CanvasGroup> _widgetChangeColor;
  Engine::Handle<Engine::CanvasGroup> _widgetRocket;
  Engine::Handle<Engine::Image> _imgChestOpen;
  Engine::Handle<Engine::Image> _imgChestClose;
  Engine::Handle<Engine::Button> _buttonOpen;
  Engine::Handle<Engine::Button> _buttonClaim;
  std::vector<Engine::Handle<StageRewardItemUI>> _items;
  Engine::ObjectHandle _markerIn;
  std::vector<Engine::ObjectHandle> _markerOuts;
  Engine::Handle<Engine::Image> _imgIconCoin;
  Engine::Handle<Engine::Image> _imgIconChangeColor;
  Engine::Handle<Engine::Image> _imgIconRocket;
  Engine::ObjectHandle _targetCoin;
  Engine::ObjectHandle _targetChangeColor;
  Engine::ObjectHandle _targetRocket;
  LevelRewardConfig _rewardConfig;

 private:
  void FadeGroups(float alpha, float duration);
  void Play(Engine::SequencePtr sequence);

  Engine::SequencePtr _sequence;
  bool _claimed = false;
};

// The popup under `canvas`, closed; its buttons are "buttonOpen" and "buttonClaim".
StageRewardPopupUI& BuildStageRewardPopup(Engine::GameObject& canvas, const UiKit& kit);

}  // namespace Tundrel
