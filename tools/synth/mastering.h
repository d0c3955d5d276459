#pragma once
// Finishing touches shared by every sound: removing DC, trimming silent tails, fades, and levels
// that make the effects sound about equally loud without ever reaching full scale.
#include "dsp.h"

namespace Tundrel::Synth {

// The highest peak any written sound may reach; the checks allow up to -1 dBFS.
inline constexpr double kPeakCeilingDb = -1.5;

float Peak(const Buffer& samples);
// Loudness as heard on a phone speaker: the RMS, in dBFS, of the loudest 50 ms after a high-pass
// that discounts the lows a small speaker barely plays. -200 for silence.
double ShortTermLoudnessDb(const Buffer& samples);

void Scale(Buffer& samples, double gain);
void RemoveDc(Buffer& samples);
// Drops the tail after the last sample louder than `belowPeakDb` under the peak.
void TrimTail(Buffer& samples, double belowPeakDb);
// Raised-cosine fades so the sound starts and ends on silence.
void FadeEdges(Buffer& samples, double inSeconds, double outSeconds);

// Adds a room tail of `wet` and makes the buffer long enough to let it ring out.
void AddRoom(Buffer& samples, double size, double feedback, double wet);

// DC, trim, fades, then the level: loudness at `loudnessDb`, lowered when the peak would pass
// the ceiling. Fails only by returning a sound quieter than asked for, never a louder one.
Buffer FinishEffect(Buffer samples, double loudnessDb);

}  // namespace Tundrel::Synth
