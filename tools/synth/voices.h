#pragma once
// The pitched instruments shared by the effects and the tune. Each call returns one whole note,
// from a soft attack to silence, starting and ending on zero, with peaks of about 1 at most.
#include <cstdint>
#include <vector>

#include "dsp.h"

namespace Tundrel::Synth {

// A fixed-frequency sine by recurrence: two multiply-adds a sample instead of a sin() call,
// which keeps the many partials of the tune cheap even in a sanitizer build. It drifts by less
// than 1e-6 over a note's few seconds; it is not meant for minutes.
class Resonator {
 public:
  explicit Resonator(double hz);
  float Next();

 private:
  double _k;
  double _y1;
  double _y2;
};

// The tone of an FM bell: ratio 3.5 gives a glockenspiel, 1 a soft electric piano. Bell() lowers
// the index of high notes on its own, so no setting here can make sidebands fold back.
struct BellTone {
  double ratio = 3.5;
  double index = 1.2;        // brightness at the strike
  double indexDecay = 0.08;  // how fast the brightness fades, seconds
  double decay = 0.35;       // how fast the note fades, seconds
};
Buffer Bell(double hz, const BellTone& tone = {});

// A wooden bar: a fundamental and the quick, higher partials of a struck marimba.
Buffer Marimba(double hz, double decay, double hardness);

// A plucked string made of harmonics that fade faster the higher they are.
Buffer PluckString(double hz, double decay, double brightness);

// A breathy, round flute-like tone with a vibrato that grows in after the attack.
Buffer Ocarina(double hz, double seconds, double vibrato);

// A pulse wave softened by a low-pass whose cutoff opens at the start of the note ("wah").
Buffer SoftSquare(double hz, double seconds, double cutoffHz, double vibrato);

// A rounded bass note with a light pluck.
Buffer RoundBass(double hz, double seconds);

// Slow, warm chord of detuned saws behind a low-pass.
Buffer Pad(const std::vector<double>& hz, double seconds);

// `count` tiny high bell pings scattered over `seconds`: glitter for rewards and magic.
Buffer Sparkle(std::uint32_t seed, double seconds, int count, double lowHz, double highHz);

}  // namespace Tundrel::Synth
