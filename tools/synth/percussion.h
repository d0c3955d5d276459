#pragma once
// Unpitched sounds made from noise and fast pitch drops: drums, clicks and whooshes.
// Like the instruments, each returns a whole hit that starts and ends on zero.
#include <cstdint>

#include "dsp.h"

namespace Tundrel::Synth {

// A round, soft kick: a sine falling from about 160 Hz to 50 Hz.
Buffer Kick(double punch);
// A light clap: two quick bursts of band-passed noise over a short body.
Buffer Snap(std::uint32_t seed);
// One shake of a small shaker; `accent` from 0 (soft) to 1.
Buffer Shaker(std::uint32_t seed, double accent);
// A short click like a wheel's pawl passing a peg, centred on `hz`.
Buffer Tick(std::uint32_t seed, double hz);
// Band-passed noise whose centre glides from `fromHz` to `toHz`, swelling and fading smoothly.
Buffer Whoosh(std::uint32_t seed, double seconds, double fromHz, double toHz, double q);
// A short puff of air, the body of a pop.
Buffer Puff(std::uint32_t seed, double seconds, double hz);

}  // namespace Tundrel::Synth
