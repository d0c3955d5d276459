#include "music.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

#include "mastering.h"
#include "percussion.h"
#include "voices.h"

namespace Tundrel::Synth {

namespace {

// Off-beat eighths land this much of a beat late: a light lilt rather than a full shuffle.
constexpr double kSwing = 0.04;

// The loop being built: a dry mix and a send to the room, into which notes are added by beat and
// wrap round at the end. Needs a tune of at least one bar (RenderLoop checks).
class LoopMixer {
 public:
  explicit LoopMixer(const Tune& tune)
      : _secondsPerBeat(60.0 / tune.bpm),
        _dry(SamplesFor(tune.Beats() * _secondsPerBeat), 0.0f),
        _send(_dry.size(), 0.0f) {}

  double Seconds(double beats) const { return beats * _secondsPerBeat; }

  void Add(const Buffer& note, double beat, float level, float room) {
    const std::size_t at = Offset(beat);
    MixWrapped(_dry, note, at, level);
    if (room > 0.0f) {
      MixWrapped(_send, note, at, level * room);
    }
  }

  // The room runs round the loop twice and only the second lap is kept: by then the echo at the
  // start is the one the end of the loop leaves behind.
  Buffer Finish() {
    Reverb room(1.0, 0.84, 0.3);
    Buffer out = _dry;
    for (int lap = 0; lap < 2; ++lap) {
      for (std::size_t i = 0; i < _send.size(); ++i) {
        const float wet = room.Process(_send[i]);
        if (lap == 1) {
          out[i] += 0.35f * wet;
        }
      }
    }
    return out;
  }

 private:
  std::size_t Offset(double beat) const {
    const double whole = std::floor(beat);
    double part = beat - whole;
    if (std::fabs(part - 0.5) < 1e-9) {
      part += kSwing;
    }
    return SamplesFor(Seconds(whole + part)) % _dry.size();
  }

  double _secondsPerBeat;
  Buffer _dry;
  Buffer _send;
};

// The tune's sections are eight bars of four beats.
int Section(double beat) { return static_cast<int>(beat / 32.0); }

void AddMelody(LoopMixer& mix, const Tune& tune) {
  for (const TuneNote& n : tune.melody) {
    const double hz = MidiToHz(n.midi);
    const double seconds = mix.Seconds(n.beats) * 0.92;
    const bool held = n.beats >= 1.5;
    mix.Add(Ocarina(hz, seconds, held ? 1.0 : 0.3), n.beat, 0.3f * n.velocity, 0.35f);
    // Glockenspiel over the ocarina, a warmer electric piano in the bridge.
    const BellTone bell =
        Section(n.beat) == 2 ? BellTone{1.0, 1.0, 0.1, 0.3} : BellTone{3.5, 0.9, 0.05, 0.3};
    mix.Add(Bell(hz, bell), n.beat, 0.16f * n.velocity, 0.35f);
  }
}

void AddAccompaniment(LoopMixer& mix, const Tune& tune) {
  for (const TuneNote& n : tune.bass) {
    mix.Add(RoundBass(MidiToHz(n.midi), mix.Seconds(n.beats) * 0.85), n.beat, 0.36f * n.velocity,
            0.0f);
  }
  for (const TuneNote& n : tune.arpeggio) {
    mix.Add(PluckString(MidiToHz(n.midi), 0.28, 0.5), n.beat, 0.13f * n.velocity, 0.3f);
  }
  for (const TuneChord& c : tune.pads) {
    std::vector<double> hz;
    for (int midi : c.midi) {
      hz.push_back(MidiToHz(midi - 12));
    }
    mix.Add(Pad(hz, mix.Seconds(c.beats)), c.beat, 0.45f, 0.3f);
  }
}

void AddDrums(LoopMixer& mix, const Tune& tune) {
  const Buffer kick = Kick(1.0);
  std::uint32_t seed = 500;
  for (const DrumHit& hit : tune.drums) {
    switch (hit.drum) {
      case Drum::Kick:
        mix.Add(kick, hit.beat, 0.42f * hit.velocity, 0.0f);
        break;
      case Drum::Snap:
        mix.Add(Snap(++seed), hit.beat, 0.22f * hit.velocity, 0.2f);
        break;
      case Drum::Shaker:
        mix.Add(Shaker(++seed, hit.velocity), hit.beat, 0.3f, 0.0f);
        break;
    }
  }
}

}  // namespace

void MixWrapped(Buffer& loop, const Buffer& note, std::size_t offset, float gain) {
  if (loop.empty()) {
    return;
  }
  std::size_t at = offset % loop.size();
  for (float s : note) {
    loop[at] += s * gain;
    if (++at == loop.size()) {
      at = 0;
    }
  }
}

void RotateToZeroCrossing(Buffer& loop, std::size_t searchSamples) {
  const std::size_t n = loop.size();
  if (n < 2) {
    return;
  }
  std::size_t best = 0;
  float bestStep = std::fabs(loop[n - 1]) + std::fabs(loop[0]);
  const std::size_t reach = std::min(searchSamples, n / 2);
  for (std::size_t d = 0; d <= 2 * reach; ++d) {
    const std::size_t k = (n + d - reach) % n;  // from -reach to +reach around the top
    const float before = loop[(k + n - 1) % n];
    const float after = loop[k];
    const bool crosses = (before <= 0.0f && after >= 0.0f) || (before >= 0.0f && after <= 0.0f);
    const float step = std::fabs(before) + std::fabs(after);
    if (crosses && step < bestStep) {
      best = k;
      bestStep = step;
    }
  }
  std::rotate(loop.begin(), loop.begin() + static_cast<std::ptrdiff_t>(best), loop.end());
}

Buffer RenderLoop(const Tune& tune) {
  if (tune.bars < 1 || tune.bpm <= 0.0) {
    throw std::invalid_argument("a tune needs at least one bar and a positive tempo");
  }
  LoopMixer mix(tune);
  AddMelody(mix, tune);
  AddAccompaniment(mix, tune);
  AddDrums(mix, tune);
  Buffer loop = mix.Finish();
  // Removing the mean keeps the loop centred without a filter whose state would break the seam.
  const double mean =
      std::accumulate(loop.begin(), loop.end(), 0.0) / static_cast<double>(loop.size());
  for (float& s : loop) {
    s = static_cast<float>(s - mean);
  }
  Scale(loop, DbToGain(kMusicPeakDb) / std::max(Peak(loop), 1e-6f));
  RotateToZeroCrossing(loop, SamplesFor(0.01));
  return loop;
}

}  // namespace Tundrel::Synth
