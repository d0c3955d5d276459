/*
 * Checks the clock against fixed instants and the random draws against their ranges, a repeated
 * seed and written-down results. Clock tests freeze the clock, so an expected value is exact;
 * where the real time is read, a small tolerance stands in. The time zone belongs to the whole
 * process, so a guard object sets it for one case and restores it. The random draws share a
 * generator too: the range tests hold for whatever state it is in, while the tests that compare
 * exact values seed it first and then depend on the order of their draws.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/base/clock.h"
#include "engine/base/random.h"

namespace {

using Engine::Clock;
using Engine::Random;

// Sets the process's time zone for one test and puts the previous one back.
class ZoneScope {
 public:
  explicit ZoneScope(const char* zone) {
    // The old value is copied into a string because getenv returns a pointer into the environment,
    // which the setenv below may change.
    if (const char* old = getenv("TZ")) _old = old;
    setenv("TZ", zone, 1);
    // The C library keeps its own parsed copy of the zone; tzset makes it read TZ again.
    tzset();
  }
  ~ZoneScope() {
    // No stored value means TZ was not set at all, which is different from an empty TZ, so the
    // variable is removed rather than set to "".
    if (_old) {
      setenv("TZ", _old->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> _old;
};

TEST(Clock, FreezeAdvanceAndReset) {
  Clock clock;
  clock.Freeze(1'700'000'000);
  EXPECT_EQ(clock.UnixSeconds(), 1'700'000'000);
  clock.Advance(90);
  clock.Advance(-30);
  // Advances add up on top of the frozen time: 1'700'000'000 + 90 - 30 = 1'700'000'060.
  EXPECT_EQ(clock.UnixSeconds(), 1'700'000'060);
  clock.Freeze(100);  // a new freeze drops the earlier offset
  EXPECT_EQ(clock.UnixSeconds(), 100);

  clock.Reset();
  // After Reset the real time is read twice, once by each side, so a second may tick over in
  // between; hence the tolerance of 2.
  EXPECT_NEAR(static_cast<double>(clock.UnixSeconds()), static_cast<double>(time(nullptr)), 2.0);
  // An offset also applies to a running clock, not just to a frozen one.
  clock.Advance(3600);
  EXPECT_NEAR(static_cast<double>(clock.UnixSeconds()), static_cast<double>(time(nullptr) + 3600),
              2.0);
}

TEST(Clock, LocalTimeFollowsTheZoneOffset) {
  struct Case {
    const char* zone;
    std::int64_t unix;
    std::int64_t localSeconds;
    Engine::LocalDateTime local;
  };
  // POSIX zone strings: "<+03>-3" is three hours east of UTC.
  const std::vector<Case> cases = {
      {"UTC0", 0, 0, {1970, 1, 1, 0, 0, 0}},
      {"<+03>-3", 0, 10'800, {1970, 1, 1, 3, 0, 0}},
      {"<-05>5", 86'399, 86'399 - 18'000, {1970, 1, 1, 18, 59, 59}},
      {"<+0530>-5:30", 1'700'000'000, 1'700'000'000 + 19'800, {2023, 11, 15, 3, 43, 20}},
  };
  // Two of the cases cross or approach midnight. 86'399 is 23:59:59 UTC, and five hours less is
  // 18:59:59 on the same day. 1'700'000'000 is 22:13:20 UTC on 14 November 2023, and 5:30 more is
  // 03:43:20 on the 15th.
  for (const Case& c : cases) {
    // Made before the clock is read and destroyed at the end of the pass, so the next case starts
    // from the original zone.
    ZoneScope zone(c.zone);
    Clock clock;
    clock.Freeze(c.unix);
    SCOPED_TRACE(c.zone);
    EXPECT_EQ(clock.LocalSecondsSinceEpoch(), c.localSeconds);
    const Engine::LocalDateTime local = clock.Local();
    // Comparing the six fields as one vector makes a failure print the whole date and time.
    EXPECT_EQ(std::vector<int>({local.year, local.month, local.day, local.hour, local.minute,
                                local.second}),
              std::vector<int>({c.local.year, c.local.month, c.local.day, c.local.hour,
                                c.local.minute, c.local.second}));
  }
}

TEST(Random, EmptyRangesGiveTheirMinimum) {
  EXPECT_EQ(Random::Range(5, 5), 5);
  // A reversed range counts as empty: the first argument comes back, not the smaller one.
  EXPECT_EQ(Random::Range(5, 3), 5);
  EXPECT_EQ(Random::Range(-2, -7), -2);
  EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
  EXPECT_EQ(Random::Range(2.5f, 1.0f), 2.5f);
}

TEST(Random, IntegersStayInTheHalfOpenRangeAndReachBothEnds) {
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    // With four possible values, 2000 draws make it practically impossible to miss one by chance.
    const int value = Random::Range(-1, 3);
    ASSERT_GE(value, -1);
    ASSERT_LT(value, 3);
    seen.insert(value);
  }
  EXPECT_EQ(seen, (std::set<int>{-1, 0, 1, 2}));
}

TEST(Random, FloatsStayInTheClosedRangeAndCanReachTheTop) {
  for (int i = 0; i < 2000; ++i) {
    const float value = Random::Range(-0.5f, 0.5f);
    ASSERT_GE(value, -0.5f);
    ASSERT_LE(value, 0.5f);
  }
  // A range two floats wide: a half-open draw would never give its top.
  const float low = 1.0f;
  const float high = std::nextafter(low, 2.0f);
  bool sawHigh = false;
  for (int i = 0; i < 2000 && !sawHigh; ++i) {
    const float value = Random::Range(low, high);
    ASSERT_TRUE(value == low || value == high);
    sawHigh = value == high;
  }
  EXPECT_TRUE(sawHigh);
}

TEST(Random, SeedMakesDrawsRepeatable) {
  auto draw = [] {
    std::vector<float> values;
    for (int i = 0; i < 20; ++i) {
      // Integers below 1000 are exact as floats, so both kinds of draw fit one vector without
      // loss.
      values.push_back(static_cast<float>(Random::Range(0, 1000)));
      values.push_back(Random::Range(0.0f, 1.0f));
    }
    return values;
  };
  Random::Seed(42);
  const std::vector<float> first = draw();
  Random::Seed(42);
  EXPECT_EQ(draw(), first);
  Random::Seed(43);
  EXPECT_NE(draw(), first);
}

// A seed deals the same board in every build: the draws follow one written-out arithmetic, that of
// the desktop's C++ library, whichever library the build has.
TEST(Random, SeededDrawsAreTheSameInEveryBuild) {
  Random::Seed(7);
  std::vector<int> integers;
  for (int i = 0; i < 8; ++i) integers.push_back(Random::Range(0, 5));
  integers.push_back(Random::Range(-3, 1000000));
  // The width of this range is 2^32 - 1, more than an int can hold, so it catches arithmetic done
  // in int.
  integers.push_back(Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  const float unit = Random::Range(0.0f, 1.0f);
  const float wide = Random::Range(-2.5f, 7.0f);
  EXPECT_EQ(integers, (std::vector<int>{3, 4, 0, 4, 0, 0, 4, 4, 257155, 935897788}));
  EXPECT_EQ(unit, 0.755745173f);
  EXPECT_EQ(wide, 3.16379356f);
}

#ifdef __GLIBCXX__
// That arithmetic is the desktop library's own, so seeded desktop runs deal what they always did.
TEST(Random, DrawsMatchTheDesktopLibrarysDistributions) {
  const std::vector<std::pair<int, int>> ranges = {{0, 2}, {0, 5}, {0, 10}, {-7, 3}, {0, 1000}, {5, 6},
                                                    {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}};
  for (std::uint64_t seed : {1u, 7u, 42u, 2026u}) {
    Random::Seed(seed);
    std::mt19937_64 reference(seed);
    // Each pass takes one integer and one float from both generators. If either side used up a
    // different number of raw values, the following passes would no longer match.
    for (int i = 0; i < 200; ++i) {
      const auto [min, max] = ranges[static_cast<std::size_t>(i) % ranges.size()];
      // The library's integer range includes its top while Range leaves it out, hence max - 1; {5,
      // 6} can then give 5 alone.
      ASSERT_EQ(Random::Range(min, max), std::uniform_int_distribution<int>(min, max - 1)(reference)) << seed;
      // The library's real range leaves out its top, so the reference draws up to the float just
      // above 1.5 and clamps, which lets 1.5 itself come up.
      const float top = std::nextafter(1.5f, INFINITY);
      const float expected = std::clamp(std::uniform_real_distribution<float>(-0.5f, top)(reference), -0.5f, 1.5f);
      ASSERT_EQ(Random::Range(-0.5f, 1.5f), expected) << seed;
    }
  }
}
#endif

}  // namespace
