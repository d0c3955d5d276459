#include "engine/base/random.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// The standard distributions differ between C++ libraries, so a seed would deal one board on the
// desktop and another in the browser. These are written out once, with the arithmetic of the
// desktop's library (its distributions on a 64-bit generator), so seeded runs match everywhere.

__extension__ using Wide = unsigned __int128;

// Uniform in [0, span): the high half of a 128-bit product, redrawn in the rare biased case.
std::uint64_t Below(std::mt19937_64& generator, std::uint64_t span) {
  Wide product = static_cast<Wide>(generator()) * span;
  auto low = static_cast<std::uint64_t>(product);
  if (low < span) {
    const std::uint64_t threshold = (0 - span) % span;
    while (low < threshold) {
      product = static_cast<Wide>(generator()) * span;
      low = static_cast<std::uint64_t>(product);
    }
  }
  return static_cast<std::uint64_t>(product >> 64);
}

// Uniform in [0, 1): one draw over the generator's whole range, as a float.
float Canonical(std::mt19937_64& generator) {
  constexpr float kRange = 18446744073709551616.0f;  // 2^64
  const float value = static_cast<float>(generator()) / kRange;
  return value >= 1.0f ? std::nextafter(1.0f, 0.0f) : value;
}

}  // namespace

int Random::Range(int min, int max) {
  if (max <= min) return min;
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<int>(static_cast<std::int64_t>(Below(Generator(), span)) + min);
}

float Random::Range(float min, float max) {
  if (!(max > min)) return min;
  // The distribution is half-open; widening it by one step and clamping makes max reachable.
  const float top = std::nextafter(max, INFINITY);
  return std::clamp(Canonical(Generator()) * (top - min) + min, min, max);
}

void Random::Seed(std::uint64_t seed) { Generator().seed(seed); }

std::mt19937_64& Random::Generator() {
  static std::mt19937_64 generator = [] {
    std::random_device device;
    std::seed_seq seq{device(), device(), device(), device()};
    return std::mt19937_64(seq);
  }();
  return generator;
}

}  // namespace Engine
