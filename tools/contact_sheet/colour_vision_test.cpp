/*
 * Checks the colour science that the colour-blind check relies on: the CIEDE2000 difference, the
 * vision simulations and the sRGB transfer functions. Colours go in as linear RGB, pass through
 * Simulate and ToLab, and are compared as Lab values, so a fault in one stage can show up in the
 * second test.
 */
#include "colour_vision.h"

#include <gtest/gtest.h>

namespace Tundrel::ArtTools {
namespace {

TEST(DeltaE2000, MatchesThePublishedTestPairs) {
  // Pairs 1, 7, 17, 25 and 33 of the CIEDE2000 test data (Sharma, Wu and Dalal 2005).
  struct Pair {
    Lab first, second;
    double expected;
  };
  const Pair pairs[] = {
      {{50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
      {{50.0, 0.0, 0.0}, {50.0, -1.0, 2.0}, 2.3669},
      {{50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}, 27.1492},
      {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
      {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
  };
  for (const Pair& pair : pairs) {
    EXPECT_NEAR(DeltaE2000(pair.first, pair.second), pair.expected, 1e-4);
    // Swapping the arguments exercises the hue and sign handling, where an asymmetric slip would
    // hide if one order alone were tried.
    EXPECT_NEAR(DeltaE2000(pair.second, pair.first), pair.expected, 1e-4) << "the difference is symmetric";
  }
}

TEST(Simulate, KeepsGreysAndFoldsTheConfusedColours) {
  const LinearRgb white{1.0, 1.0, 1.0};
  for (const Vision vision : kAllVisions) {
    const Lab seen = ToLab(Simulate(vision, white));
    EXPECT_NEAR(seen.l, 100.0, 0.5) << VisionName(vision);
    EXPECT_LT(std::abs(seen.a) + std::abs(seen.b), 1.5) << VisionName(vision) << " keeps white neutral";
  }
  // A red and a green of one lightness: far apart normally, close without the green cones.
  const LinearRgb red{SrgbToLinear(0.78), SrgbToLinear(0.33), SrgbToLinear(0.24)};
  const LinearRgb green{SrgbToLinear(0.54), SrgbToLinear(0.50), SrgbToLinear(0.18)};
  // Follows the same path as the palette check: simulate in linear light, convert to Lab, then
  // measure.
  const auto difference = [&](Vision vision) {
    return DeltaE2000(ToLab(Simulate(vision, red)), ToLab(Simulate(vision, green)));
  };
  EXPECT_GT(difference(Vision::Normal), 25.0);
  EXPECT_LT(difference(Vision::Deuteranopia), 3.0);
}

TEST(TransferFunctions, RoundTrip) {
  // 0.04045 is where the sRGB curve changes from its straight segment to the power segment, so the
  // values cover both sides and the joint.
  for (const double value : {0.0, 0.002, 0.04045, 0.2, 0.5, 1.0}) {
    EXPECT_NEAR(LinearToSrgb(SrgbToLinear(value)), value, 1e-6);
  }
}

}  // namespace
}  // namespace Tundrel::ArtTools
