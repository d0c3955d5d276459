#pragma once
// The background tune as notes: a 32-bar loop in C major at 140 beats a minute, written as text
// bar by bar and expanded into melody, bass, arpeggio, chord and drum parts.
#include <string_view>
#include <vector>

namespace Tundrel::Synth {

// One note of a part; times in beats from the top of the loop.
struct TuneNote {
  double beat;     // start, in beats from the top of the loop
  double beats;    // length in beats
  int midi;        // pitch, 60 = middle C
  float velocity;  // 0..1
};

enum class Drum { Kick, Snap, Shaker };

// One hit of the light percussion.
struct DrumHit {
  double beat;
  Drum drum;
  float velocity;
};

// A chord's notes and for how long it is held.
struct TuneChord {
  double beat;
  double beats;
  std::vector<int> midi;  // root first, in the octave above middle C
};

// A whole tune: its tempo, length and every part as a list of notes; a plain record that
// RenderLoop turns into sound.
struct Tune {
  double bpm = 140.0;
  int beatsPerBar = 4;
  int bars = 0;
  std::vector<TuneNote> melody;  // played by bells and an ocarina
  std::vector<TuneNote> bass;
  std::vector<TuneNote> arpeggio;  // plucked eighths through each chord
  std::vector<TuneChord> pads;     // held chords in the second half
  std::vector<DrumHit> drums;

  double Beats() const { return static_cast<double>(bars * beatsPerBar); }
};

// Parses one bar of melody, "E5:1 G5:1 C6:2 r:4": note or rest, then its length in eighths.
// Throws std::invalid_argument when a token is malformed or the bar is not eight eighths long.
std::vector<TuneNote> ParseMelodyBar(std::string_view bar, double startBeat);

// Parses a chord symbol: a root (C, F#, Bb ...) and an optional quality m, 7, m7 or maj7.
// Throws std::invalid_argument for anything else.
std::vector<int> ParseChord(std::string_view symbol);

Tune ComposeTune();

}  // namespace Tundrel::Synth
