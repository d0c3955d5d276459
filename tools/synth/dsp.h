#pragma once
// The building blocks every sound is made of: sample buffers, oscillators, envelopes, filters,
// noise and a small reverb. All of it is deterministic so that every build writes the same bytes.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tundrel::Synth {

inline constexpr int kSampleRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

using Buffer = std::vector<float>;

std::size_t SamplesFor(double seconds);
double MidiToHz(double midi);
double DbToGain(double db);
double GainToDb(double gain);

// Adds `source` × gain into `target` from sample `offset` on, growing `target` when it is short.
void MixInto(Buffer& target, const Buffer& source, std::size_t offset, float gain = 1.0f);

// Fades the last `seconds` of the buffer to exactly zero along a raised cosine.
void FadeOut(Buffer& samples, double seconds);

// Fills a buffer of the given length with f(t), t in seconds: the shape of every recipe. The
// last 4 ms fade out, so a sound cut off before its envelope has died away never clicks.
template <typename F>
Buffer Render(double seconds, F&& sampleAt) {
  Buffer out(SamplesFor(seconds));
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<float>(sampleAt(static_cast<double>(i) / kSampleRate));
  }
  FadeOut(out, 0.004);
  return out;
}

// White noise from a fixed seed (xorshift); never fails.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : _state(seed == 0 ? 0x9E3779B9u : seed) {}
  float Next();      // uniform in [-1, 1)
  double Uniform();  // uniform in [0, 1)

 private:
  std::uint32_t _state;
};

// A phase accumulator in cycles, continuous while the frequency glides; never fails (a negative
// or absurd frequency just runs the phase backwards or aliases).
class Phase {
 public:
  double Next(double hz) {
    const double now = _cycles;
    _cycles += hz / kSampleRate;
    _cycles -= std::floor(_cycles);
    return now;
  }

 private:
  double _cycles = 0.0;
};

// sin(2π·cycles) from a table with linear interpolation: error below 1e-6, far under one
// 16-bit step, and several times faster than std::sin for the thousands of notes of the tune.
double Sine(double cycles);

// Saw and pulse with PolyBLEP corrections: bright without the fizz of aliased harmonics. Never
// fails; one object is one oscillator, so use one per voice.
class BlepOscillator {
 public:
  double Saw(double hz);
  double Pulse(double hz, double width);

 private:
  double _cycles = 0.0;
};

// Envelopes, t in seconds from the note's start.
// A soft attack (raised sine) then an exponential decay with the given time constant.
double Pluck(double t, double attack, double decay);
// Rises over `attack`, holds until `length`, then falls exponentially over `release`.
double Gate(double t, double attack, double length, double release);
// Glides exponentially from one value to another over `time`, then stays.
double Glide(double from, double to, double t, double time);
// Raised-cosine window over [0, length]: zero at both ends.
double Hump(double t, double length);

// One-pole filter: a gentle 6 dB/octave low-pass, with its complementary high-pass. Stable for
// any cutoff above zero; one object filters one signal (Low and High share the state).
class OnePole {
 public:
  explicit OnePole(double hz);
  float Low(float x);
  float High(float x) { return x - Low(x); }

 private:
  float _coefficient = 0.0f;
  float _state = 0.0f;
};

// State-variable filter (trapezoidal): stable while its cutoff moves every sample, with cutoffs
// above 0.45 × the sample rate held there. The band-pass is normalised to unity gain at its
// centre, so q narrows it without making it louder.
class Svf {
 public:
  struct Out {
    float low, band, high;
  };
  Out Process(float x, double hz, double q);

 private:
  double _ic1 = 0.0, _ic2 = 0.0;
  // The coefficients of the last cutoff and q: most voices keep them fixed, and tan() is slow.
  double _hz = -1.0, _q = -1.0;
  double _k = 0.0, _a1 = 0.0, _a2 = 0.0, _a3 = 0.0;
};

// A room: parallel damped combs into series all-passes; returns the wet signal only. Stable for
// feedback below 1; delay lines never shrink below 8 samples, however small the room.
class Reverb {
 public:
  // size scales the delay lengths (1 = a hall, 0.4 = a small room); feedback sets the tail.
  Reverb(double size, double feedback, double damping);
  float Process(float x);

 private:
  struct Comb {
    std::vector<float> line;
    std::size_t pos = 0;
    float store = 0.0f;
  };
  struct AllPass {
    std::vector<float> line;
    std::size_t pos = 0;
  };
  std::array<Comb, 6> _combs;
  std::array<AllPass, 3> _allPasses;
  float _feedback;
  float _damping;
};

}  // namespace Tundrel::Synth
