#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class Settings;

// One successful purchase that the game has not yet confirmed as credited.
struct PendingPurchase {
  std::string productId;
  std::string productName;
  std::uint64_t transaction = 0;
  // Unix seconds of the approval; 0 in lists stored before it was kept.
  std::int64_t approvedAt = 0;
};

// The purchases that succeeded but are not yet credited, kept in the stored settings so that a
// success is never lost to a closed popup or a restart. Only the store's transaction number is
// kept, never a receipt. A stored list that cannot be read is kept aside beside the settings, in
// "TD_PendingPurchases.corrupt" or the next free ".corrupt.N", with a warning, and the list starts
// empty; while keeping it aside fails, the stored list is not written over.
class PendingPurchases {
 public:
  static constexpr const char* kSavedKey = "TD_PendingPurchases";
  static constexpr const char* kTransactionKey = "TD_StoreTransaction";
  // The first generation of kept-aside lists; later ones add ".1", ".2", ...
  static constexpr const char* kCorruptFileName = "TD_PendingPurchases.corrupt";

  // `settings` gives the stored settings each time they are needed, so a reload of them is seen.
  explicit PendingPurchases(std::function<Settings&()> settings);

  const std::vector<PendingPurchase>& All() const { return _purchases; }
  bool Contains(const std::string& productId, std::uint64_t transaction) const;
  // A new purchase with the next transaction number, approved now by the device clock, written to
  // disk at once.
  PendingPurchase Add(const std::string& productId, const std::string& productName);
  // Drops the purchase from the stored list without writing to disk: the caller's next save of the
  // settings writes the removal together with whatever it credited. False when it was not pending.
  bool Remove(const std::string& productId, std::uint64_t transaction);

  // The receipt a sandbox purchase reports, and the transaction read back from one.
  static std::string Receipt(std::uint64_t transaction);
  static std::optional<std::uint64_t> TransactionOf(const std::string& receipt);

 private:
  void Store();
  // Writes the unreadable stored text, if any is still held, to a free kept-aside file; false
  // while that fails.
  bool KeepTextAside();

  std::function<Settings&()> _settings;
  std::vector<PendingPurchase> _purchases;
  std::optional<std::string> _textNotKeptAside;
};

}  // namespace Engine
