#pragma once

#include <limits>

namespace Engine {

// a + b held to the range of the integer kind: a counter at the top of its range stays there
// instead of wrapping (which would also be undefined behaviour).
template <typename Int>
constexpr Int SaturatingAdd(Int a, Int b) {
  Int sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<Int>::max() : std::numeric_limits<Int>::min();
}

// a - b held to the range of the integer kind, as SaturatingAdd.
template <typename Int>
constexpr Int SaturatingSub(Int a, Int b) {
  Int difference = 0;
  if (!__builtin_sub_overflow(a, b, &difference)) return difference;
  return b < 0 ? std::numeric_limits<Int>::max() : std::numeric_limits<Int>::min();
}

}  // namespace Engine
