/*
 * Turns times, phases and input samples into audio at kSampleRate. The envelopes depend only on
 * their arguments, so they can be evaluated at any time t. The noise source, oscillators, filters
 * and reverb carry state from one call to the next, so each object needs one call per sample, in
 * order. MixInto and FadeOut then work on whole buffers of finished samples.
 */
#include "dsp.h"

#include <algorithm>

namespace Tundrel::Synth {

// Rounds to the nearest sample: 0.004 s is 176.4, giving 176. Negative times give 0 instead of
// reaching the unsigned cast.
std::size_t SamplesFor(double seconds) {
  return seconds <= 0.0 ? 0 : static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

double MidiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }
double DbToGain(double db) { return std::pow(10.0, db / 20.0); }
// Silence maps to -200 dB because the logarithm of zero is not finite.
double GainToDb(double gain) { return gain <= 0.0 ? -200.0 : 20.0 * std::log10(gain); }

// An offset past the end of the target leaves a gap of zeros before the source.
void MixInto(Buffer& target, const Buffer& source, std::size_t offset, float gain) {
  if (target.size() < offset + source.size()) {
    target.resize(offset + source.size(), 0.0f);
  }
  for (std::size_t i = 0; i < source.size(); ++i) {
    target[offset + i] += source[i] * gain;
  }
}

void FadeOut(Buffer& samples, double seconds) {
  const std::size_t n = samples.size();
  const std::size_t length = std::min(n, SamplesFor(seconds));
  for (std::size_t i = 0; i < length; ++i) {
    // i = 0 is the last sample, which ends exactly on zero.
    samples[n - 1 - i] *=
        static_cast<float>(0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / length));
  }
}

float Noise::Next() { return static_cast<float>(Uniform() * 2.0 - 1.0); }

// The xorshift steps never turn a nonzero state into zero, where the generator would stick; the
// constructor replaces a zero seed for the same reason.
double Noise::Uniform() {
  _state ^= _state << 13;
  _state ^= _state >> 17;
  _state ^= _state << 5;
  return static_cast<double>(_state) / 4294967296.0;
}

namespace {

constexpr std::size_t kSineTableSize = 4096;

// Built on the first call. The extra last entry lets interpolation read index + 1 from the final
// cell.
const std::array<float, kSineTableSize + 1>& SineTable() {
  static const std::array<float, kSineTableSize + 1> table = [] {
    std::array<float, kSineTableSize + 1> values{};
    for (std::size_t i = 0; i <= kSineTableSize; ++i) {
      values[i] = static_cast<float>(std::sin(kTwoPi * static_cast<double>(i) / kSineTableSize));
    }
    return values;
  }();
  return table;
}

}  // namespace

double Sine(double cycles) {
  const std::array<float, kSineTableSize + 1>& table = SineTable();
  const double position = (cycles - std::floor(cycles)) * kSineTableSize;
  // A tiny negative phase can round up to a full cycle, making position 4096; the clamp keeps
  // index + 1 inside the table.
  const auto index = std::min(static_cast<std::size_t>(position), kSineTableSize - 1);
  const double fraction = position - static_cast<double>(index);
  return table[index] + fraction * (table[index + 1] - table[index]);
}

namespace {
// The PolyBLEP residual around a discontinuity at phase 0, for a step of height 2.
double PolyBlep(double t, double dt) {
  // Only the samples within one step of the wrap are corrected. At t = 0 this returns -1, so Saw
  // yields 0, the middle of its jump from 1 to -1.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}
}  // namespace

double BlepOscillator::Saw(double hz) {
  const double dt = hz / kSampleRate;
  const double value = 2.0 * _cycles - 1.0 - PolyBlep(_cycles, dt);
  _cycles += dt;
  _cycles -= std::floor(_cycles);
  return value;
}

double BlepOscillator::Pulse(double hz, double width) {
  const double dt = hz / kSampleRate;
  double value = _cycles < width ? 1.0 : -1.0;
  value += PolyBlep(_cycles, dt);
  // Shifts the phase so the falling edge sits at 0, where PolyBlep expects it: with width 0.25,
  // phase 0.2 becomes 0.95.
  double falling = _cycles - width;
  falling -= std::floor(falling);
  value -= PolyBlep(falling, dt);
  _cycles += dt;
  _cycles -= std::floor(_cycles);
  return value;
}

// Both pieces equal 1 at t = attack, so they join without a step. A zero attack skips the
// division.
double Pluck(double t, double attack, double decay) {
  if (t < 0.0) {
    return 0.0;
  }
  if (t < attack) {
    const double s = std::sin(0.5 * kPi * t / attack);
    return s * s;
  }
  return std::exp(-(t - attack) / decay);
}

double Gate(double t, double attack, double length, double release) {
  if (t < 0.0) {
    return 0.0;
  }
  const double rise = t < attack ? std::sin(0.5 * kPi * t / attack) : 1.0;
  // Still follows the attack after `length`, so a note shorter than its attack releases without a
  // jump.
  const double level = rise * rise;
  if (t < length) {
    return level;
  }
  return level * std::exp(-(t - length) / release);
}

// Moves by equal ratios in equal times: halfway from 440 to 880 is about 622. Both ends must be
// nonzero and share a sign.
double Glide(double from, double to, double t, double time) {
  const double k = std::clamp(t / time, 0.0, 1.0);
  return from * std::pow(to / from, k);
}

double Hump(double t, double length) {
  if (t <= 0.0 || t >= length) {
    return 0.0;
  }
  return 0.5 - 0.5 * std::cos(kTwoPi * t / length);
}

OnePole::OnePole(double hz)
    : _coefficient(static_cast<float>(1.0 - std::exp(-kTwoPi * hz / kSampleRate))) {}

float OnePole::Low(float x) {
  _state += _coefficient * (x - _state);
  return _state;
}

Svf::Out Svf::Process(float x, double hz, double q) {
  if (hz != _hz || q != _q) {
    _hz = hz;
    _q = q;
    // The cap keeps tan() away from its pole at half the sample rate.
    const double g = std::tan(kPi * std::min(hz, 0.45 * kSampleRate) / kSampleRate);
    _k = 1.0 / q;
    _a1 = 1.0 / (1.0 + g * (g + _k));
    _a2 = g * _a1;
    _a3 = g * _a2;
  }
  const double v3 = x - _ic2;
  const double v1 = _a1 * _ic1 + _a2 * v3;
  const double v2 = _ic2 + _a2 * _ic1 + _a3 * v3;
  _ic1 = 2.0 * v1 - _ic1;
  _ic2 = 2.0 * v2 - _ic2;
  // The three outputs add up to x, apart from rounding.
  return {static_cast<float>(v2), static_cast<float>(_k * v1),
          static_cast<float>(x - _k * v1 - v2)};
}

Reverb::Reverb(double size, double feedback, double damping)
    : _feedback(static_cast<float>(feedback)), _damping(static_cast<float>(damping)) {
  // Mutually prime lengths so the echoes do not pile up into a pitched ring.
  constexpr std::array<int, 6> kCombs{1116, 1188, 1277, 1356, 1422, 1557};
  constexpr std::array<int, 3> kAllPasses{556, 441, 341};
  for (std::size_t i = 0; i < kCombs.size(); ++i) {
    _combs[i].line.assign(static_cast<std::size_t>(std::max(8.0, kCombs[i] * size)), 0.0f);
  }
  for (std::size_t i = 0; i < kAllPasses.size(); ++i) {
    _allPasses[i].line.assign(static_cast<std::size_t>(std::max(8.0, kAllPasses[i] * size)), 0.0f);
  }
}

float Reverb::Process(float x) {
  float sum = 0.0f;
  for (Comb& comb : _combs) {
    // Reading the slot before overwriting it makes the delay exactly one line length. The
    // low-passed store feeds back, so high frequencies die away sooner.
    const float out = comb.line[comb.pos];
    comb.store = out * (1.0f - _damping) + comb.store * _damping;
    comb.line[comb.pos] = x + comb.store * _feedback;
    if (++comb.pos == comb.line.size()) {
      comb.pos = 0;
    }
    sum += out;
  }
  float y = sum * (1.0f / static_cast<float>(_combs.size()));
  for (AllPass& pass : _allPasses) {
    const float delayed = pass.line[pass.pos];
    const float out = delayed - y;
    pass.line[pass.pos] = y + delayed * 0.5f;
    if (++pass.pos == pass.line.size()) {
      pass.pos = 0;
    }
    y = out;
  }
  return y;
}

}  // namespace Tundrel::Synth
