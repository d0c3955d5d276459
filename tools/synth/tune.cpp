/*
 * Expands two text tables, melody and chords, into the note lists of a tune. ComposeTune walks the
 * bars in order, parses each bar's text, and has the helpers derive bass, arpeggio and drums from
 * the chords and the bar number. One random generator with a fixed seed passes through all of
 * them, and each Humanise call takes the next draw. Adding, dropping or reordering a humanised
 * note therefore changes the loudness of the notes drawn after it.
 */
#include "tune.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include "dsp.h"

namespace Tundrel::Synth {

namespace {

// Melody, one bar a line, in four sections of eight bars: A, A', B (higher, fuller) and A''.
constexpr std::array<std::string_view, 32> kMelody{
    // A: C | Am | F | G | C | Am | Dm G | C
    "E5:1 G5:1 C6:2 B5:1 G5:1 E5:2", "A5:2 C6:1 A5:1 E5:4", "F5:1 A5:1 C6:2 D6:1 C6:1 A5:2",
    "G5:2 F5:1 E5:1 D5:4", "E5:1 G5:1 C6:2 B5:1 G5:1 E5:2", "A5:1 B5:1 C6:2 E6:2 C6:2",
    "D6:2 C6:1 A5:1 B5:2 D6:2", "C6:4 r:2 G5:2",
    // A': C | Am | F | G | F | G | Em Am | Dm G
    "E5:1 G5:1 C6:2 B5:1 G5:1 E5:2", "A5:2 C6:1 A5:1 E5:2 G5:2", "A5:1 G5:1 F5:1 A5:1 C6:2 A5:2",
    "B5:2 A5:1 G5:1 D5:4", "C6:2 A5:2 F5:2 A5:2", "B5:2 G5:2 D6:4", "B5:1 G5:1 E5:2 C6:1 A5:1 E5:2",
    "F5:2 A5:2 G5:2 B4:1 D5:1",
    // B: F | G | Em | Am | Dm | G | C | C7
    "A5:3 C6:1 A5:2 F5:2", "G5:3 B5:1 D6:4", "G5:3 B5:1 E6:2 D6:2", "C6:4 B5:2 A5:2",
    "F5:2 A5:2 D6:2 C6:2", "B5:2 D6:2 G6:2 F6:2", "E6:4 G5:2 C6:2", "Bb5:2 G5:2 E5:2 C5:2",
    // A'': F | Fm | C | Am | Dm | G | C | G
    "A5:2 C6:2 F6:4", "Ab5:2 C6:2 F6:4", "E6:1 D6:1 C6:2 G5:2 E5:2", "A5:2 C6:2 E6:2 C6:2",
    "D6:1 E6:1 F6:2 E6:1 D6:1 A5:2", "B5:1 C6:1 D6:2 G5:2 B5:2", "C6:2 G5:2 E5:2 G5:2",
    "D5:4 r:2 B4:1 D5:1"};

// One or two chords a bar (two share the bar equally).
constexpr std::array<std::string_view, 32> kChords{
    "C", "Am", "F", "G",     "C",    "Am", "Dm G", "C",  "C",  "Am", "F",
    "G", "F",  "G", "Em Am", "Dm G", "F",  "G",    "Em", "Am", "Dm", "G",
    "C", "C7", "F", "Fm",    "C",    "Am", "Dm",   "G",  "C",  "G"};

// Turns a letter, an optional accidental and one octave digit into a MIDI number: C4 is 12 * 5 + 0
// = 60 and Bb5 is 12 * 6 + 10 = 82. An accidental may cross the octave line, so Cb4 gives 59, the
// same pitch as B3.
int NoteNumber(std::string_view name) {
  constexpr std::array<int, 7> kSteps{9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') {
    throw std::invalid_argument("bad note \"" + std::string(name) + "\"");
  }
  int pitch = kSteps[static_cast<std::size_t>(name[0] - 'A')];
  std::size_t at = 1;
  if (name[at] == '#' || name[at] == 'b') {
    pitch += name[at] == '#' ? 1 : -1;
    ++at;
  }
  // Exactly one character must be left. The length test comes first, so for "C#" the missing digit
  // is not read.
  if (at + 1 != name.size() || name[at] < '0' || name[at] > '8') {
    throw std::invalid_argument("bad octave in \"" + std::string(name) + "\"");
  }
  return 12 * (name[at] - '0' + 1) + pitch;
}

// The words are views into `text`, so the text must outlive them. Repeated spaces yield no empty
// words, and the min() turns "no space found" into the end of the text.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    if (end > at) {
      words.push_back(text.substr(at, end - at));
    }
    at = end + 1;
  }
  return words;
}

// A little variation in loudness so repeated notes do not sound stamped out.
float Humanise(Noise& random, float velocity) {
  // A draw of 0.5 leaves the loudness as it was, since 0.92 + 0.08 is 1.
  return static_cast<float>(velocity * (0.92 + 0.16 * random.Uniform()));
}

void AddBass(Tune& tune, const std::vector<int>& chord, double beat, double beats, Noise& random) {
  // The two loops fold the root into 40..51, a span of exactly one octave, so a root letter has a
  // single place there. C4 goes 60, 36, 48, while F4 goes 65, 41 and stays.
  int root = chord[0] - 24;
  while (root > 51) {
    root -= 12;
  }
  while (root < 40) {
    root += 12;
  }
  const int fifth = root + 7;
  // A bouncing root-fifth figure; a half-bar chord gets its first half.
  const std::array<TuneNote, 5> kFigure{{{0.0, 0.9, root, 1.0f},
                                         {1.0, 0.45, fifth, 0.75f},
                                         {1.5, 0.45, root, 0.8f},
                                         {2.0, 0.9, fifth, 0.9f},
                                         {3.0, 0.45, root + 12, 0.75f}}};
  for (const TuneNote& n : kFigure) {
    // A chord of two beats keeps the figure's notes at 0, 1 and 1.5, so it does not run into the
    // chord that follows.
    if (n.beat < beats) {
      tune.bass.push_back({beat + n.beat, n.beats, n.midi, Humanise(random, n.velocity)});
    }
  }
  // A pickup on the last eighth, only when the chord fills the bar.
  if (beats >= 4.0) {
    tune.bass.push_back({beat + 3.5, 0.45, fifth, Humanise(random, 0.7f)});
  }
}

void AddArpeggio(Tune& tune, const std::vector<int>& chord, double beat, double beats, float level,
                 Noise& random) {
  // Needs at least three chord notes. A seventh is not played here; the top tone is the root an
  // octave up.
  const std::array<int, 4> tones{chord[0], chord[1], chord[2], chord[0] + 12};
  constexpr std::array<std::size_t, 8> kOrder{0, 1, 2, 3, 2, 1, 0, 1};
  // Two steps a beat: a full bar of C plays 60 64 67 72 67 64 60 64, and a half bar only the
  // rising first four.
  for (int step = 0; step < static_cast<int>(beats * 2.0); ++step) {
    const int midi = tones[kOrder[static_cast<std::size_t>(step) % kOrder.size()]];
    const float accent = step % 2 == 0 ? 1.0f : 0.75f;
    tune.arpeggio.push_back({beat + 0.5 * step, 0.5, midi, Humanise(random, level * accent)});
  }
}

void AddDrums(Tune& tune, int bar, Noise& random) {
  const double top = 4.0 * bar;
  const int section = bar / 8;
  tune.drums.push_back({top, Drum::Kick, 1.0f});
  tune.drums.push_back({top + 2.0, Drum::Kick, 0.8f});
  // Bars 17, 19, 21 and 23, counted from 0, get an extra kick.
  if (section == 2 && bar % 2 == 1) {
    tune.drums.push_back({top + 2.5, Drum::Kick, 0.55f});
  }
  // The first four bars have no snaps, so the loop opens lightly.
  if (section > 0 || bar >= 4) {
    tune.drums.push_back({top + 1.0, Drum::Snap, Humanise(random, 0.85f)});
    tune.drums.push_back({top + 3.0, Drum::Snap, Humanise(random, 0.9f)});
  }
  // A small fill into the next section.
  if (bar % 8 == 7) {
    // The fill in bar 31 leads back into the top of the loop. Its loudness is fixed and takes no
    // random draw.
    tune.drums.push_back({top + 3.5, Drum::Snap, 0.6f});
    tune.drums.push_back({top + 3.75, Drum::Snap, 0.7f});
  }
  for (int eighth = 0; eighth < 8; ++eighth) {
    const float accent = eighth % 2 == 1 ? 1.0f : 0.35f;
    tune.drums.push_back({top + 0.5 * eighth, Drum::Shaker, Humanise(random, accent)});
  }
}

}  // namespace

// Keeps a running count of eighths, which a rest advances without adding a note. With startBeat
// 28, "C6:4 r:2 G5:2" gives C6 at beat 28 for two beats and G5 at beat 31 for one.
std::vector<TuneNote> ParseMelodyBar(std::string_view bar, double startBeat) {
  std::vector<TuneNote> notes;
  int eighths = 0;
  for (std::string_view word : Words(bar)) {
    const std::size_t colon = word.find(':');
    if (colon == std::string_view::npos || colon + 1 >= word.size()) {
      throw std::invalid_argument("bad melody token \"" + std::string(word) + "\"");
    }
    const std::string_view length = word.substr(colon + 1);
    if (length.size() != 1 || length[0] < '1' || length[0] > '8') {
      throw std::invalid_argument("bad length in \"" + std::string(word) + "\"");
    }
    const int duration = length[0] - '0';
    const std::string_view name = word.substr(0, colon);
    if (name != "r") {
      notes.push_back({startBeat + 0.5 * eighths, 0.5 * duration, NoteNumber(name), 1.0f});
    }
    eighths += duration;
  }
  // Bars are placed at multiples of four beats whatever their text holds, so a wrong total would
  // leave a gap or overlap the next bar.
  if (eighths != 8) {
    throw std::invalid_argument("bar \"" + std::string(bar) + "\" holds " +
                                std::to_string(eighths) + " eighths, not 8");
  }
  return notes;
}

std::vector<int> ParseChord(std::string_view symbol) {
  if (symbol.empty()) {
    throw std::invalid_argument("empty chord");
  }
  std::size_t rootLength = symbol.size() > 1 && (symbol[1] == '#' || symbol[1] == 'b') ? 2 : 1;
  // Appending the octave puts the root next to middle C and leaves checking of the letter to
  // NoteNumber. "Bbm7" splits into "Bb4", which is 70, and the quality "m7".
  const int root = NoteNumber(std::string(symbol.substr(0, rootLength)) + "4");
  const std::string_view quality = symbol.substr(rootLength);
  if (quality.empty()) {
    return {root, root + 4, root + 7};
  }
  // Qualities are compared whole, so "maj7" is not mistaken for a minor chord.
  if (quality == "m") {
    return {root, root + 3, root + 7};
  }
  if (quality == "7") {
    return {root, root + 4, root + 7, root + 10};
  }
  if (quality == "m7") {
    return {root, root + 3, root + 7, root + 10};
  }
  if (quality == "maj7") {
    return {root, root + 4, root + 7, root + 11};
  }
  throw std::invalid_argument("unknown chord \"" + std::string(symbol) + "\"");
}

Tune ComposeTune() {
  Tune tune;
  tune.bars = static_cast<int>(kMelody.size());
  Noise random(2024);
  for (int bar = 0; bar < tune.bars; ++bar) {
    const double top = 4.0 * bar;
    const int section = bar / 8;
    // Each note is a copy, so its velocity can be set before it is stored.
    for (TuneNote note : ParseMelodyBar(kMelody[static_cast<std::size_t>(bar)], top)) {
      note.velocity = Humanise(random, section == 2 ? 1.0f : 0.9f);
      tune.melody.push_back(note);
    }
    const std::vector<std::string_view> symbols = Words(kChords[static_cast<std::size_t>(bar)]);
    // Four beats for a single chord, two each for a pair such as "Dm G".
    const double span = 4.0 / static_cast<double>(symbols.size());
    for (std::size_t i = 0; i < symbols.size(); ++i) {
      const std::vector<int> chord = ParseChord(symbols[i]);
      const double beat = top + span * static_cast<double>(i);
      AddBass(tune, chord, beat, span, random);
      AddArpeggio(tune, chord, beat, span, section == 2 ? 0.7f : 1.0f, random);
      // Pads enter at bar 16, the start of the third section.
      if (section >= 2) {
        tune.pads.push_back({beat, span, chord});
      }
    }
    AddDrums(tune, bar, random);
  }
  return tune;
}

}  // namespace Tundrel::Synth
