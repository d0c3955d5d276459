/*
 * Credits and saves the gift in Show, then leaves Claim with nothing but the coin shower, the
 * counter's refresh and the closing. Claim puts these on one timeline held in _shower, which the
 * destructor stops.
 */
#include "menus/welcome_gift_popup_ui.h"

#include <string>

#include "core/locator.h"
#include "core/signal_hub.h"
#include "engine/base/saturating.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "core/game_signals.h"
#include "widgets/coin_flight.h"
#include "widgets/menu_widgets.h"
#include "profile/user_data.h"

namespace Tundrel {

namespace {

constexpr float kGiftTimeMove = 0.5f;
constexpr double kGiftLandingWait = 0.75;
constexpr double kCloseWait = 1.25;

}  // namespace

WelcomeGiftPopupUI::~WelcomeGiftPopupUI() {
  if (_shower) _shower->Kill();
}

void WelcomeGiftPopupUI::Show(int quantity) {
  BasePopupUI::Show();
  MenuWidgets::WriteAll(_textQuantities, "+" + std::to_string(quantity));
  // Each call credits the quantity, since the flag is written here but not tested. Without a
  // profile the amount is still displayed but nothing is stored.
  if (const auto& profile = GameCore::Locator<UserData>::Instance()) {
    profile->receiveWelcomeGift = true;
    // The sum stops at the type's limit instead of overflowing.
    profile->coin = Engine::SaturatingAdd(profile->coin, quantity);
    profile->Save();
  }
}

void WelcomeGiftPopupUI::Claim() {
  // Disabled first, so a second press cannot start another shower.
  if (Engine::Button* button = _btnClaim.Get()) button->SetInteractable(false);
  const Engine::Image* target = _coinTarget.Get();
  const Engine::GameObject* start = _startPosition.Get();
  const Engine::Vector3 from = start != nullptr ? start->Position() : Engine::Vector3();
  // With no target the offset is zero.
  const Engine::Vector3 moveBy = target != nullptr ? target->Owner().Position() - from : Engine::Vector3();
  const double interval = kGiftTimeMove * 0.125;

  _shower = Engine::Sequence::Make();
  CoinFlight::Shower(_shower, 0.0, interval, Owner().Handle(), _coinTarget, from, moveBy, kGiftTimeMove);
  const Engine::Handle<WelcomeGiftPopupUI> self = Engine::GameObject::HandleOf(*this);
  // Coins start 0.5 * 0.125 = 0.0625 s apart, so the last of n starts at 0.0625 * (n - 1); nine
  // coins would give 0.5 s.
  const double lastCoin = interval * (CoinFlight::kCoins - 1);
  // The coins were credited in Show; this signal just announces the new balance after the shower.
  _shower->InsertCallback(lastCoin + kGiftLandingWait, [] { GameCore::SignalHub::Fire(BankrollUpdatedSignal{}); });
  _shower->InsertCallback(lastCoin + kGiftLandingWait + kCloseWait, [self] {
    if (WelcomeGiftPopupUI* popup = self.Get()) popup->Hide();
  });
  _shower->SetTarget(Owner().Life());
  _shower->Play();
}

}  // namespace Tundrel
