/*
 * Covers the path from written tune to finished loop: bars and chord symbols are parsed into beats
 * and MIDI numbers, wrapping and rotation are tried on small buffers, and a whole render is judged
 * by CheckClip.
 */
#include "music.h"

#include <gtest/gtest.h>

#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include "clip_check.h"
#include "tune.h"

namespace {

using namespace Tundrel::Synth;

TEST(Tune, ParsesABarOfNotesAndRests) {
  // Lengths count eighths, so each unit is half a beat and a bar must total eight. From beat 8,
  // the rest spans 9 to 10: it yields no note but moves F#6 to beat 10.
  const std::vector<TuneNote> notes = ParseMelodyBar("E5:1 Bb4:1 r:2 F#6:4", 8.0);
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_DOUBLE_EQ(notes[0].beat, 8.0);
  EXPECT_EQ(notes[0].midi, 76);
  EXPECT_DOUBLE_EQ(notes[1].beat, 8.5);
  EXPECT_EQ(notes[1].midi, 70);
  EXPECT_DOUBLE_EQ(notes[2].beat, 10.0);
  EXPECT_DOUBLE_EQ(notes[2].beats, 2.0);
  EXPECT_EQ(notes[2].midi, 90);
}

TEST(Tune, RefusesABarThatDoesNotAddUp) {
  // Besides totals of 6 and 9 eighths, the bars include a missing length, an unknown letter, a
  // zero length and a missing octave.
  for (const char* bar :
       {"C5:4 D5:2", "C5:4 D5:4 E5:1", "C5 D5:7", "H5:8", "C5:0 D5:8", "C:8", "C5:9"}) {
    EXPECT_THROW(ParseMelodyBar(bar, 0.0), std::invalid_argument) << bar;
  }
}

TEST(Tune, ParsesChordSymbols) {
  EXPECT_EQ(ParseChord("C"), (std::vector<int>{60, 64, 67}));
  EXPECT_EQ(ParseChord("Am"), (std::vector<int>{69, 72, 76}));
  EXPECT_EQ(ParseChord("G7"), (std::vector<int>{67, 71, 74, 77}));
  EXPECT_EQ(ParseChord("F#m7"), (std::vector<int>{66, 69, 73, 76}));
  EXPECT_EQ(ParseChord("Bbmaj7"), (std::vector<int>{70, 74, 77, 81}));
  for (const char* symbol : {"", "Cx", "H", "C#dim"}) {
    EXPECT_THROW(ParseChord(symbol), std::invalid_argument) << symbol;
  }
}

TEST(Loop, ANoteRunningPastTheEndContinuesAtTheStart) {
  Buffer loop(10, 0.0f);
  // Offset 8 in a loop of 10 leaves room for two samples; the other two land on 0 and 1.
  MixWrapped(loop, Buffer(4, 1.0f), 8, 0.5f);
  EXPECT_EQ(loop, (Buffer{0.5f, 0.5f, 0, 0, 0, 0, 0, 0, 0.5f, 0.5f}));
}

TEST(Loop, RotatingToAZeroCrossingKeepsTheLoopWhole) {
  Buffer loop;
  for (int i = 0; i < 400; ++i) {
    loop.push_back(static_cast<float>(std::sin(2.0 * kPi * (i + 37) / 100.0)));
  }
  Buffer turned = loop;
  RotateToZeroCrossing(turned, 60);
  // Next to a crossing, this 100-sample wave moves by about sin(2π/100) = 0.063 a sample, so the
  // tolerance allows one step off zero.
  EXPECT_NEAR(turned.front(), 0.0f, 0.07f);
  EXPECT_LE(turned.back(), 0.0f);
  EXPECT_GE(turned.front(), 0.0f);
  // Sorting discards the order, so equality shows that no sample was lost, repeated or altered.
  std::sort(loop.begin(), loop.end());
  std::sort(turned.begin(), turned.end());
  EXPECT_EQ(loop, turned);
}

// A short tune whose last chord rings on past the end: the ring must wrap onto the start, so the
// loop point is as smooth as the rest.
TEST(Loop, TailsWrapSoTheLoopPointIsSmooth) {
  Tune tune;
  tune.bars = 2;
  tune.melody = {{0.0, 1.0, 72, 1.0f}, {7.0, 1.0, 79, 1.0f}};
  tune.arpeggio = {{7.5, 0.5, 64, 1.0f}};
  tune.pads = {{4.0, 4.0, {60, 64, 67}}};
  tune.drums = {{0.0, Drum::Kick, 1.0f}, {7.5, Drum::Snap, 1.0f}};
  WavAudio audio;
  audio.samples = RenderLoop(tune);
  // Two bars fall short of the 30 s that music must last at any ordinary tempo, so only faults
  // about the seam count here.
  for (const std::string& fault : CheckClip(audio, ClipKind::Music)) {
    EXPECT_EQ(fault.find("loop point"), std::string::npos) << fault;
    EXPECT_EQ(fault.find("loop ends"), std::string::npos) << fault;
  }
}

}  // namespace
