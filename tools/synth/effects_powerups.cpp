// The four powerups: change colour, shuffle, rocket and bomb.
#include <cmath>

#include "effects.h"
#include "mastering.h"
#include "percussion.h"
#include "voices.h"

namespace Tundrel::Synth {

namespace {

// A magic-wand swirl rising into a two-note "bling", with glitter.
Buffer ChangeColor() {
  Phase carrier, modulator;
  Buffer raw = Render(0.42, [&](double t) {
    const double hz = Glide(700.0, 1760.0, t, 0.36) * (1.0 + 0.03 * std::sin(kTwoPi * 9.0 * t));
    const double index = 0.8 + 0.6 * std::sin(kTwoPi * 6.0 * t);
    const double fm = std::sin(kTwoPi * carrier.Next(hz) + index * Sine(modulator.Next(2.0 * hz)));
    return 0.45 * Hump(t, 0.42) * fm;
  });
  const BellTone bling{3.5, 1.1, 0.05, 0.18};
  MixInto(raw, Bell(MidiToHz(88), bling), SamplesFor(0.28), 0.45f);  // E6
  MixInto(raw, Bell(MidiToHz(95), bling), SamplesFor(0.31), 0.35f);  // B6
  MixInto(raw, Sparkle(50, 0.4, 14, 2500.0, 8000.0), SamplesFor(0.05), 0.35f);
  AddRoom(raw, 0.5, 0.7, 0.22);
  return raw;
}

// The whole board reshuffled: a swirl of air with a quick riffle of soft clicks across it.
Buffer Shuffle() {
  Buffer raw = Whoosh(60, 0.5, 500.0, 2500.0, 1.5);
  Scale(raw, 0.6);
  Noise jitter(61);
  double at = 0.03;
  for (std::uint32_t i = 0; at < 0.44; ++i) {
    const double level = 0.3 + 0.7 * Hump(at, 0.47);
    MixInto(raw, Whoosh(62 + i, 0.035, 2400.0, 3600.0, 1.2), SamplesFor(at),
            static_cast<float>(0.5 * level));
    at += 0.024 + 0.014 * jitter.Uniform();
  }
  // Rounded off above 7 kHz: a swish of paper rather than a hiss.
  OnePole soften(7000.0), softer(7000.0);
  for (float& s : raw) {
    s = softer.Low(soften.Low(s));
  }
  AddRoom(raw, 0.4, 0.6, 0.12);
  return raw;
}

// A firework whistle rising through a rush of air, ending in a bright pop and glitter.
Buffer Rocket() {
  Phase whistle;
  Buffer raw = Render(0.5, [&](double t) {
    const double hz = Glide(420.0, 1900.0, t, 0.45) * (1.0 + 0.015 * std::sin(kTwoPi * 14.0 * t));
    const double p = whistle.Next(hz);
    return 0.5 * Gate(t, 0.02, 0.4, 0.05) * (Sine(p) + 0.2 * Sine(2.0 * p));
  });
  Buffer rush = Whoosh(70, 0.55, 300.0, 4500.0, 1.8);
  MixInto(raw, rush, 0, 0.8f);
  Phase pop;
  MixInto(raw,
          Render(0.13,
                 [&](double t) {
                   return Pluck(t, 0.001, 0.02) * Sine(pop.Next(Glide(900.0, 2400.0, t, 0.03)));
                 }),
          SamplesFor(0.45), 0.5f);
  MixInto(raw, Sparkle(71, 0.25, 10, 3000.0, 8000.0), SamplesFor(0.47), 0.35f);
  AddRoom(raw, 0.5, 0.7, 0.18);
  return raw;
}

// A round cartoon "boom": a falling thud rich in the low-mid harmonics a phone speaker can play,
// a rumble that darkens as it fades, and a soft "poof" of air. Gently saturated so it feels big
// without a harsh edge.
Buffer Bomb() {
  Phase body;
  Noise noise(80);
  Svf rumble, poof;
  OnePole soften(4500.0), softer(4500.0);
  Buffer raw = Render(1.0, [&](double t) {
    const double p = body.Next(55.0 + 170.0 * std::exp(-t / 0.08));
    const double thud =
        Pluck(t, 0.003, 0.18) * (Sine(p) + 0.5 * Sine(2.0 * p) + 0.25 * Sine(3.0 * p));
    const float n = noise.Next();
    const double dark =
        Pluck(t, 0.002, 0.2) * rumble.Process(n, Glide(3000.0, 250.0, t, 0.4), 0.8).low;
    const double air = Pluck(t, 0.004, 0.09) * poof.Process(n, 700.0, 1.0).band;
    const double boom = std::tanh(1.6 * (0.6 * thud + 0.8 * dark + 0.6 * air)) / 1.3;
    return softer.Low(soften.Low(static_cast<float>(boom)));
  });
  AddRoom(raw, 0.6, 0.7, 0.22);
  return raw;
}

}  // namespace

void AddPowerupEffects(std::vector<NamedSound>& out) {
  out.push_back({"change_color", FinishEffect(ChangeColor(), kEffectLoudnessDb)});
  out.push_back({"shuffle", FinishEffect(Shuffle(), kEffectLoudnessDb - 2.0)});
  out.push_back({"rocket", FinishEffect(Rocket(), kEffectLoudnessDb)});
  out.push_back({"bomb", FinishEffect(Bomb(), kEffectLoudnessDb)});
}

}  // namespace Tundrel::Synth
