#include "engine/base/clock.h"

#include <chrono>
#include <ctime>

#include "engine/base/saturating.h"

namespace Engine {

namespace {

std::tm LocalTm(std::int64_t unixSeconds) {
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

}  // namespace

std::int64_t Clock::UnixSeconds() const {
  if (_frozen) return SaturatingAdd(_frozenAt, _offset);
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return SaturatingAdd<std::int64_t>(std::chrono::duration_cast<std::chrono::seconds>(now).count(), _offset);
}

std::int64_t Clock::LocalSecondsSinceEpoch() const {
  // The local broken-down time read back as if it were UTC: Unix seconds plus the UTC offset in
  // force at that moment, so daylight-saving changes are taken into account.
  std::tm tm = LocalTm(UnixSeconds());
  return static_cast<std::int64_t>(timegm(&tm));
}

LocalDateTime Clock::Local() const {
  const std::tm tm = LocalTm(UnixSeconds());
  return LocalDateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                       tm.tm_hour,        tm.tm_min,     tm.tm_sec};
}

void Clock::Advance(std::int64_t seconds) { _offset = SaturatingAdd(_offset, seconds); }

void Clock::Freeze(std::int64_t unixSeconds) {
  _frozen = true;
  _frozenAt = unixSeconds;
  _offset = 0;
}

void Clock::Reset() {
  _frozen = false;
  _frozenAt = 0;
  _offset = 0;
}

Clock& Clock::Device() {
  static Clock clock;
  return clock;
}

}  // namespace Engine
