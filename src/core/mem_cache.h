#pragma once

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace GameCore {

// One entry of the memory cache: a value, the moment it expires (in TimeSinceEpoch seconds) and
// an optional label by which entries are cleared together.
struct CacheData {
  std::any data;
  std::int64_t expireTime = 0;
  std::optional<std::string> category;

  CacheData(std::any data, std::int64_t expireTime, std::optional<std::string> category)
      : data(std::move(data)), expireTime(expireTime), category(std::move(category)) {}
};

// The process's in-memory key-value store with an expiry time per entry, used to hand a choice
// from one screen to the next across a scene change. Nothing is persisted. Expiry is lazy: an
// entry goes when a Get, CheckExpiredData or Clear finds it, or when it is replaced. Reading a
// value as another type than the one stored throws std::bad_any_cast. Main thread only.
class MemCache {
 public:
  // A lifespan of about 68 years.
  static constexpr std::int64_t kInfinity = 2147483647;

  static void Set(const std::string& key, std::any data, std::int64_t lifespan) {
    Set(key, std::move(data), lifespan, std::nullopt);
  }
  static void Set(const std::string& key, std::any data, std::optional<std::string> category) {
    Set(key, std::move(data), kInfinity, std::move(category));
  }
  // Replaces any entry under the key; does nothing for an empty key or an empty value.
  static void Set(const std::string& key, std::any data, std::int64_t lifespan,
                  std::optional<std::string> category);
  // A shared object is "no data" when it is empty: the entry under the key is then left alone,
  // as for an empty value, instead of holding a null that Get would hand out as a value.
  template <typename T>
  static void Set(const std::string& key, std::shared_ptr<T> data, std::int64_t lifespan,
                  std::optional<std::string> category = std::nullopt) {
    if (data == nullptr) return;
    Set(key, std::any(std::move(data)), lifespan, std::move(category));
  }
  template <typename T>
  static void Set(const std::string& key, std::shared_ptr<T> data, std::optional<std::string> category) {
    Set(key, std::move(data), kInfinity, std::move(category));
  }

  // The value under the key, or T{} when there is none; with isRemove the entry is taken out.
  template <typename T>
  static T Get(const std::string& key, bool isRemove = false) {
    CheckExpiredData();
    auto& cache = CacheDataMap();
    const auto found = cache.find(key);
    if (found == cache.end()) return T{};
    if (!isRemove) return std::any_cast<T>(found->second.data);
    const std::any data = std::move(found->second.data);
    cache.erase(found);
    return std::any_cast<T>(data);
  }

  // Removes every entry of the category; std::nullopt removes exactly the entries without one.
  static void Clear(const std::optional<std::string>& category);
  // Removes every entry whose expiry time has passed.
  static void CheckExpiredData();
  // Whole seconds from 1970-01-01 00:00:00 local time to the device's local date and time now.
  static std::int64_t TimeSinceEpoch();

 private:
  static std::map<std::string, CacheData>& CacheDataMap();
};

}  // namespace GameCore
