/*
 * Renders single notes of several instruments into sample buffers. The struck and plucked voices
 * multiply sines by a level that shrinks by a constant factor per sample; the sustained ones shape
 * an oscillator with a gate and render a tail beyond `seconds` for the release. Oscillators,
 * filters and noise are local to a call, so notes do not affect one another. The voices finish
 * through Closed, except Sparkle, whose pings are Bell notes that have already been through it.
 */
#include "voices.h"

#include <algorithm>
#include <cmath>

#include "mastering.h"

namespace Tundrel::Synth {

namespace {

// The first `length` samples of a strike rise along a raised sine; 1 after that.
double Onset(std::size_t i, std::size_t length) {
  // Also covers a length of 0, which would otherwise divide by zero.
  if (i >= length) {
    return 1.0;
  }
  const double s = std::sin(0.5 * kPi * static_cast<double>(i) / static_cast<double>(length));
  return s * s;
}

// Every note ends on silence, whatever its envelope did, so that summed notes never click.
Buffer Closed(Buffer samples) {
  FadeOut(samples, 0.012);
  return samples;
}

}  // namespace

// Uses sin(n*w) = 2*cos(w)*sin((n-1)*w) - sin((n-2)*w). Seeding with the sines at -w and -2w makes
// the first Next() return 0, so a note starts at a zero crossing.
Resonator::Resonator(double hz) {
  const double w = kTwoPi * hz / kSampleRate;
  _k = 2.0 * std::cos(w);
  _y1 = std::sin(-w);
  _y2 = std::sin(-2.0 * w);
}

float Resonator::Next() {
  const double y = _k * _y1 - _y2;
  _y2 = _y1;
  _y1 = y;
  return static_cast<float>(y);
}

Buffer Bell(double hz, const BellTone& tone) {
  Phase carrier;
  Resonator modulator(hz * tone.ratio);
  // Five decay times bring the level down to about 0.7%, and Closed fades out the rest.
  const double seconds = 0.01 + 5.0 * tone.decay;
  // Sidebands above the Nyquist limit would fold back as stray whistles: a high note gets only
  // as much modulation as keeps all but its faintest sidebands below 20 kHz.
  const double headroom = ((0.45 * kSampleRate / hz) - 1.0) / tone.ratio - 2.0;
  // Very high notes have negative headroom and end up as a plain sine.
  const double strike = std::clamp(headroom, 0.0, tone.index);
  const double indexFall = std::exp(-1.0 / (tone.indexDecay * kSampleRate));
  const double levelFall = std::exp(-1.0 / (tone.decay * kSampleRate));
  const std::size_t attack = SamplesFor(0.0015);
  double index = strike;
  double level = 1.0;
  Buffer out(SamplesFor(seconds));
  for (std::size_t i = 0; i < out.size(); ++i) {
    // The modulation keeps a little of its brightness after the strike has faded.
    const double depth = (index + 0.15 * strike) / kTwoPi;
    out[i] = static_cast<float>(level * Onset(i, attack) *
                                Sine(carrier.Next(hz) + depth * modulator.Next()));
    index *= indexFall;
    // The decay waits for the attack to finish, so the strike reaches its full level.
    if (i >= attack) {
      level *= levelFall;
    }
  }
  return Closed(std::move(out));
}

Buffer Marimba(double hz, double decay, double hardness) {
  struct Partial {
    double ratio, level, decay;
  };
  const Partial partials[] = {{1.0, 1.0, decay},
                              {3.93, 0.35 * hardness, decay * 0.25},
                              {9.2, 0.12 * hardness, decay * 0.1}};
  Buffer out(SamplesFor(0.01 + 6.0 * decay), 0.0f);
  for (const Partial& p : partials) {
    // A partial this high would alias, so it is left out and the others still sound.
    if (hz * p.ratio > 0.45 * kSampleRate) {
      continue;
    }
    Resonator sine(hz * p.ratio);
    const double fall = std::exp(-1.0 / (p.decay * kSampleRate));
    double level = p.level;
    for (std::size_t i = 0; i < out.size(); ++i) {
      out[i] += static_cast<float>(level * Onset(i, 44) * sine.Next());
      level *= fall;
    }
  }
  // At hardness 1 the partial levels add up to 1.47, which this brings to about 1.03.
  Scale(out, 0.7);
  return Closed(std::move(out));
}

Buffer PluckString(double hz, double decay, double brightness) {
  Buffer out(SamplesFor(0.01 + 5.0 * decay), 0.0f);
  // Brightness 0 puts the second harmonic at 2^-1.7, about 0.31 of its shape; brightness 1 at
  // about 0.57.
  const double tilt = 1.7 - 0.9 * brightness;
  for (int k = 1; k <= 12; ++k) {
    // Later harmonics are higher still, so the loop can end here. The limit of 0.4 leaves room for
    // the stretch below, which raises the twelfth harmonic by almost 6%.
    if (hz * k > 0.4 * kSampleRate) {
      break;
    }
    // Plucked a fifth of the way along the string: every fifth harmonic is missing.
    const double shape = std::fabs(std::sin(kPi * k * 0.21));
    double level = shape * std::pow(k, -tilt);
    const double partialDecay = decay / (1.0 + 0.45 * (k - 1));
    const double fall = std::exp(-1.0 / (partialDecay * kSampleRate));
    // Each partial stops once it has faded 80 dB: the high ones die long before the note ends.
    const std::size_t audible = std::min(out.size(), SamplesFor(partialDecay * 9.2));
    Resonator sine(hz * k * (1.0 + 0.0004 * k * k));
    for (std::size_t i = 0; i < audible; ++i) {
      out[i] += static_cast<float>(level * Onset(i, 88) * sine.Next());
      level *= fall;
    }
  }
  Scale(out, 0.6);
  return Closed(std::move(out));
}

Buffer Ocarina(double hz, double seconds, double vibrato) {
  Phase phase;
  // The seed comes from the pitch, so repeating a note repeats its breath noise.
  Noise breath(static_cast<std::uint32_t>(hz * 131.0) + 7u);
  Svf breathFilter;
  return Closed(Render(seconds + 0.35, [&](double t) {
    const double wobble =
        vibrato * std::clamp((t - 0.12) / 0.25, 0.0, 1.0) * std::sin(kTwoPi * 5.3 * t);
    // Vibrato changes the step of a running phase, so the pitch bends without a jump in the wave.
    const double p = phase.Next(hz * (1.0 + 0.006 * wobble));
    const double tone = Sine(p) + 0.14 * Sine(2.0 * p) + 0.05 * Sine(3.0 * p);
    const double air = breathFilter.Process(breath.Next(), 2.0 * hz, 3.0).band;
    // Breath starts at 0.62 and settles at 0.12 within a fraction of a second.
    const double chiff = 0.5 * std::exp(-t / 0.03) + 0.12;
    return 0.8 * Gate(t, 0.025, seconds, 0.07) * (tone + chiff * air);
  }));
}

Buffer SoftSquare(double hz, double seconds, double cutoffHz, double vibrato) {
  BlepOscillator osc;
  Svf filter;
  return Closed(Render(seconds + 0.3, [&](double t) {
    const double wobble =
        vibrato * std::clamp((t - 0.1) / 0.3, 0.0, 1.0) * std::sin(kTwoPi * 5.6 * t);
    const double raw = osc.Pulse(hz * (1.0 + 0.008 * wobble), 0.35);
    // Starts at cutoffHz + hz and sinks towards 0.45 * cutoffHz + hz: for 2000 and 440, from 2440
    // to 1340. Adding hz keeps the fundamental below the cutoff.
    const double cutoff = cutoffHz * (0.45 + 0.55 * std::exp(-t / 0.12)) + hz;
    return 0.45 * Gate(t, 0.012, seconds, 0.06) *
           filter.Process(static_cast<float>(raw), cutoff, 0.9).low;
  }));
}

Buffer RoundBass(double hz, double seconds) {
  Phase phase;
  return Closed(Render(seconds + 0.12, [&](double t) {
    const double p = phase.Next(hz);
    const double tone = Sine(p) + 0.35 * Sine(2.0 * p) + 0.1 * Sine(3.0 * p);
    const double env = Gate(t, 0.006, seconds, 0.04) * (0.55 + 0.45 * std::exp(-t / 0.12));
    // The envelope sits inside the tanh, so saturation eases off as the note fades.
    return 0.75 * std::tanh(1.2 * tone * env);
  }));
}

Buffer Pad(const std::vector<double>& hz, double seconds) {
  Buffer out(SamplesFor(seconds + 0.6), 0.0f);
  for (double note : hz) {
    // A pair of saws 0.7% apart beats slowly: 400 Hz becomes 398.6 and 401.4.
    for (double detune : {-0.0035, 0.0035}) {
      BlepOscillator saw;
      // Filters hold state, so each saw gets its own pair.
      OnePole first(1400.0), second(1800.0);
      for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const float raw = static_cast<float>(saw.Saw(note * (1.0 + detune)));
        out[i] +=
            static_cast<float>(0.12 * Gate(t, 0.18, seconds, 0.25) * second.Low(first.Low(raw)));
      }
    }
  }
  return Closed(std::move(out));
}

Buffer Sparkle(std::uint32_t seed, double seconds, int count, double lowHz, double highHz) {
  Noise random(seed);
  Buffer out;
  for (int i = 0; i < count; ++i) {
    const double at = random.Uniform() * seconds;
    // Spreads pitches evenly by ratio, so a draw of 0.5 between 2000 and 8000 gives 4000. Both
    // limits must be positive.
    const double hz = lowHz * std::pow(highHz / lowHz, random.Uniform());
    const double level = 0.25 + 0.35 * random.Uniform();
    // Braced initialisers are evaluated left to right, which fixes the order of the draws for a
    // given seed.
    const BellTone glint{2.0 + random.Uniform() * 2.0, 0.6, 0.02, 0.03 + 0.05 * random.Uniform()};
    MixInto(out, Bell(hz, glint), SamplesFor(at), static_cast<float>(level));
  }
  return out;
}

}  // namespace Tundrel::Synth
