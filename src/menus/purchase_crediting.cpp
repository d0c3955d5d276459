/*
 * Turns store purchases into profile coins along two paths: a listener credits approvals as they
 * arrive, and CreditPending credits those left over. Both go through CreditWithNotice, which
 * decides whether the sale applies and tells the player, and then Credit, which confirms, adds the
 * coins and saves. The store used for listening is kept from construction, while Credit looks up
 * store and profile anew on each call.
 */
#include "menus/purchase_crediting.h"

#include "core/game_signals.h"
#include "core/locator.h"
#include "core/signal_hub.h"
#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/base/saturating.h"
#include "engine/base/translation.h"
#include "engine/base/stored_time.h"
#include "engine/ui/number_format.h"
#include "menus/shop_iap_item_ui.h"
#include "profile/payment.h"
#include "profile/user_data.h"

namespace Tundrel {

PurchaseCrediting::PurchaseCrediting(std::int64_t saleTime, Notice notice)
    : _saleTime(saleTime), _notice(std::move(notice)), _store(GameCore::Locator<Engine::IStoreService>::Instance()) {
  if (!_store) return;
  // Added first, so every coin store row listening later hears its own purchase before this does.
  _listener = _store->AddPurchaseSucceededListener(_life.Handle(), [this](const std::string& id, bool, const std::string& receipt) {
    // The approval is arriving now, so the device's present time serves as the approval time.
    CreditWithNotice(id, receipt, Engine::Clock::Device().UnixSeconds());
  });
}

PurchaseCrediting::~PurchaseCrediting() {
  if (_store && _listener != 0) _store->RemoveListener(_listener);
}

void PurchaseCrediting::CreditPending() {
  if (!_store) return;
  for (const Engine::IStoreService::Uncredited& purchase : _store->PendingCredits()) {
    // A list stored before approval times were kept: the time of this credit.
    const std::int64_t approvedAt = purchase.approvedAt != 0 ? purchase.approvedAt : Engine::Clock::Device().UnixSeconds();
    CreditWithNotice(purchase.productId, purchase.receipt, approvedAt);
  }
}

void PurchaseCrediting::CreditWithNotice(const std::string& productId, const std::string& receipt,
                                         std::int64_t approvedAt) {
  const auto& profile = GameCore::Locator<UserData>::Instance();
  // Leaving before Credit keeps the purchase unconfirmed, so a later CreditPending can still find
  // it.
  if (!profile) return;
  // The sale is judged by the approval time, not the time of crediting: a purchase approved during
  // the sale and credited days after it still gets the sale's coins.
  const bool isSale = Engine::StoredTime::OfferLeft(profile->firstLaunchTime, approvedAt, _saleTime) > 0;
  if (const std::optional<int> coins = Credit(productId, receipt, isSale)) {
    if (_notice) _notice(NoticeText(*coins));
    GameCore::SignalHub::Fire(BankrollUpdatedSignal{});
  }
}

std::optional<int> PurchaseCrediting::Credit(const std::string& productId, const std::string& receipt, bool isSale) {
  const auto& store = GameCore::Locator<Engine::IStoreService>::Instance();
  const auto& profile = GameCore::Locator<UserData>::Instance();
  if (!store || !profile) return std::nullopt;
  const Engine::ProductInfo* product = nullptr;
  for (const Engine::ProductInfo& known : store->Products()) {
    if (known.Id == productId) {
      product = &known;
      break;
    }
  }
  // This check stands before the confirmation, so an unknown product is not confirmed and stays
  // pending.
  if (product == nullptr) {
    Engine::Log::Error("Could not found product name " + productId);
    return std::nullopt;
  }
  // Confirming comes before the coins are touched: when a coin store row has already credited this
  // purchase, the store refuses here and nothing is added twice.
  if (!store->ConfirmCredited(productId, receipt)) return std::nullopt;
  const int coins = isSale ? ShopIAPItemUI::SaleCoins(*product) : product->Coin;
  profile->coin = Engine::SaturatingAdd(profile->coin, coins);
  // The confirmation is held in the stored settings until this save, which writes both at once.
  SavePaymentWith(*profile, nullptr);
  GameCore::SignalHub::Fire(BuyIAPItemSignal(*product));
  return coins;
}

std::string PurchaseCrediting::NoticeText(int coins) {
  return Engine::FormatText(
      Engine::TrN("Your purchase of {0} coin has arrived", "Your purchase of {0} coins has arrived", coins),
      {Engine::FormatN0(coins)});
}

}  // namespace Tundrel
