/*
 * Runs one coin pack row, from showing its product to buying it and flying the coins. Setup must
 * find the product before OnBuy does anything. OnBuy registers a pair of store listeners and calls
 * Buy; the answer comes back through OnPurchaseSuccess or OnPurchaseFailed, and BuyComplete drops
 * the listeners and calls OnBuyComplete. The _buying flag separates the row's own purchase from
 * answers that arrive at other times.
 */
#include "menus/shop_iap_item_ui.h"

#include "core/game_signals.h"
#include "core/locator.h"
#include "core/signal_hub.h"
#include "engine/base/log.h"
#include "engine/base/translation.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "widgets/base_popup_ui.h"
#include "widgets/coin_flight.h"
#include "widgets/menu_widgets.h"
#include "menus/purchase_crediting.h"

namespace Tundrel {

namespace {

constexpr float kTimeMove = 0.75f;
constexpr double kInterval = 0.1;
// Added after the flights, to hold back BankrollUpdatedSignal.
constexpr double kLandingWait = 1.0;

const std::shared_ptr<Engine::IStoreService>& Store() { return GameCore::Locator<Engine::IStoreService>::Instance(); }

}  // namespace

ShopIAPItemUI::~ShopIAPItemUI() {
  RemoveListeners();
  for (const auto& shower : _showers) shower->Kill();
}

// A discount means extra coins, not a lower price: 25 on a pack of 150 gives 1.25 x 150 = 187.5,
// cut to 187.
int ShopIAPItemUI::SaleCoins(const Engine::ProductInfo& product) {
  return static_cast<int>((static_cast<double>(product.Discount) / 100.0 + 1.0) * static_cast<double>(product.Coin));
}

void ShopIAPItemUI::Setup(const std::vector<Engine::ProductInfo>& products, bool isSale) {
  _isSale = isSale;
  // Cleared first, so a product that is not found leaves the row with nothing to buy, not with the
  // product of an earlier call.
  _productInfo.reset();
  for (const Engine::ProductInfo& product : products) {
    if (product.Name == productName) {
      _productInfo = product;
      break;
    }
  }
  if (!_productInfo) {
    Engine::Log::Error("Could not found product name " + productName);
    return;
  }
  const auto& store = Store();
  // Holds the pack's coins without the sale bonus, not a price; it is shown only during a sale.
  MenuWidgets::WriteAll(textOldPrices, Engine::FormatText(Engine::Tr("For {0}"), {std::to_string(_productInfo->Coin)}));
  MenuWidgets::WriteAll(textPrices, store ? store->LocalizedPrice(_productInfo->Id) : std::string());
  MenuWidgets::WriteAll(textCoinSales, std::to_string(SaleCoins(*_productInfo)));
  MenuWidgets::WriteAll(textCoins, std::to_string(_productInfo->Coin));
  MenuWidgets::SetShown(textOldPrices, isSale);
  MenuWidgets::SetShown(textCoinSales, isSale);
  MenuWidgets::SetShown(textCoins, !isSale);
  if (Engine::Image* sale = imgSale.Get()) sale->Owner().SetActive(isSale);
}

void ShopIAPItemUI::OnBuy() {
  const auto& store = Store();
  if (!store || !_productInfo) return;
  // Drops the pair of an earlier press, which would otherwise stay registered beside the new one
  // once its ids are overwritten.
  RemoveListeners();
  const Engine::Handle<ShopIAPItemUI> self = Engine::GameObject::HandleOf(*this);
  _successListener = store->AddPurchaseSucceededListener(
      Life(), [self](const std::string& id, bool testMode, const std::string& receipt) {
        if (ShopIAPItemUI* row = self.Get()) row->OnPurchaseSuccess(id, testMode, receipt);
      });
  _failureListener = store->AddPurchaseFailedListener(Life(), [self](const std::string& id, const std::string& reason) {
    if (ShopIAPItemUI* row = self.Get()) row->OnPurchaseFailed(id, reason);
  });
  // Set before Buy, as the listeners are, because a store may answer inside that call and
  // OnPurchaseSuccess reads the flag.
  _buying = true;
  if (OnBuyStart) OnBuyStart();
  const Engine::IStoreService::BuyStatus status =
      store->Buy(_productInfo->Name, _isSale ? SaleCoins(*_productInfo) : _productInfo->Coin);
  if (status == Engine::IStoreService::BuyStatus::InProgress) return;
  // A store that answers at once reports success through its listener too, so only a refusal
  // ends the purchase here.
  if (status != Engine::IStoreService::BuyStatus::Success) BuyComplete();
}

void ShopIAPItemUI::OnPurchaseSuccess(const std::string& id, bool, const std::string& receipt) {
  // The store answers a buyer only with its own purchase; a success heard while not buying is
  // another row's left over and is credited the same way.
  const bool own = _buying && _productInfo && _productInfo->Id == id;
  if (PurchaseCrediting::Credit(id, receipt, _isSale)) Shower();
  if (own) BuyComplete();
}

void ShopIAPItemUI::OnPurchaseFailed(const std::string&, const std::string&) {
  // The id is not compared: a failure heard while buying ends the purchase, and one heard at
  // another time is ignored.
  if (_buying) BuyComplete();
}

void ShopIAPItemUI::BuyComplete() {
  _buying = false;
  RemoveListeners();
  if (OnBuyComplete) OnBuyComplete();
}

void ShopIAPItemUI::RemoveListeners() {
  const auto& store = Store();
  if (store) {
    if (_successListener != 0) store->RemoveListener(_successListener);
    if (_failureListener != 0) store->RemoveListener(_failureListener);
  }
  // Zero means no listener, so a second call finds nothing to remove.
  _successListener = 0;
  _failureListener = 0;
}

void ShopIAPItemUI::TellDisplaysIfShowering() const {
  for (const Engine::SequencePtr& shower : _showers) CoinFlight::TellDisplaysIfFlying(shower);
}

void ShopIAPItemUI::Shower() {
  const Engine::Image* start = startCoin.Get();
  const Engine::GameObject* target = targetCoin.Get();
  if (start == nullptr || target == nullptr) return;
  // The coins fly above every row, as children of the popup (or of the row outside one).
  const BasePopupUI* popup = Owner().GetComponentInParent<BasePopupUI>();
  const Engine::ObjectHandle parent = popup != nullptr ? popup->Owner().Handle() : Owner().Handle();
  const Engine::Vector3 from = start->Owner().Position();
  Engine::SequencePtr shower = Engine::Sequence::Make();
  // The flight takes an offset, not an end point: from (100, 200) to a target at (400, 900) it is
  // (300, 700).
  CoinFlight::Shower(shower, 0.0, kInterval, parent, startCoin, from, target->Position() - from, kTimeMove);
  shower->AppendInterval(kLandingWait);
  shower->AppendCallback([] { GameCore::SignalHub::Fire(BankrollUpdatedSignal{}); });
  shower->SetTarget(Life());
  shower->Play();
  // Finished showers are dropped here, before the new one joins, so the list does not grow with
  // each purchase.
  std::erase_if(_showers, [](const Engine::SequencePtr& old) { return !old->IsActive(); });
  _showers.push_back(shower);
}

}  // namespace Tundrel
