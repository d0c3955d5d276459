#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/lifetime.h"
#include "engine/platform/store_service.h"

namespace Tundrel {

// Credits the coin store's purchases to the profile in the Locator<UserData> slot. One credit
// confirms the purchase to the store, adds its coins and saves the profile in one write
// (SavePaymentWith: the store's pending list lives in the same stored settings), so a purchase is
// credited exactly once however the game is stopped; what the store no longer holds as pending is
// never credited again. A purchase approved while the sale ran gets the sale's coins, as the store
// showed them, whenever it is credited.
//
// One object lives for the whole process, made once the profile is published: CreditPending
// credits at once what a kill or a closed store left approved and uncredited, and the object hears
// every approval that finds no coin store row listening. Each of those credits is told with a
// short notice ("Your purchase of 550 coins has arrived"). Every credit fires BuyIAPItemSignal
// and BankrollUpdatedSignal, so the analytics and the coin displays follow it. A purchase whose
// product is no longer in the catalogue stays pending, with an error in the log.
class PurchaseCrediting {
 public:
  using Notice = std::function<void(const std::string& text)>;

  // Listens to the store in the Locator<Engine::IStoreService> slot, if any.
  PurchaseCrediting(std::int64_t saleTime, Notice notice);
  ~PurchaseCrediting();
  PurchaseCrediting(const PurchaseCrediting&) = delete;
  PurchaseCrediting& operator=(const PurchaseCrediting&) = delete;

  // Credits every purchase still pending with the store, oldest first, each with its notice.
  void CreditPending();

  // Credits one approved purchase at its pack's coins, or the sale's when `isSale`: the coins
  // credited, or none when nothing was (not pending, not in the catalogue, no profile or store).
  static std::optional<int> Credit(const std::string& productId, const std::string& receipt, bool isSale);
  static std::string NoticeText(int coins);

 private:
  void CreditWithNotice(const std::string& productId, const std::string& receipt, std::int64_t approvedAt);

  std::int64_t _saleTime;
  Notice _notice;
  std::shared_ptr<Engine::IStoreService> _store;
  Engine::IStoreService::ListenerId _listener = 0;
  Engine::Lifetime _life;
};

}  // namespace Tundrel
