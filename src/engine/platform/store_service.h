#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/lifetime.h"
#include "engine/base/product_info.h"

namespace Engine {

// The store-purchase service: a catalogue of coin packs, their localized prices, buying by name,
// and notifications of success or failure delivered on the main thread. A purchase that succeeded
// stays pending in stored data until the game confirms it was credited (ConfirmCredited), so a
// success that arrives after the buyer's popup closed, or after a restart, is credited exactly
// once: pending successes are handed to the first success listener added afterwards.
class IStoreService {
 public:
  enum class BuyStatus { InProgress, Success, NotInitialized, NotInStore, Busy };
  using ListenerId = std::uint64_t;
  using SuccessListener = std::function<void(const std::string& productId, bool testMode, const std::string& receipt)>;
  using FailureListener = std::function<void(const std::string& productId, const std::string& reason)>;

  virtual ~IStoreService() = default;

  virtual const std::vector<ProductInfo>& Products() const = 0;
  // The price as the store shows it ("$0.99"), or empty when the product is unknown.
  virtual std::string LocalizedPrice(const std::string& productId) const = 0;
  // `coinsCredited` is what the game will credit for it (more than the pack's own coins during a
  // sale), for a payment sheet of ours to show; 0 shows the pack's own coins. A platform's own
  // sheet shows the store's text instead.
  virtual BuyStatus Buy(const std::string& productName, int coinsCredited) = 0;
  BuyStatus Buy(const std::string& productName) { return Buy(productName, 0); }
  // Marks a successful purchase as credited; until then it is offered again after a restart.
  virtual void ConfirmCredited(const std::string& productId, const std::string& receipt) = 0;

  virtual ListenerId AddPurchaseSucceededListener(LifeHandle owner, SuccessListener listener) = 0;
  virtual ListenerId AddPurchaseFailedListener(LifeHandle owner, FailureListener listener) = 0;
  virtual void RemoveListener(ListenerId id) = 0;
};

}  // namespace Engine
