#pragma once
// Renders the background tune into one seamless loop.
#include "dsp.h"
#include "tune.h"

namespace Tundrel::Synth {

// The music's level: its peak, kept lower than the effects' so they stand out over it.
inline constexpr double kMusicPeakDb = -3.0;

// Renders `tune` as a mono loop exactly tune.Beats() long, its loop point moved by at most 10 ms
// onto a zero crossing. Notes and the room's echo that ring past the end are wrapped onto the
// start, so the last sample flows into the first as if the tune went round. Throws
// std::invalid_argument for a tune without bars or tempo.
Buffer RenderLoop(const Tune& tune);

// Adds `note` into the loop at `offset`, wrapping what runs past the end onto the start.
void MixWrapped(Buffer& loop, const Buffer& note, std::size_t offset, float gain);

// Moves the loop point to the nearby zero crossing with the smallest step, so playback that
// starts the file cold starts on silence too. Keeps the loop's contents and length.
void RotateToZeroCrossing(Buffer& loop, std::size_t searchSamples);

}  // namespace Tundrel::Synth
