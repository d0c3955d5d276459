#include "game_screen/ui_controller.h"

#include <string>

#include "core/locator.h"
#include "core/signals.h"
#include "engine/anim/frame_loop.h"
#include "engine/anim/sequence.h"
#include "engine/anim/tween.h"
#include "engine/anim/tween_manager.h"
#include "engine/base/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/number_format.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "game_screen/game_hud_builder.h"
#include "widgets/base_popup_ui.h"
#include "menus/level_up_choose_reward_popup_ui.h"
#include "menus/level_up_reward_popup_ui.h"
#include "menus/setting_popup_ui.h"
#include "menus/shop_popup_ui.h"
#include "menus/stage_reward_popup_ui.h"
#include "profile/user_data.h"

namespace Tundrel {

namespace {

constexpr float kHudCoverOpacity = 0.5f;
constexpr float kShopCoverTime = 0.5f;

Engine::TweenManager& Tweens() { return Engine::FrameLoop::Main().Tweens(); }

// Stops what a gift or chest button was doing (flying in, bobbing) and takes it off the screen.
void StopAndHide(const Engine::Handle<Engine::Button>& button) {
  if (Engine::Button* target = button.Get()) {
    // Killed before hiding, so that no tween goes on moving a button that is off the screen.
    Tweens().KillByTarget(target->Life());
    target->Owner().SetActive(false);
  }
}

}  // namespace

UIController::~UIController() {
  // Bind rebuilds the object and method pair registered in Awake, which is how the entry to remove
  // is named. Without this the hub would call into a destroyed display.
  GameCore::SignalHub::Unbind(GameCore::Bind(this, &UIController::OnHighScoreUpdated));
}

void UIController::Awake() {
  GameCore::SignalHub::Bind(GameCore::Bind(this, &UIController::OnHighScoreUpdated));
}

void UIController::OnHighScoreUpdated(const HighScoreUpdatedSignal&) {
  const auto& profile = GameCore::Locator<UserData>::Instance();
  if (Engine::Text* text = textHighScore.Get())
    text->SetText(Engine::FormatN0(profile ? profile->highscore : 0));
}

void UIController::OnMainMenuPressed() {
  if (SettingPopupUI* settings = settingPopupUI.Get()) settings->Show();
  // Tells the main menu's listener that the in-game menu opened, the moment for an interstitial
  // advert. Nothing in the game is paused by it (the popup's cover only holds the touches while it
  // shows), so there is no resume to pair with it when the popup closes.
  GameCore::SignalHub::Fire(PauseGameSignal());
}

void UIController::OnLevelupRewardPressed() {
  // Done before the popup is looked up, so the button goes away even when no popup can open, and
  // cannot be pressed a second time.
  StopAndHide(buttonRandomGift);
  LevelUpChooseRewardPopupUI* choose = levelUpChooseRewardPopupUI.Get();
  if (choose == nullptr) {
    Engine::Log::Warning(
        "The level-up reward popup is not built; the gift button should not have been shown");
    return;
  }
  const Engine::Handle<UIController> self = Engine::GameObject::HandleOf(*this);
  // The reveal popup and onRandomGiftPaid are read when the choice calls back, not at the press,
  // so what is wired by then is used. If the display or the reveal is gone, nothing opens.
  choose->Show([self] {
    const UIController* hud = self.Get();
    if (LevelUpRewardPopupUI* reward = hud != nullptr ? hud->levelUpRewardPopupUI.Get() : nullptr)
      reward->Show(hud->onRandomGiftPaid);
  });
}

void UIController::OnChestRewardPressed() {
  StopAndHide(buttonStageReward);
  StageRewardPopupUI* chest = stageRewardPopupUI.Get();
  if (chest == nullptr) {
    Engine::Log::Warning(
        "The stage reward popup is not built; the chest button should not have been shown");
    return;
  }
  chest->Show();
}

// Returns nullptr for None and also for a cell that was not built, so callers must check the
// result.
PowerupCellUI* UIController::GetPowerupCellUI(PowerupType type) const {
  switch (type) {
    case PowerupType::ChangeColor:
      return powerupChangeColor.Get();
    case PowerupType::Shuffle:
      return powerupShuffle.Get();
    case PowerupType::Rocket:
      return powerupRocket.Get();
    case PowerupType::Bomb:
      return powerupBomb.Get();
    case PowerupType::None:
      break;
  }
  return nullptr;
}

void UIController::OpenShopUI(PowerupType type) {
  ShopPopupUI* shop = shopPopupUI.Get();
  if (shop == nullptr) {
    Engine::Log::Warning("The item shop is not built; there is no shop for " +
                         std::string(PowerupTypeName(type)));
    return;
  }
  ShowCover(kShopCoverTime);
  const Engine::Handle<UIController> self = Engine::GameObject::HandleOf(*this);
  shop->Show(
      type,
      [self] {
        if (UIController* hud = self.Get()) hud->HideCover(kShopCoverTime);
      },
      [self] {
        if (UIController* hud = self.Get()) hud->NotEnoughCoins();
      });
}

void UIController::NotEnoughCoins() {
  // A second tap while the store is on its way changes nothing.
  if (_storeOnItsWay) return;
  _storeOnItsWay = true;
  if (showNotice) showNotice(Engine::Tr(kNotEnoughCoins));
  const Engine::Handle<UIController> self = Engine::GameObject::HandleOf(*this);
  Engine::Sequence::Make()
      ->AppendInterval(kNoticeBeforeStore)
      ->AppendCallback([self] {
        UIController* hud = self.Get();
        if (hud == nullptr) return;
        hud->_storeOnItsWay = false;
        hud->ShowShopIAP();
      })
      ->SetTarget(Life())
      ->Play();
}

void UIController::ShowCover(float time) {
  Engine::Image* cover = imgCover.Get();
  if (cover == nullptr) return;
  // A hide still fading would otherwise take the cover away again when it ends.
  Tweens().KillByTarget(cover->Life());
  // Touches are held from the first frame of the fade, not only once the cover is dark.
  cover->SetCatchesTouches(true);
  cover->Owner().SetActive(true);
  // Each show starts again from transparent, even if a killed fade had left the cover half dark.
  cover->SetColor(Engine::Color::Clear());
  Engine::DoFade(*cover, kHudCoverOpacity, time);
}

void UIController::HideCover(float time) {
  Engine::Image* cover = imgCover.Get();
  if (cover == nullptr) return;
  // A fade still running owes its ending (a disarm's unselects the armed button and lowers the
  // board): it ends now, and the cover fades on from where it was, so nothing owed is lost.
  const float from = cover->Opacity();
  const bool shown = cover->Owner().ActiveSelf();
  Tweens().CompleteByTarget(cover->Life());
  cover->Owner().SetActive(shown);
  cover->SetOpacity(from);
  const Engine::Handle<Engine::Image> handle = imgCover;
  Engine::DoFade(*cover, 0.0f, time)->OnComplete([handle] {
    if (Engine::Image* target = handle.Get()) {
      target->Owner().SetActive(false);
      target->SetCatchesTouches(false);
    }
  });
}

void UIController::ShowShopIAP() {
  if (!shopIAPPopupUITemplate) {
    Engine::Log::Warning("The coin store is not built; no coin store opens");
    return;
  }
  // Every call makes a new store from the template; none is kept for reuse.
  Engine::GameObject& popup = Owner().Instantiate(shopIAPPopupUITemplate);
  // The store can open from another popup, so it draws above all of them.
  Engine::Canvas* layer = popup.GetComponent<Engine::Canvas>();
  // The template may already carry a canvas, which is then reused instead of adding a second one.
  if (layer == nullptr) layer = &popup.AddComponent<Engine::Canvas>();
  layer->SetOverrideSorting(true);
  layer->SetSortingOrder(kStoreSortingOrder);
  // The popup component may sit on a child of the template's root, so the children are searched
  // too. The layer is set up first, so the store is already sorted when it shows.
  if (BasePopupUI* store = popup.GetComponentInChildren<BasePopupUI>()) {
    store->Show();
  } else {
    Engine::Log::Error("The coin store template " + shopIAPPopupUITemplate.name +
                       " makes no popup; give it a BasePopupUI");
  }
}

}  // namespace Tundrel
