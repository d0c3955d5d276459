#pragma once

#include <functional>

#include "engine/scene/game_object.h"
#include "engine/scene/object_template.h"
#include "rules/powerup_type.h"

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace Engine

namespace Tundrel {

class BankrollUI;
struct HighScoreUpdatedSignal;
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

// The game screen's heads-up display: the read-outs, the menu, hint and powerup buttons, the
// dimming cover, the caption, the badge, the gift and chest buttons and the popups the screen opens. Every element
// is wired by the code that builds the screen; the presentation reaches each through these
// handles. An element that was not built (a handle that reads null) is skipped by the operations
// that would use it, so the display runs with any subset of its popups.
class UIController : public Engine::Component {
 public:
  ~UIController() override;

  // Shows the best score; bound to the high-score signal while the display lives.
  void OnHighScoreUpdated(const HighScoreUpdatedSignal& signal);
  void OnMainMenuPressed();
  void OnLevelupRewardPressed();
  void OnChestRewardPressed();
  PowerupCellUI* GetPowerupCellUI(PowerupType type) const;
  void OpenShopUI(PowerupType type);
  void ShowCover(float time);
  void HideCover(float time);
  void ShowShopIAP();
  // The item shop found too few coins: says so (showNotice), then opens the coin store.
  void NotEnoughCoins();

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
  Engine::ObjectTemplate shopIAPPopupUITemplate;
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
  // Shows a short notice over the screen (set where the display is built; none shows nothing).
  std::function<void(const std::string&)> showNotice;
  // Said before the item shop hands a player who has too few coins over to the coin store.
  static constexpr const char* kNotEnoughCoins = "Not enough coins - get more in the coin store";
  // How long the notice shows alone before the coin store opens under it.
  static constexpr float kNoticeBeforeStore = 0.6f;

 protected:
  void Awake() override;

 private:
  bool _storeOnItsWay = false;
};

}  // namespace Tundrel
