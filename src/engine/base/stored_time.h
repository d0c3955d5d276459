#pragma once

#include <cstdint>

namespace Engine::StoredTime {

// A moment the game stored (Unix seconds read from the device clock) measured against the clock
// now. The device clock can be set back and forth by the player, and a stored file can hold any
// 64-bit number, so a wait that began at a stored moment is trusted only this far:
// - a stored time before 2000 or more than a year ahead of the clock is no real moment of this
//   game: it counts as long ago (the wait is over);
// - a stored time ahead of the clock (the clock set back since) counts as just now: the wait is
//   at most its whole length, never longer, and the stored time is never rewritten for it;
// - every sum and difference saturates, so no number overflows.

inline constexpr std::int64_t kEarliest = 946'684'800;      // 2000-01-01 00:00:00 UTC
inline constexpr std::int64_t kLatestAhead = 366 * 86'400;  // a year past the clock

// True when `stored` can be a moment this game wrote, read against the clock's `now`.
bool IsPlausible(std::int64_t stored, std::int64_t now);

// Seconds from `stored` to `now`, held to [0, length]; `length` for a time that is not plausible.
std::int64_t SecondsSince(std::int64_t stored, std::int64_t now, std::int64_t length);

// Seconds still to wait of a wait of `length` seconds that began at `stored`, in [0, length].
std::int64_t SecondsLeft(std::int64_t stored, std::int64_t now, std::int64_t length);

// Seconds left, in [0, length], of an offer open for `length` seconds from `opened` (a sale from
// the profile's creation). Unlike a wait, an offer gives: with `opened` ahead of the clock (the
// clock set back since) or not plausible, how much of it is left cannot be known, so it counts as
// over, and setting the clock back never opens it again.
std::int64_t OfferLeft(std::int64_t opened, std::int64_t now, std::int64_t length);

// The moment to store for something done now that had to wait `length` seconds after
// `previous`: `now`, but never earlier than `previous` + `length`, so that with the clock behind
// the stored moment, the next wait cannot be shortened by setting the clock right again.
std::int64_t StampAfterWait(std::int64_t previous, std::int64_t now, std::int64_t length);

}  // namespace Engine::StoredTime
