#pragma once

#include <cstdint>
#include <random>

namespace Engine {

// The one shared pseudo-random generator of the game. Unseeded (seeded from the system's entropy)
// by default; Seed makes every later draw repeatable for tests and scripted runs.
class Random {
 public:
  // A uniform integer in [min, max); min when max <= min.
  static int Range(int min, int max);
  // A uniform float in the closed range [min, max]; min when max <= min.
  static float Range(float min, float max);
  static void Seed(std::uint64_t seed);

 private:
  static std::mt19937_64& Generator();
};

}  // namespace Engine
