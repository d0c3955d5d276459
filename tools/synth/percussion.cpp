/*
 * Builds each hit by giving Render a function that computes one sample from the time t, then
 * closing the result with a short fade. Oscillators, filters and noise sources are locals captured
 * by reference, so their state runs on through one hit and starts afresh with the next call.
 */
#include "percussion.h"

#include <cmath>

#include "mastering.h"

namespace Tundrel::Synth {

namespace {

// Every hit ends on silence, whatever its envelope did.
Buffer ClosedHit(Buffer samples) {
  FadeOut(samples, 0.008);
  return samples;
}

}  // namespace

Buffer Kick(double punch) {
  Phase phase;
  return ClosedHit(Render(0.32, [&](double t) {
    // The pitch is 160 Hz at t = 0, about 90 Hz after 30 ms and about 54 Hz after 100 ms.
    const double hz = 50.0 + 110.0 * std::exp(-t / 0.03);
    return punch * Pluck(t, 0.002, 0.09) * Sine(phase.Next(hz));
  }));
}

Buffer Snap(std::uint32_t seed) {
  Noise noise(seed);
  Svf filter;
  Phase body;
  return ClosedHit(Render(0.2, [&](double t) {
    // The second burst is the same envelope shape shifted 11 ms later, so its time is negative
    // until then.
    const double bursts = Pluck(t, 0.001, 0.012) + 0.8 * Pluck(t - 0.011, 0.001, 0.045);
    const double hiss = filter.Process(noise.Next(), 1900.0, 1.4).band;
    return 0.9 * bursts * hiss + 0.25 * Pluck(t, 0.001, 0.02) * Sine(body.Next(210.0));
  }));
}

Buffer Shaker(std::uint32_t seed, double accent) {
  Noise noise(seed);
  Svf filter;
  return ClosedHit(Render(0.09, [&](double t) {
    const double hiss = filter.Process(noise.Next(), 7500.0, 0.9).band;
    // The constant term keeps an unaccented shake audible: the level runs from 0.25 at accent 0 to
    // 0.65 at accent 1.
    return (0.25 + 0.4 * accent) * Pluck(t, 0.006, 0.02) * hiss;
  }));
}

Buffer Tick(std::uint32_t seed, double hz) {
  Noise noise(seed);
  Svf filter;
  Phase ring;
  return ClosedHit(Render(0.045, [&](double t) {
    const double click = filter.Process(noise.Next(), hz, 4.0).band;
    return Pluck(t, 0.001, 0.004) * click +
           0.5 * Pluck(t, 0.001, 0.009) * Sine(ring.Next(hz * 0.72));
  }));
}

Buffer Whoosh(std::uint32_t seed, double seconds, double fromHz, double toHz, double q) {
  Noise noise(seed);
  Svf filter;
  return ClosedHit(Render(seconds, [&](double t) {
    const double hz = Glide(fromHz, toHz, t, seconds);
    return 1.5 * Hump(t, seconds) * filter.Process(noise.Next(), hz, q).band;
  }));
}

Buffer Puff(std::uint32_t seed, double seconds, double hz) {
  Noise noise(seed);
  Svf filter;
  return ClosedHit(Render(seconds, [&](double t) {
    // The decay scales with the length, so a 0.1 s puff gets 20 ms.
    return Pluck(t, 0.001, seconds / 5.0) * filter.Process(noise.Next(), hz, 0.9).low;
  }));
}

}  // namespace Tundrel::Synth
