/*
 * Keeps all entries in one map and stamps each with an absolute expiry second when it is stored;
 * the expiry sweep compares that stamp with the same clock.
 */
#include "core/mem_cache.h"

#include <limits>

#include "engine/base/clock.h"

namespace GameCore {

std::map<std::string, CacheData>& MemCache::CacheDataMap() {
  static std::map<std::string, CacheData> cacheData;
  return cacheData;
}

void MemCache::Set(const std::string& key, std::any data, std::int64_t lifespan,
                   std::optional<std::string> category) {
  if (key.empty() || !data.has_value()) return;
  const std::int64_t now = TimeSinceEpoch();
  // Saturate instead of overflowing for an absurd lifespan either way.
  std::int64_t expireTime = 0;
  if (__builtin_add_overflow(now, lifespan, &expireTime)) {
    expireTime = lifespan > 0 ? std::numeric_limits<std::int64_t>::max()
                              : std::numeric_limits<std::int64_t>::min();
  }
  auto& cache = CacheDataMap();
  // emplace leaves an existing entry untouched, so the old one must go first for the new value to
  // take hold.
  cache.erase(key);
  cache.emplace(key, CacheData(std::move(data), expireTime, std::move(category)));
}

void MemCache::Clear(const std::optional<std::string>& category) {
  std::erase_if(CacheDataMap(), [&](const auto& entry) { return entry.second.category == category; });
}

void MemCache::CheckExpiredData() {
  const std::int64_t now = TimeSinceEpoch();
  // The comparison is strict: an entry set at second 100 with lifespan 5 survives through 105 and
  // goes at 106.
  std::erase_if(CacheDataMap(), [&](const auto& entry) { return entry.second.expireTime < now; });
}

std::int64_t MemCache::TimeSinceEpoch() { return Engine::Clock::Device().LocalSecondsSinceEpoch(); }

}  // namespace GameCore
