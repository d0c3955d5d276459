/*
 * Checks the easing curves as plain functions from progress to eased value, with no frame loop
 * involved. A parameterised test takes one row per curve and checks its ends, its midpoint and
 * out-of-range input. A separate test covers relations a single midpoint can't show, namely
 * symmetry and overshoot.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/anim/ease.h"

namespace {

using Engine::Ease;

struct EaseCase {
  Ease ease;
  float mid;  // value at t = 0.5
};

class EaseEnds : public ::testing::TestWithParam<EaseCase> {};

// The ends are compared exactly, because a tween that finishes must land on its target and not a
// rounding error away from it.
TEST_P(EaseEnds, StartsAtZeroEndsAtOneAndPassesItsMidpoint) {
  const EaseCase c = GetParam();
  EXPECT_EQ(Engine::EaseValue(c.ease, 0.0f), 0.0f);
  EXPECT_EQ(Engine::EaseValue(c.ease, 1.0f), 1.0f);
  EXPECT_NEAR(Engine::EaseValue(c.ease, 0.5f), c.mid, 1e-4f);
  // Outside [0, 1] (and NaN) the curve holds its ends.
  EXPECT_EQ(Engine::EaseValue(c.ease, -0.5f), 0.0f);
  EXPECT_EQ(Engine::EaseValue(c.ease, 2.0f), 1.0f);
  EXPECT_EQ(Engine::EaseValue(c.ease, std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

// Matching In and Out rows add up to 1, since one curve is the other turned around: InBack
// -0.0876975 and OutBack 1.0876975, for example.
INSTANTIATE_TEST_SUITE_P(
    AllCurves, EaseEnds,
    ::testing::Values(EaseCase{Ease::Linear, 0.5f}, EaseCase{Ease::InSine, 0.292893f},
                      EaseCase{Ease::OutSine, 0.707107f}, EaseCase{Ease::InOutSine, 0.5f},
                      EaseCase{Ease::InQuad, 0.25f}, EaseCase{Ease::OutQuad, 0.75f},
                      EaseCase{Ease::InOutQuad, 0.5f}, EaseCase{Ease::InCubic, 0.125f},
                      EaseCase{Ease::OutCubic, 0.875f}, EaseCase{Ease::InOutCubic, 0.5f},
                      EaseCase{Ease::InBack, -0.0876975f}, EaseCase{Ease::OutBack, 1.0876975f},
                      EaseCase{Ease::InOutBack, 0.5f}, EaseCase{Ease::OutBounce, 0.765625f}));

// The ease 0.2 from the start must mirror the one 0.2 from the end, so the pair adds up to 1.
TEST(Ease, InOutCurvesAreSymmetricAndBackCurvesOvershoot) {
  for (Ease e : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutBack}) {
    EXPECT_NEAR(Engine::EaseValue(e, 0.2f), 1.0f - Engine::EaseValue(e, 0.8f), 1e-5f);
  }
  EXPECT_LT(Engine::EaseValue(Ease::InBack, 0.2f), 0.0f);
  EXPECT_GT(Engine::EaseValue(Ease::OutBack, 0.8f), 1.0f);
  EXPECT_EQ(Engine::kDefaultEase, Ease::OutQuad);
}

}  // namespace
