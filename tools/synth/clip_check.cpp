#include "clip_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Tundrel::Synth {

namespace {

std::string Format(const char* pattern, double a, double b = 0.0) {
  char text[160];
  std::snprintf(text, sizeof text, pattern, a, b);
  return text;
}

std::vector<float> Channel(const WavAudio& audio, int channel) {
  std::vector<float> out(audio.Frames());
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = audio.samples[i * static_cast<std::size_t>(audio.channels) +
                           static_cast<std::size_t>(channel)];
  }
  return out;
}

// Both ends must lie inside a linear fade of kEdgeFadeSeconds: a sound that jumps in or is cut
// off mid-wave clicks, however good the rest of it is.
void CheckEdges(const std::vector<float>& x, const std::string& where,
                std::vector<std::string>& faults) {
  const std::size_t ramp = static_cast<std::size_t>(kEdgeFadeSeconds * kClipSampleRate);
  const std::size_t n = x.size();
  for (std::size_t i = 0; i < std::min(ramp, n); ++i) {
    const float bound = kNearZero + static_cast<float>(i) / static_cast<float>(ramp);
    if (std::fabs(x[i]) > bound) {
      faults.push_back(where + "starts with a click: sample " + std::to_string(i) +
                       Format(" is %.3f, outside a 1 ms fade-in", x[i]));
      break;
    }
  }
  for (std::size_t i = 0; i < std::min(ramp, n); ++i) {
    const float bound = kNearZero + static_cast<float>(i) / static_cast<float>(ramp);
    if (std::fabs(x[n - 1 - i]) > bound) {
      faults.push_back(where + "ends with a click: sample " + std::to_string(i) +
                       Format(" from the end is %.3f, outside a 1 ms fade-out", x[n - 1 - i]));
      break;
    }
  }
}

// The loop point must be as smooth as the waveform around it: neither the step across it nor
// the change of slope may be larger than any within 10 ms either side.
void CheckSeam(const std::vector<float>& x, const std::string& where,
               std::vector<std::string>& faults) {
  const auto n = static_cast<long>(x.size());
  // Sample i of the loop played round and round: at(-1) is the last sample.
  auto at = [&](long i) { return x[static_cast<std::size_t>(((i % n) + n) % n)]; };
  const long reach = std::min<long>(n / 4, kClipSampleRate / 100);
  float localStep = 0.0f;
  float localBend = 0.0f;
  for (long i = -reach; i <= reach; ++i) {
    if (i >= -1 && i <= 1) {
      continue;  // the samples that straddle the seam
    }
    localStep = std::max(localStep, std::fabs(at(i) - at(i - 1)));
    localBend = std::max(localBend, std::fabs(at(i + 1) - 2.0f * at(i) + at(i - 1)));
  }
  const float jump = std::fabs(at(0) - at(-1));
  const float bend =
      std::max(std::fabs(at(1) - 2.0f * at(0) + at(-1)), std::fabs(at(0) - 2.0f * at(-1) + at(-2)));
  // One 16-bit step of slack: the file's rounding must not fail a seam that is exact.
  constexpr float kRounding = 1.0f / 32768.0f;
  if (jump > kSeamJumpLimit || jump > localStep + kRounding) {
    faults.push_back(where + Format("loop point clicks: the last and first samples are %.4f apart "
                                    "(%.4f is the largest step nearby)",
                                    jump, localStep));
  }
  if (bend > localBend + kRounding) {
    faults.push_back(
        where +
        Format("loop point kinks: the slope changes by %.4f across it (%.4f at most nearby)", bend,
               localBend));
  }
  if (std::fabs(x.front()) > kMusicEdge || std::fabs(x.back()) > kMusicEdge) {
    faults.push_back(
        where + Format("loop ends are not near zero: first %.4f, last %.4f", x.front(), x.back()));
  }
}

}  // namespace

std::vector<std::string> CheckClip(const WavAudio& audio, ClipKind kind) {
  std::vector<std::string> faults;
  if (audio.sampleRate != kClipSampleRate) {
    faults.push_back("sample rate is " + std::to_string(audio.sampleRate) + " Hz, not 44100 Hz");
  }
  if (kind == ClipKind::Effect && audio.channels != 1) {
    faults.push_back("effects are mono; this has " + std::to_string(audio.channels) + " channels");
  }
  if (audio.Frames() < 4) {
    faults.push_back("holds no sound");
    return faults;
  }
  const double seconds = audio.Seconds();
  if (kind == ClipKind::Effect && (seconds < kEffectMinSeconds || seconds > kEffectMaxSeconds)) {
    faults.push_back(Format("lasts %.3f s; effects last %.2f", seconds, kEffectMinSeconds) +
                     Format(" to %.1f s", kEffectMaxSeconds));
  }
  if (kind == ClipKind::Music && seconds < kMusicMinSeconds) {
    faults.push_back(Format("lasts %.1f s; the music loop must last at least %.0f s", seconds,
                            kMusicMinSeconds));
  }
  float peak = 0.0f;
  for (float s : audio.samples) {
    peak = std::max(peak, std::fabs(s));
  }
  const double peakDb = peak > 0.0f ? 20.0 * std::log10(peak) : -200.0;
  if (peakDb > kClipPeakCeilingDb) {
    faults.push_back(
        Format("peaks at %.2f dBFS, above the %.0f dBFS ceiling", peakDb, kClipPeakCeilingDb));
  }
  if (peakDb < kClipPeakFloorDb) {
    faults.push_back(Format("peaks at only %.1f dBFS: silent or nearly so", peakDb));
  }
  for (int c = 0; c < audio.channels; ++c) {
    const std::string where = audio.channels > 1 ? "channel " + std::to_string(c + 1) + ": " : "";
    const std::vector<float> x = Channel(audio, c);
    if (kind == ClipKind::Effect) {
      CheckEdges(x, where, faults);
    } else {
      CheckSeam(x, where, faults);
    }
  }
  return faults;
}

}  // namespace Tundrel::Synth
