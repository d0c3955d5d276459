/*
 * Runs tables of moments through the StoredTime functions, which work out how much of a wait or an
 * offer is left and which moment to store after a wait. The tables concentrate on clocks that were
 * set back and on numbers no real clock would give. Times are in whole seconds, and the extremes
 * of the 64-bit range are included because a plain subtraction or addition would overflow there.
 */
#include "engine/base/stored_time.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace Engine {
namespace {

using Int = std::int64_t;
constexpr Int kMin = std::numeric_limits<Int>::min();
constexpr Int kMax = std::numeric_limits<Int>::max();
// A fixed present keeps the tests independent of the real clock.
constexpr Int kNow = 1'800'000'000;
constexpr Int kRest = 600;
// The limit comes from StoredTime itself, so the cases at and one second past it stay on the
// boundary if it changes.
constexpr Int kYear = StoredTime::kLatestAhead;

TEST(StoredTime, AWaitIsMeasuredFromTheStoredMomentAndNeverLastsLongerThanItself) {
  struct Case {
    Int stored, now, left;
    const char* why;
  };
  const Case cases[] = {
      {kNow - 100, kNow, kRest - 100, "part of the wait has passed"},
      {kNow - kRest, kNow, 0, "exactly the whole wait has passed"},
      {kNow - kRest + 1, kNow, 1, "one second is left"},
      {kNow, kNow, kRest, "it has just begun"},
      {kNow + 5 * 3600, kNow, kRest, "the clock was set back since: the whole wait, no longer"},
      {kNow + kYear, kNow, kRest, "the furthest a stored moment may lie ahead"},
      {kNow + kYear + 1, kNow, 0, "further ahead is no moment this game stored: long ago"},
      {StoredTime::kEarliest - 1, kNow, 0, "before 2000: long ago"},
      {0, kNow, 0, "never"},
      {kMin, kNow, 0, "the least 64-bit number"},
      {kMax, kNow, 0, "the greatest 64-bit number"},
      {kMax - 1, kMax, kRest - 1, "a clock at the end of time"},
      {kNow, kMin, 0, "a clock at the start of time"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(StoredTime::SecondsLeft(c.stored, c.now, kRest), c.left);
    // Passed and remaining time add up to the whole wait: stored 100 s ago, 500 are left and 100
    // have passed. An implausible moment gives 0 left and so the full 600 passed.
    EXPECT_EQ(StoredTime::SecondsSince(c.stored, c.now, kRest), kRest - c.left);
  }
  EXPECT_EQ(StoredTime::SecondsLeft(kNow, kNow, -5), 0) << "a negative length waits for nothing";
}

// An offer (a sale from the profile's creation) is the reverse of a wait: where a wait counts an
// unknown start as the whole wait, an offer counts it as over, so a clock set back opens nothing.
TEST(StoredTime, AnOfferRunsItsLengthFromItsOpeningAndAClockSetBackNeverOpensItAgain) {
  struct Case {
    Int opened, now, left;
    const char* why;
  };
  const Case cases[] = {
      {kNow - 100, kNow, kRest - 100, "part of the offer has passed"},
      {kNow, kNow, kRest, "it has just opened"},
      {kNow - kRest, kNow, 0, "exactly its length has passed"},
      {kNow - kRest - 1, kNow, 0, "it is over"},
      {kNow + 1, kNow, 0, "the clock was set back before its opening: over, not opened again"},
      {kNow + 5 * 3600, kNow, 0, "set back hours"},
      {0, kNow, 0, "never"},
      {kMin, kNow, 0, "the least 64-bit number"},
      {kMax, kNow, 0, "the greatest 64-bit number"},
      {kMax - 1, kMax, kRest - 1, "a clock at the end of time"},
      {kNow, kMin, 0, "a clock at the start of time"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The sharpest contrast with a wait is a start 5 hours ahead: SecondsLeft gives all 600 there,
    // OfferLeft gives 0.
    EXPECT_EQ(StoredTime::OfferLeft(c.opened, c.now, kRest), c.left);
  }
  EXPECT_EQ(StoredTime::OfferLeft(kNow, kNow, -5), 0) << "a negative length offers nothing";
}

// For a plausible previous moment the stamp is the later of now and previous plus the wait. With
// the last turn 5 hours ahead that is kNow + 18000 + 600, not kNow + 60; with it 5000 s ago the
// wait ended long since, so now is used. kMax - 10 plus 600 would overflow and stops at kMax.
TEST(StoredTime, WhatIsDoneAfterAWaitIsStampedNoEarlierThanTheWaitsEnd) {
  struct Case {
    Int previous, now, stamp;
    const char* why;
  };
  const Case cases[] = {
      {kNow - 5000, kNow, kNow, "the clock is right: now"},
      {kNow + 5 * 3600, kNow + 60, kNow + 5 * 3600 + kRest,
       "the clock is behind the last one: setting it right again gives no early turn"},
      {0, kNow, kNow, "never before"},
      {kMax, kNow, kNow, "an implausible last one"},
      {kMax - 10, kMax, kMax, "the end of time saturates"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // An implausible previous moment, such as 0 or kMax seen from kNow, is ignored; otherwise one
    // bad stored number could push the next turn out of reach.
    EXPECT_EQ(StoredTime::StampAfterWait(c.previous, c.now, kRest), c.stamp);
  }
}

}  // namespace
}  // namespace Engine
