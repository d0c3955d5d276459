#pragma once

#include <limits>

namespace Engine {

// a + b held to the range of int: a counter at the top of its range stays there instead of
// wrapping (which would also be undefined behaviour).
constexpr int SaturatingAdd(int a, int b) {
  int sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

}  // namespace Engine
