// Buttons, selecting a group, and the ratchet of the lucky wheel.
#include <cmath>

#include "effects.h"
#include "mastering.h"
#include "percussion.h"

namespace Tundrel::Synth {

namespace {

// A soft, short "plip": a bright tone dropping quickly onto a small wooden body.
Buffer ButtonPress() {
  Phase tone, overtone, body;
  Buffer raw = Render(0.16, [&](double t) {
    const double hz = Glide(1250.0, 880.0, t, 0.02);
    const double ring = Sine(tone.Next(hz)) + 0.22 * Sine(overtone.Next(2.0 * hz));
    const double knock = Sine(body.Next(Glide(430.0, 260.0, t, 0.02)));
    return Pluck(t, 0.0015, 0.026) * ring + 0.5 * Pluck(t, 0.001, 0.012) * knock;
  });
  AddRoom(raw, 0.3, 0.6, 0.08);
  return raw;
}

// A kitten's "mew": a reedy tone whose pitch rises and falls while two formants move from a
// closed "m-ee" to an open "ow".
Buffer SelectTile() {
  constexpr double kLength = 0.24;
  BlepOscillator reed;
  Phase fundamental;
  Svf first, second;
  Buffer raw = Render(kLength, [&](double t) {
    const double rise = 0.35 * kLength;
    const double hz =
        t < rise ? Glide(640.0, 1030.0, t, rise) : Glide(1030.0, 760.0, t - rise, kLength - rise);
    const double wobble = 1.0 + 0.01 * std::sin(kTwoPi * 18.0 * t);
    const double source = reed.Pulse(hz * wobble, 0.25);
    const double open = std::sin(kPi * std::min(t / (0.8 * kLength), 1.0));
    const double f1 = 380.0 + 520.0 * open;
    const double f2 = Glide(2300.0, 1350.0, t, kLength);
    const double voice = 0.8 * first.Process(static_cast<float>(source), f1, 5.0).band +
                         0.45 * second.Process(static_cast<float>(source), f2, 7.0).band +
                         0.3 * Sine(fundamental.Next(hz * wobble));
    return Gate(t, 0.02, kLength - 0.07, 0.025) * voice;
  });
  AddRoom(raw, 0.35, 0.6, 0.1);
  return raw;
}

// The wheel turns for four seconds, slowing down: ticks follow that slowing (a quadratic
// ease-out), fading away as it nears its stop, over a light whirr at the start.
Buffer Spin() {
  constexpr double kTurn = 4.0;
  constexpr double kHeard = 3.0;
  constexpr double kTicks = 40.0;
  Buffer raw = Whoosh(11, 0.9, 500.0, 1500.0, 0.9);
  Scale(raw, 0.25);
  Noise jitter(12);
  for (int n = 1; n < static_cast<int>(kTicks); ++n) {
    const double at = kTurn * (1.0 - std::sqrt(1.0 - n / kTicks));
    if (at > kHeard) {
      break;
    }
    const double speed = 1.0 - at / kTurn;
    const double hz = 2600.0 * (0.95 + 0.1 * jitter.Uniform());
    MixInto(raw, Tick(100u + static_cast<std::uint32_t>(n), hz), SamplesFor(at),
            static_cast<float>(0.5 + 0.5 * speed));
  }
  raw.resize(SamplesFor(kHeard), 0.0f);
  FadeEdges(raw, 0.0, 0.8);
  AddRoom(raw, 0.3, 0.5, 0.08);
  return raw;
}

}  // namespace

void AddInterfaceEffects(std::vector<NamedSound>& out) {
  out.push_back({"button_press", FinishEffect(ButtonPress(), kEffectLoudnessDb - 3.0)});
  out.push_back({"select_tile", FinishEffect(SelectTile(), kEffectLoudnessDb - 2.0)});
  out.push_back({"spin", FinishEffect(Spin(), kEffectLoudnessDb - 3.0)});
}

}  // namespace Tundrel::Synth
