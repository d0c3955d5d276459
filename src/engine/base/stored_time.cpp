/*
 * Measures waits and offers from stored moments, holding odd clocks and damaged numbers within
 * bounds; SecondsLeft and OfferLeft build on SecondsSince, and the plausibility test comes before
 * the arithmetic on a stored time.
 */
#include "engine/base/stored_time.h"

#include <algorithm>

#include "engine/base/saturating.h"

namespace Engine::StoredTime {

bool IsPlausible(std::int64_t stored, std::int64_t now) {
  return stored >= kEarliest && stored <= SaturatingAdd(now, kLatestAhead);
}

std::int64_t SecondsSince(std::int64_t stored, std::int64_t now, std::int64_t length) {
  length = std::max<std::int64_t>(length, 0);
  if (!IsPlausible(stored, now)) return length;
  // A stored time 50 seconds ahead gives -50, clamped to 0, so SecondsLeft still returns the full
  // length.
  return std::clamp<std::int64_t>(SaturatingSub(now, stored), 0, length);
}

std::int64_t SecondsLeft(std::int64_t stored, std::int64_t now, std::int64_t length) {
  length = std::max<std::int64_t>(length, 0);
  return length - SecondsSince(stored, now, length);
}

std::int64_t OfferLeft(std::int64_t opened, std::int64_t now, std::int64_t length) {
  if (!IsPlausible(opened, now) || opened > now) return 0;
  return SecondsLeft(opened, now, length);
}

std::int64_t StampAfterWait(std::int64_t previous, std::int64_t now, std::int64_t length) {
  if (!IsPlausible(previous, now)) return now;
  // With previous 30 seconds ahead of now and a length of 60, the stamp is now + 90.
  return std::max(now, SaturatingAdd(previous, std::max<std::int64_t>(length, 0)));
}

}  // namespace Engine::StoredTime
