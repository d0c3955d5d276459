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
// stays pending in stored data until the game confirms it was credited (ConfirmCredited, which
// answers false for anything not pending, so nothing is credited twice). A success goes to the
// most recently added success listener still alive, once; one that finds none, or that a kill cut
// off before it was credited, stays pending and is listed by Uncredited() for the game to credit,
// which it does at its next start. Adding a listener hands nothing over, so a purchase in flight
// is only ever answered by its own success or failure.
class IStoreService {
 public:
  enum class BuyStatus { InProgress, Success, NotInitialized, NotInStore, Busy };
  // A success not yet confirmed as credited, with the Unix time it was approved at (0 when not
  // known), by which the game tells the coins it was bought for.
  struct Uncredited {
    std::string productId;
    std::string receipt;
    std::int64_t approvedAt = 0;
  };
  using ListenerId = std::uint64_t;
  using SuccessListener = std::function<void(const std::string& productId, bool testMode, const std::string& receipt)>;
  using FailureListener = std::function<void(const std::string& productId, const std::string& reason)>;

  virtual ~IStoreService() = default;

  virtual const std::vector<ProductInfo>& Products() const = 0;
  // The price as the store shows it ("$0.99"), or empty when the product is unknown.
  virtual std::string LocalizedPrice(const std::string& productId) const = 0;
  // Busy while another purchase asks or its answer is on its way. `coinsCredited` is what the game
  // will credit for it (more than the pack's own coins during a sale), for a payment sheet of ours
  // to show; 0 shows the pack's own coins. A platform's own sheet shows the store's text instead.
  virtual BuyStatus Buy(const std::string& productName, int coinsCredited) = 0;
  BuyStatus Buy(const std::string& productName) { return Buy(productName, 0); }
  // Marks a successful purchase as credited, held for the caller's next save of the stored
  // settings; false (nothing to credit) when it is not pending.
  virtual bool ConfirmCredited(const std::string& productId, const std::string& receipt) = 0;
  // The successes still to credit, oldest first.
  virtual std::vector<Uncredited> PendingCredits() const = 0;

  virtual ListenerId AddPurchaseSucceededListener(LifeHandle owner, SuccessListener listener) = 0;
  virtual ListenerId AddPurchaseFailedListener(LifeHandle owner, FailureListener listener) = 0;
  virtual void RemoveListener(ListenerId id) = 0;
};

}  // namespace Engine
