/*
 * Holds approved but uncredited purchases in memory and mirrors them as JSON text in the stored
 * settings. The constructor reads the list; Add and Remove change it and call Store, which
 * rewrites the whole text. Add also saves the settings, while Remove leaves that to its caller. A
 * text that cannot be read is held until KeepTextAside has put it in a file of its own, and Store
 * writes nothing before that. A receipt is the transaction number behind a fixed prefix, so it can
 * be turned back into the number.
 */
#include "engine/platform/pending_purchases.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "engine/base/clock.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/settings.h"
#include "engine/base/stored_json.h"

namespace Engine {

namespace {

constexpr const char* kReceiptPrefix = "sandbox-";

// Throws nlohmann::json::exception for a list that cannot be read in full.
std::vector<PendingPurchase> Parse(const nlohmann::json& json) {
  std::vector<PendingPurchase> purchases;
  for (const nlohmann::json& item : json.at("purchases")) {
    PendingPurchase purchase;
    purchase.productId = item.at("id").get<std::string>();
    purchase.productName = item.at("name").get<std::string>();
    purchase.transaction = item.at("transaction").get<std::uint64_t>();
    if (const auto approved = item.find("approvedAt"); approved != item.end()) {
      purchase.approvedAt = approved->get<std::int64_t>();
    }
    purchases.push_back(std::move(purchase));
  }
  return purchases;
}

}  // namespace

PendingPurchases::PendingPurchases(std::function<Settings&()> settings) : _settings(std::move(settings)) {
  Settings& stored = _settings();
  if (!stored.HasKey(kSavedKey)) return;
  const std::string text = stored.GetString(kSavedKey);
  const StoredJson parsed = ParseStoredJson(text);
  std::string problem = parsed.problem;
  if (parsed.Ok()) {
    try {
      // Parse returns the full list or throws, so one bad entry rejects the stored text as a
      // whole.
      _purchases = Parse(parsed.value);
      return;
    } catch (const nlohmann::json::exception& error) {
      problem = error.what();
    }
  }
  _purchases.clear();
  Log::Warning("The stored pending purchases cannot be read (" + problem + "); the list starts empty");
  // Held before the attempt, so that after a failure the next Store tries again.
  _textNotKeptAside = text;
  KeepTextAside();
}

bool PendingPurchases::KeepTextAside() {
  if (!_textNotKeptAside) return true;
  const std::filesystem::path base = _settings().File().parent_path() / kSavedKey;
  if (const std::optional<std::filesystem::path> aside = Files::KeepTextAside(base, *_textNotKeptAside)) {
    Log::Warning("The unreadable pending purchases are kept in " + aside->string() + " for support");
    _textNotKeptAside.reset();
    return true;
  }
  Log::Warning("The unreadable pending purchases could not be kept aside beside " + base.string() +
               "; they are not written over until they can be");
  return false;
}

bool PendingPurchases::Contains(const std::string& productId, std::uint64_t transaction) const {
  for (const PendingPurchase& purchase : _purchases) {
    if (purchase.productId == productId && purchase.transaction == transaction) return true;
  }
  return false;
}

PendingPurchase PendingPurchases::Add(const std::string& productId, const std::string& productName) {
  Settings& stored = _settings();
  // Without a stored counter the first purchase gets 0 + 1 = 1. The counter has its own key, so
  // numbers go on rising after the list is emptied.
  PendingPurchase purchase{productId, productName, static_cast<std::uint64_t>(stored.GetInt(kTransactionKey, 0)) + 1,
                           Clock::Device().UnixSeconds()};
  stored.SetInt(kTransactionKey, static_cast<int>(purchase.transaction));
  _purchases.push_back(purchase);
  Store();
  // One save carries both the raised counter and the changed list.
  stored.Save();
  return purchase;
}

bool PendingPurchases::Remove(const std::string& productId, std::uint64_t transaction) {
  for (auto it = _purchases.begin(); it != _purchases.end(); ++it) {
    if (it->productId == productId && it->transaction == transaction) {
      // Erasing invalidates the iterator, so the loop must be left without another step.
      _purchases.erase(it);
      Store();
      return true;
    }
  }
  return false;
}

void PendingPurchases::Store() {
  if (!KeepTextAside()) return;
  if (_purchases.empty()) {
    // The constructor takes a missing key as an empty list.
    _settings().DeleteKey(kSavedKey);
    return;
  }
  nlohmann::json list = nlohmann::json::array();
  for (const PendingPurchase& purchase : _purchases) {
    list.push_back({{"id", purchase.productId},
                    {"name", purchase.productName},
                    {"transaction", purchase.transaction},
                    {"approvedAt", purchase.approvedAt}});
  }
  _settings().SetString(kSavedKey, nlohmann::json{{"purchases", list}}.dump());
}

std::string PendingPurchases::Receipt(std::uint64_t transaction) {
  return kReceiptPrefix + std::to_string(transaction);
}

std::optional<std::uint64_t> PendingPurchases::TransactionOf(const std::string& receipt) {
  const std::string_view prefix(kReceiptPrefix);
  // A bare "sandbox-" is refused here, since at least one character must follow the prefix.
  if (receipt.size() <= prefix.size() || receipt.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  std::uint64_t transaction = 0;
  const char* begin = receipt.data() + prefix.size();
  const char* end = receipt.data() + receipt.size();
  const auto [last, error] = std::from_chars(begin, end, transaction);
  // "sandbox-7" gives 7. "sandbox-7x" stops before the x, so last is not end, and a number beyond
  // 64 bits sets error; both give nullopt.
  if (error != std::errc() || last != end) return std::nullopt;
  return transaction;
}

}  // namespace Engine
