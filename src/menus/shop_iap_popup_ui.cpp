/*
 * Runs the coin store while it is open. Show wires the product rows to the input cover, fills them
 * from the store service and starts the countdowns that are due. A press on the video button
 * registers a listener and shows the ad; its completion credits and saves the coins first, then
 * plays the coin flight, whose closing callback tells the displays and decides the button's state
 * again. BindRows has to run before the waits are read, since it fetches the profile they are
 * computed from. Deferred callbacks reach the popup through a handle, so they skip it once it is
 * gone.
 */
#include "menus/shop_iap_popup_ui.h"

#include <algorithm>

#include "core/game_signals.h"
#include "core/locator.h"
#include "core/runner.h"
#include "core/signal_hub.h"
#include "engine/anim/frame_loop.h"
#include "engine/anim/tween.h"
#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/base/saturating.h"
#include "engine/base/stored_time.h"
#include "engine/base/translation.h"
#include "engine/platform/store_service.h"
#include "engine/scene/object_tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "widgets/coin_flight.h"
#include "widgets/menu_widgets.h"
#include "profile/user_data.h"
#include "rules/game_utils.h"

namespace Tundrel {

namespace {

constexpr float kPopupTimeMove = 1.0f;
constexpr double kPopupInterval = 0.1;
// Seconds added after the flight before the displays hear of the new balance.
constexpr double kPopupLandingWait = 1.0;

std::int64_t Now() { return Engine::Clock::Device().UnixSeconds(); }

const std::shared_ptr<Engine::IAdsService>& Ads() { return GameCore::Locator<Engine::IAdsService>::Instance(); }

}  // namespace

ShopIAPPopupUI::ShopIAPPopupUI(CoinStoreConfig config)
    : _saleTime(config.saleTime), _watchAdsCooldown(config.watchAdsCooldown), _watchAdsCoins(config.watchAdsCoins) {}

// The ads service can outlive the popup, so the registration is withdrawn by its id, where 0 means
// none. The service is looked up again because it may be absent by now.
ShopIAPPopupUI::~ShopIAPPopupUI() {
  StopCountDowns();
  if (_shower) _shower->Kill();
  if (_adsListener != 0 && Ads()) Ads()->RemoveRewardedVideoCompletedListener(_adsListener);
}

// Without a profile, and so before BindRows has run, the answer is 0, which Show reads as no sale.
std::int64_t ShopIAPPopupUI::RemainSaleTime() const {
  if (!_userData) return 0;
  return Engine::StoredTime::OfferLeft(_userData->firstLaunchTime, Now(), _saleTime);
}

std::int64_t ShopIAPPopupUI::RemainWatchAdsCountDownTime() const {
  if (!_userData) return 0;
  return Engine::StoredTime::SecondsLeft(_userData->lastWatchAdsShop, Now(), _watchAdsCooldown);
}

// The flag makes a repeated Show keep the profile and callbacks of the first. The callbacks
// capture the cover's handle and not the popup, so a purchase ending after the popup is gone finds
// no cover and skips it.
void ShopIAPPopupUI::BindRows() {
  if (_rowsBound) return;
  _rowsBound = true;
  _userData = GameCore::Locator<UserData>::Instance();
  const Engine::ObjectHandle cover = _cover;
  for (const auto& row : _itemUIs) {
    ShopIAPItemUI* item = row.Get();
    if (item == nullptr) continue;
    item->OnBuyStart = [cover] {
      if (Engine::GameObject* object = cover.Get()) object->SetActive(true);
    };
    item->OnBuyComplete = [cover] {
      Engine::Log::Line("OnBuyComplete");
      if (Engine::GameObject* object = cover.Get()) object->SetActive(false);
      // Outside the cover check, because it acts on the main loop's shared tweens and not on this
      // popup alone.
      Engine::FrameLoop::Main().Tweens().PlayAllPaused();
    };
  }
}

void ShopIAPPopupUI::Show() {
  BindRows();
  BasePopupUI::Show();
  // Read once, so that rows, banner and countdown agree even if the sale runs out during this
  // call.
  const bool hasSale = RemainSaleTime() > 0;
  const auto& store = GameCore::Locator<Engine::IStoreService>::Instance();
  static const std::vector<Engine::ProductInfo> kNoProducts;
  for (const auto& row : _itemUIs) {
    if (ShopIAPItemUI* item = row.Get()) item->Setup(store ? store->Products() : kNoProducts, hasSale);
  }
  if (Engine::GameObject* group = _saleGroup.Get()) group->SetActive(hasSale);
  if (hasSale) _saleCountDown = GameCore::Runner::StartRoutine(CountDownSaleTime(), Owner().Life());
  CheckWatchAdsCountDown();
}

// Each countdown reads the clock every second, so it ends exactly when the clock says, and counts
// the seconds it has shown as well, so a clock behind the stored time (which reads as a whole wait
// each time) cannot keep it going longer than one wait.
Engine::Routine ShopIAPPopupUI::CountDownSaleTime() {
  // The smaller value wins. After showing 10, a clock that jumped ahead and says 7 gives 7; a
  // clock set back that says 60 gives 9.
  for (std::int64_t remaining = RemainSaleTime(); remaining > 0;
       remaining = std::min(remaining - 1, RemainSaleTime())) {
    MenuWidgets::WriteAll(_textCountdowns, GameUtils::TimeToString(remaining));
    co_await Engine::WaitSeconds(1.0);
  }
  // An empty handle makes CountingDownSale false and keeps StopCountDowns from stopping a finished
  // routine.
  _saleCountDown = {};
}

// The flag is needed when the clock is behind the stored time: the remaining time then still reads
// as a full wait although one was counted down here.
bool ShopIAPPopupUI::WatchAdsWaitOver() const { return _watchAdsWaited || RemainWatchAdsCountDownTime() <= 0; }

// Called on opening, at the end of the countdown and after a reward. When the wait is over but no
// video is ready, the button shows WATCH and stays disabled.
void ShopIAPPopupUI::CheckWatchAdsCountDown() {
  Engine::Button* button = _buttonWatchAds.Get();
  if (WatchAdsWaitOver()) {
    if (button != nullptr) button->SetInteractable(Ads() && Ads()->IsRewardedVideoReady());
    MenuWidgets::WriteAll(_textWatchAdsCountDowns, Engine::Tr("WATCH"));
    return;
  }
  if (button != nullptr) button->SetInteractable(false);
  // The check keeps a second call from starting another routine that writes to the same texts.
  if (!_watchAdsCountDown) _watchAdsCountDown = GameCore::Runner::StartRoutine(CountDownWatchAds(), Owner().Life());
}

Engine::Routine ShopIAPPopupUI::CountDownWatchAds() {
  for (std::int64_t remaining = RemainWatchAdsCountDownTime(); remaining > 0;
       remaining = std::min(remaining - 1, RemainWatchAdsCountDownTime())) {
    MenuWidgets::WriteAll(_textWatchAdsCountDowns, GameUtils::TimeToString(remaining));
    co_await Engine::WaitSeconds(1.0);
  }
  _watchAdsCountDown = {};
  // Set before the check below; otherwise a clock behind the stored time would still read as a
  // full wait and start the countdown over again.
  _watchAdsWaited = true;
  CheckWatchAdsCountDown();
}

// The conditions are tested again at the press, since they may have changed after the button was
// enabled.
void ShopIAPPopupUI::OnWatchAdsForFreeCoin() {
  const auto& ads = Ads();
  if (!ads || !ads->IsRewardedVideoReady() || !WatchAdsWaitOver()) return;
  if (Engine::Button* button = _buttonWatchAds.Get()) button->SetInteractable(false);
  const Engine::Handle<ShopIAPPopupUI> self = Engine::GameObject::HandleOf(*this);
  // Drops the listener of an earlier video that never completed; with two registered, one video
  // would be credited twice.
  if (_adsListener != 0) ads->RemoveRewardedVideoCompletedListener(_adsListener);
  _adsListener = ads->AddRewardedVideoCompletedListener(
      Owner().Life(), [self](const std::string& network, const std::string& name, double value) {
        if (ShopIAPPopupUI* popup = self.Get()) popup->OnRewardedAdsCompleted(network, name, value);
      });
  ads->ShowRewardedVideo();
}

void ShopIAPPopupUI::OnRewardedAdsCompleted(const std::string&, const std::string&, double) {
  if (Ads()) Ads()->RemoveRewardedVideoCompletedListener(_adsListener);
  _adsListener = 0;
  // A new wait begins, so the mark left by the previous one no longer holds.
  _watchAdsWaited = false;
  if (_userData) {
    _userData->coin = Engine::SaturatingAdd(_userData->coin, _watchAdsCoins);
    _userData->lastWatchAdsShop =
        Engine::StoredTime::StampAfterWait(_userData->lastWatchAdsShop, Now(), _watchAdsCooldown);
    _userData->Save();
  }
  const Engine::Image* start = startCoin.Get();
  const Engine::GameObject* target = targetCoin.Get();
  const Engine::Vector3 from = start != nullptr ? start->Owner().Position() : Engine::Vector3();
  // The flight is given as an offset: from (100, 200) to a target at (400, 900) it is (300, 700).
  // Without a target it stays zero.
  const Engine::Vector3 moveBy = target != nullptr ? target->Position() - from : Engine::Vector3();
  const Engine::Handle<ShopIAPPopupUI> self = Engine::GameObject::HandleOf(*this);
  if (_shower) _shower->Kill();
  _shower = Engine::Sequence::Make();
  CoinFlight::Shower(_shower, 0.0, kPopupInterval, Owner().Handle(), startCoin, from, moveBy, kPopupTimeMove);
  _shower->AppendInterval(kPopupLandingWait);
  _shower->AppendCallback([self] {
    // Fired even if the popup is gone, because the displays of the balance also exist outside it.
    GameCore::SignalHub::Fire(BankrollUpdatedSignal{});
    if (ShopIAPPopupUI* popup = self.Get()) popup->CheckWatchAdsCountDown();
  });
  _shower->SetTarget(Owner().Life());
  _shower->Play();
}

// Close and the destructor both call this; clearing the handles turns the second call into a
// no-op.
void ShopIAPPopupUI::StopCountDowns() {
  if (_saleCountDown) GameCore::Runner::StopRoutine(_saleCountDown);
  if (_watchAdsCountDown) GameCore::Runner::StopRoutine(_watchAdsCountDown);
  _saleCountDown = {};
  _watchAdsCountDown = {};
}

void ShopIAPPopupUI::Close() {
  if (Engine::Image* cover = _imgCover.Get()) Engine::DoFade(*cover, 0.0f, kDuration);
  const Engine::ObjectHandle self = Owner().Handle();
  auto destroy = [self] {
    if (Engine::GameObject* popup = self.Get()) popup->Destroy();
  };
  if (Engine::GameObject* panel = _transformPanel.Get()) {
    Engine::DoScale(*panel, 0.0f, kDuration)->SetEase(Engine::Ease::InBack)->OnComplete(destroy);
  } else {
    destroy();
  }
  StopCountDowns();
  // The coins of a shower cut short by the closing were credited already; the displays behind
  // the store show them now rather than never.
  CoinFlight::TellDisplaysIfFlying(_shower);
  for (const auto& row : _itemUIs) {
    if (const ShopIAPItemUI* item = row.Get()) item->TellDisplaysIfShowering();
  }
}

}  // namespace Tundrel
