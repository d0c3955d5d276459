#include "engine/base/random.h"

#include <algorithm>
#include <cmath>

namespace Engine {

int Random::Range(int min, int max) {
  if (max <= min) return min;
  std::uniform_int_distribution<int> dist(min, max - 1);
  return dist(Generator());
}

float Random::Range(float min, float max) {
  if (!(max > min)) return min;
  // The distribution is half-open; widening it by one step and clamping makes max reachable.
  std::uniform_real_distribution<float> dist(min, std::nextafter(max, INFINITY));
  return std::clamp(dist(Generator()), min, max);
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
