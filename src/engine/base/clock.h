#pragma once

#include <cstdint>

namespace Engine {

// A broken-down local date and time.
struct LocalDateTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// The device clock: the system's time moved by an offset, or a frozen time for tests and scripted
// runs. Never fails; a system clock set back simply reads earlier, and offsets saturate at the
// ends of the 64-bit range instead of overflowing.
class Clock {
 public:
  // Whole seconds since 1970-01-01 00:00:00 UTC.
  std::int64_t UnixSeconds() const;
  // Whole seconds from 1970-01-01 00:00:00 local time to the local date and time now.
  std::int64_t LocalSecondsSinceEpoch() const;
  LocalDateTime Local() const;

  // Moves this clock by the given seconds (negative moves it back).
  void Advance(std::int64_t seconds);
  // Stops the clock at the given Unix time; later reads return it plus any Advance.
  void Freeze(std::int64_t unixSeconds);
  // Returns to the system time with no offset.
  void Reset();

  // The process's device clock, read by everything that asks "what time is it now".
  static Clock& Device();

 private:
  bool _frozen = false;
  std::int64_t _frozenAt = 0;
  std::int64_t _offset = 0;
};

}  // namespace Engine
