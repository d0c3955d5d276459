/*
 * Shapes sample buffers in place and brings separately rendered sounds to a matched level.
 * FinishEffect chains the steps: DC removal, trimming and fades alter the waveform first, then
 * loudness and peak are measured on the result and a single gain is applied. Measuring earlier
 * would describe a signal that no longer exists.
 */
#include "mastering.h"

#include <algorithm>
#include <cmath>

namespace Tundrel::Synth {

float Peak(const Buffer& samples) {
  float peak = 0.0f;
  for (float s : samples) {
    peak = std::max(peak, std::fabs(s));
  }
  return peak;
}

double ShortTermLoudnessDb(const Buffer& samples) {
  // Two one-pole high-passes at 200 Hz: a 12 dB/octave roll-off like a small speaker's.
  OnePole first(200.0), second(200.0);
  std::vector<double> squares(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double y = second.High(first.High(samples[i]));
    squares[i] = y * y;
  }
  // A clip shorter than 50 ms is measured over its whole length, so the window is zero just for an
  // empty buffer.
  const std::size_t window = std::min(samples.size(), SamplesFor(0.05));
  if (window == 0) {
    return -200.0;
  }
  double sum = 0.0;
  for (std::size_t i = 0; i < window; ++i) {
    sum += squares[i];
  }
  double loudest = sum;
  for (std::size_t i = window; i < squares.size(); ++i) {
    // Slides the window by one sample: the entering square is added and the one leaving is
    // dropped, so the cost doesn't grow with the window.
    sum += squares[i] - squares[i - window];
    loudest = std::max(loudest, sum);
  }
  return GainToDb(std::sqrt(std::max(loudest, 0.0) / static_cast<double>(window)));
}

void Scale(Buffer& samples, double gain) {
  for (float& s : samples) {
    s = static_cast<float>(s * gain);
  }
}

void RemoveDc(Buffer& samples) {
  // A 15 Hz high-pass, inaudible, keeps the waveform centred so the fades end on zero.
  OnePole lowpass(15.0);
  for (float& s : samples) {
    s -= lowpass.Low(s);
  }
}

void TrimTail(Buffer& samples, double belowPeakDb) {
  const float threshold = static_cast<float>(Peak(samples) * DbToGain(belowPeakDb));
  std::size_t end = samples.size();
  // The comparison is strict, so an all-zero buffer, whose threshold is 0, keeps its full length.
  while (end > 0 && std::fabs(samples[end - 1]) < threshold) {
    --end;
  }
  samples.resize(end);
}

void FadeEdges(Buffer& samples, double inSeconds, double outSeconds) {
  const std::size_t n = samples.size();
  const std::size_t in = std::min(n, SamplesFor(inSeconds));
  for (std::size_t i = 0; i < in; ++i) {
    samples[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / in));
  }
  FadeOut(samples, outSeconds);
}

void AddRoom(Buffer& samples, double size, double feedback, double wet) {
  const std::size_t dry = samples.size();
  samples.resize(dry + SamplesFor(0.6 * size + 0.2), 0.0f);
  Reverb room(size, feedback, 0.35);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const float in = i < dry ? samples[i] : 0.0f;
    samples[i] = in + static_cast<float>(wet) * room.Process(in);
  }
}

Buffer FinishEffect(Buffer samples, double loudnessDb) {
  RemoveDc(samples);
  TrimTail(samples, -48.0);
  FadeEdges(samples, 0.003, 0.03);
  const double loudness = ShortTermLoudnessDb(samples);
  const float peak = Peak(samples);
  // A silent or empty buffer has no level to raise, and the ceiling gain below would divide by
  // zero.
  if (peak <= 0.0f) {
    return samples;
  }
  const double toLoudness = DbToGain(loudnessDb - loudness);
  const double toCeiling = DbToGain(kPeakCeilingDb) / peak;
  // The smaller gain wins. A sound at -20 dB asked for -14 wants +6 dB, but a peak at -3 dBFS
  // leaves 1.5 dB under the ceiling, so it ends at -18.5.
  Scale(samples, std::min(toLoudness, toCeiling));
  return samples;
}

}  // namespace Tundrel::Synth
