#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/sequence.h"
#include "engine/base/product_info.h"
#include "engine/platform/store_service.h"
#include "engine/scene/game_object.h"

namespace Engine {
class Button;
class Image;
class Text;
}  // namespace Engine

namespace Tundrel {

// One coin pack of the coin store: its coins (more during the sale, by the product's discount),
// its price, and the buy button. Buying goes through the store-purchase service; a success is
// credited by PurchaseCrediting (the coins, the store's confirmation and the profile in one
// write), so the purchase is credited exactly once, and showers the coins. A row whose product is
// not in the catalogue logs "Could not found product name " and keeps its scene texts. The row's
// purchase listeners end with it.
class ShopIAPItemUI : public Engine::Component {
 public:
  ~ShopIAPItemUI() override;

  void Setup(const std::vector<Engine::ProductInfo>& products, bool isSale);
  void OnBuy();
  void OnPurchaseSuccess(const std::string& id, bool testMode, const std::string& receipt);
  void OnPurchaseFailed(const std::string& id, const std::string& reason);
  void BuyComplete();

  // (Discount / 100 + 1) x Coin, in floating point, truncated.
  static int SaleCoins(const Engine::ProductInfo& product);

  Engine::Handle<Engine::Image> imgSale;
  std::vector<Engine::Handle<Engine::Text>> textPrices;
  std::vector<Engine::Handle<Engine::Text>> textOldPrices;
  std::vector<Engine::Handle<Engine::Text>> textCoins;
  std::vector<Engine::Handle<Engine::Text>> textCoinSales;
  Engine::Handle<Engine::Button> button;
  std::string productName;
  std::function<void()> OnBuyStart;
  std::function<void()> OnBuyComplete;
  Engine::Handle<Engine::Image> startCoin;
  Engine::ObjectHandle targetCoin;

  const std::optional<Engine::ProductInfo>& Product() const { return _productInfo; }
  bool IsSale() const { return _isSale; }
  // The popup closes: a shower still in the air tells the coin displays now.
  void TellDisplaysIfShowering() const;

 private:
  void RemoveListeners();
  void Shower();

  std::optional<Engine::ProductInfo> _productInfo;
  bool _isSale = false;
  bool _buying = false;
  Engine::IStoreService::ListenerId _successListener = 0;
  Engine::IStoreService::ListenerId _failureListener = 0;
  std::vector<Engine::SequencePtr> _showers;
};

}  // namespace Tundrel
