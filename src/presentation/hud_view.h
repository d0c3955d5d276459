#pragma once

#include <functional>

#include "engine/scene/game_object.h"
#include "profile/powerup_type.h"

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace Engine

namespace Tundrel {

class BankrollUI;
class ChangeTileColorUI;
class LevelUpChooseRewardPopupUI;
class LevelUpRewardPopupUI;
class LosePopupUI;
class PowerupCellUI;
class PowerupDescriptionUI;
class SettingPopupUI;
class ShopPopupUI;
class StageRewardPopupUI;
class TutorialTipPopupUI;
class UnlockItemPopupUI;

// The game screen's heads-up display as the board's event handlers see it: the read-outs, the
// buttons, the dimming cover, the caption, the badge and the popups they animate or open. The game
// screen's HUD implements it and wires every handle when it builds the screen, so the handlers
// never depend on the screen that holds them. A handle that reads null is an element that was not
// built; the handlers skip it.
class HudView : public Engine::Component {
 public:
  virtual PowerupCellUI* GetPowerupCellUI(PowerupType type) const = 0;
  virtual void OpenShopUI(PowerupType type) = 0;
  virtual void ShowCover(float time) = 0;
  virtual void HideCover(float time) = 0;

  Engine::Handle<Engine::Text> textScore;
  Engine::Handle<Engine::Text> textScoreUnder;
  Engine::Handle<Engine::Text> textHighScore;
  Engine::Handle<Engine::Text> textStage;
  Engine::Handle<Engine::Text> textTarget;
  Engine::Handle<Engine::Text> textScoreDesc;
  Engine::Handle<Engine::Text> textIntroStage;
  Engine::Handle<Engine::Text> textIntroTarget;
  Engine::Handle<Engine::Text> textBonusScore;
  Engine::Handle<Engine::Text> textBonusRemainingTile;
  Engine::Handle<PowerupCellUI> powerupChangeColor;
  Engine::Handle<PowerupCellUI> powerupShuffle;
  Engine::Handle<PowerupCellUI> powerupRocket;
  Engine::Handle<PowerupCellUI> powerupBomb;
  Engine::Handle<ShopPopupUI> shopPopupUI;
  Engine::Handle<LosePopupUI> losePopupUI;
  Engine::Handle<BankrollUI> bankrollUI;
  Engine::Handle<SettingPopupUI> settingPopupUI;
  Engine::Handle<UnlockItemPopupUI> unlockItemPopupUI;
  Engine::Handle<TutorialTipPopupUI> tutorialTipPopupUI;
  Engine::Handle<LevelUpChooseRewardPopupUI> levelUpChooseRewardPopupUI;
  Engine::Handle<LevelUpRewardPopupUI> levelUpRewardPopupUI;
  Engine::Handle<StageRewardPopupUI> stageRewardPopupUI;
  Engine::Handle<Engine::Image> imgCover;
  Engine::Handle<Engine::CanvasGroup> rootCombo;
  // The caption inside rootCombo: our captions are words drawn in the game's font.
  Engine::Handle<Engine::Text> imgCombo;
  Engine::Handle<Engine::Image> imgHand;
  Engine::Handle<Engine::Image> imgStageClear;
  Engine::ObjectHandle stageClearPoint;
  Engine::Handle<Engine::Button> buttonRandomGift;
  Engine::Handle<Engine::Button> buttonStageReward;
  Engine::Handle<Engine::Button> buttonHint;
  Engine::Handle<Engine::Button> buttonMenu;
  Engine::ObjectHandle giftMarkerIn;
  Engine::ObjectHandle giftMarkerOut;
  Engine::Handle<ChangeTileColorUI> changeTileColorUI;
  Engine::Handle<PowerupDescriptionUI> powerupDescriptionUI;
  // Runs when the random gift's coins are paid, in the same write (the game screen records that
  // the gift is no longer owed).
  std::function<void()> onRandomGiftPaid;
};

}  // namespace Tundrel
