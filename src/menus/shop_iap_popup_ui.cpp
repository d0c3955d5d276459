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
#include "engine/base/translation.h"
#include "engine/platform/store_service.h"
#include "engine/scene/object_tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "menus/coin_flight.h"
#include "menus/menu_widgets.h"
#include "profile/user_data.h"
#include "rules/game_utils.h"

namespace Tundrel {

namespace {

constexpr float kPopupTimeMove = 1.0f;
constexpr double kPopupInterval = 0.1;
constexpr double kPopupLandingWait = 1.0;

std::int64_t Now() { return Engine::Clock::Device().UnixSeconds(); }

const std::shared_ptr<Engine::IAdsService>& Ads() { return GameCore::Locator<Engine::IAdsService>::Instance(); }

}  // namespace

ShopIAPPopupUI::ShopIAPPopupUI(CoinStoreConfig config)
    : _saleTime(config.saleTime), _watchAdsCooldown(config.watchAdsCooldown), _watchAdsCoins(config.watchAdsCoins) {}

ShopIAPPopupUI::~ShopIAPPopupUI() {
  StopCountDowns();
  if (_shower) _shower->Kill();
  if (_adsListener != 0 && Ads()) Ads()->RemoveRewardedVideoCompletedListener(_adsListener);
}

std::int64_t ShopIAPPopupUI::RemainSaleTime() const {
  if (!_userData) return 0;
  // Capped at the sale's length: a profile created "in the future" (the clock set back since)
  // never shows a longer sale.
  return std::min(_saleTime, _saleTime + _userData->firstLaunchTime - Now());
}

std::int64_t ShopIAPPopupUI::RemainWatchAdsCountDownTime() const {
  if (!_userData) return 0;
  return _watchAdsCooldown + std::min(_userData->lastWatchAdsShop, Now()) - Now();
}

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
      Engine::FrameLoop::Main().Tweens().PlayAllPaused();
    };
  }
}

void ShopIAPPopupUI::Show() {
  BindRows();
  BasePopupUI::Show();
  if (_userData && _userData->lastWatchAdsShop > Now()) {
    // The device clock was set back since the last video: counting from then would lengthen the
    // cool-down, without end if set back far; it counts as now.
    _userData->lastWatchAdsShop = Now();
    _userData->Save();
  }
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

Engine::Routine ShopIAPPopupUI::CountDownSaleTime() {
  while (true) {
    const std::int64_t remaining = RemainSaleTime();
    if (remaining <= 0) break;
    MenuWidgets::WriteAll(_textCountdowns, GameUtils::TimeToString(remaining));
    co_await Engine::WaitSeconds(1.0);
  }
  _saleCountDown = {};
}

void ShopIAPPopupUI::CheckWatchAdsCountDown() {
  Engine::Button* button = _buttonWatchAds.Get();
  if (RemainWatchAdsCountDownTime() <= 0) {
    if (button != nullptr) button->SetInteractable(Ads() && Ads()->IsRewardedVideoReady());
    MenuWidgets::WriteAll(_textWatchAdsCountDowns, Engine::Tr("WATCH"));
    return;
  }
  if (button != nullptr) button->SetInteractable(false);
  if (!_watchAdsCountDown) _watchAdsCountDown = GameCore::Runner::StartRoutine(CountDownWatchAds(), Owner().Life());
}

Engine::Routine ShopIAPPopupUI::CountDownWatchAds() {
  while (true) {
    const std::int64_t remaining = RemainWatchAdsCountDownTime();
    if (remaining <= 0) break;
    MenuWidgets::WriteAll(_textWatchAdsCountDowns, GameUtils::TimeToString(remaining));
    co_await Engine::WaitSeconds(1.0);
  }
  _watchAdsCountDown = {};
  CheckWatchAdsCountDown();
}

void ShopIAPPopupUI::OnWatchAdsForFreeCoin() {
  const auto& ads = Ads();
  if (!ads || !ads->IsRewardedVideoReady() || RemainWatchAdsCountDownTime() > 0) return;
  if (Engine::Button* button = _buttonWatchAds.Get()) button->SetInteractable(false);
  const Engine::Handle<ShopIAPPopupUI> self = Engine::GameObject::HandleOf(*this);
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
  if (_userData) {
    _userData->coin += _watchAdsCoins;
    _userData->lastWatchAdsShop = Now();
    _userData->Save();
  }
  const Engine::Image* start = startCoin.Get();
  const Engine::GameObject* target = targetCoin.Get();
  const Engine::Vector3 from = start != nullptr ? start->Owner().Position() : Engine::Vector3();
  const Engine::Vector3 moveBy = target != nullptr ? target->Position() - from : Engine::Vector3();
  const Engine::Handle<ShopIAPPopupUI> self = Engine::GameObject::HandleOf(*this);
  if (_shower) _shower->Kill();
  _shower = Engine::Sequence::Make();
  CoinFlight::Shower(_shower, 0.0, kPopupInterval, Owner().Handle(), startCoin, from, moveBy, kPopupTimeMove);
  _shower->AppendInterval(kPopupLandingWait);
  _shower->AppendCallback([self] {
    GameCore::SignalHub::Fire(BankrollUpdatedSignal{});
    if (ShopIAPPopupUI* popup = self.Get()) popup->CheckWatchAdsCountDown();
  });
  _shower->SetTarget(Owner().Life());
  _shower->Play();
}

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
}

}  // namespace Tundrel
