#pragma once

#include "engine/base/translation.h"
#include "engine/scene/object_template.h"
#include "presentation/hud_view.h"

namespace Tundrel {

struct HighScoreUpdatedSignal;

// The game screen's heads-up display: the read-outs, the menu, hint and powerup buttons, the
// dimming cover, the caption, the badge, the gift and chest buttons and the popups the screen opens. Every element
// is wired by the code that builds the screen; the presentation reaches each through the handles
// of its HudView. An element that was not built (a handle that reads null) is skipped by the operations
// that would use it, so the display runs with any subset of its popups.
class UIController : public HudView {
 public:
  ~UIController() override;

  // Shows the best score; bound to the high-score signal while the display lives.
  void OnHighScoreUpdated(const HighScoreUpdatedSignal& signal);
  void OnMainMenuPressed();
  void OnLevelupRewardPressed();
  void OnChestRewardPressed();
  PowerupCellUI* GetPowerupCellUI(PowerupType type) const override;
  void OpenShopUI(PowerupType type) override;
  void ShowCover(float time) override;
  void HideCover(float time) override;
  void ShowShopIAP();
  // The item shop found too few coins: says so (showNotice), then opens the coin store.
  void NotEnoughCoins();

  Engine::ObjectTemplate shopIAPPopupUITemplate;
  // Shows a short notice over the screen (set where the display is built; none shows nothing).
  std::function<void(const std::string&)> showNotice;
  // Said before the item shop hands a player who has too few coins over to the coin store.
  static constexpr const char* kNotEnoughCoins = Engine::TrNoop("Not enough coins - get more in the coin store");
  // How long the notice shows alone before the coin store opens under it.
  static constexpr float kNoticeBeforeStore = 0.6f;

 protected:
  void Awake() override;

 private:
  bool _storeOnItsWay = false;
};

}  // namespace Tundrel
