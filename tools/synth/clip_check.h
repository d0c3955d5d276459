#pragma once
// What makes a clip fit to ship: the format the game loads, a safe peak, no click at either end,
// and for music a loop point that cannot be heard.
#include <string>
#include <vector>

#include "wav_file.h"

namespace Tundrel::Synth {

enum class ClipKind { Effect, Music };

// The limits the checks hold clips to.
inline constexpr int kClipSampleRate = 44100;
inline constexpr double kClipPeakCeilingDb = -1.0;
inline constexpr double kClipPeakFloorDb = -20.0;  // quieter than this is a broken render
inline constexpr double kEffectMinSeconds = 0.03;
inline constexpr double kEffectMaxSeconds = 3.5;
inline constexpr double kMusicMinSeconds = 30.0;
inline constexpr double kEdgeFadeSeconds = 0.001;  // the ends stay inside a fade this short
inline constexpr float kNearZero = 0.002f;         // -54 dBFS
inline constexpr float kMusicEdge = 0.03f;         // the loop's ends, which meet at a zero crossing
inline constexpr float kSeamJumpLimit = 0.05f;     // even where the waveform moves fast

// One line per fault found, empty when the clip is fit. Never throws.
std::vector<std::string> CheckClip(const WavAudio& audio, ClipKind kind);

}  // namespace Tundrel::Synth
