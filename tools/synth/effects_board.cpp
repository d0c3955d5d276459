// Popping tiles, tiles landing, and the combo chime. Pops and landings come in four variants
// that differ in pitch and timbre, so a cascade of them never sounds like one sample repeated.
#include <array>
#include <cmath>
#include <string>

#include "effects.h"
#include "mastering.h"
#include "percussion.h"
#include "voices.h"

namespace Tundrel::Synth {

namespace {

constexpr int kVariants = 4;

// A bubble bursting: a quick upward chirp, a puff of air, and a tiny chime from the scale the
// tune is in.
Buffer DestroyTile(int variant) {
  constexpr std::array<double, kVariants> kBubbleHz{440.0, 520.0, 600.0, 680.0};
  constexpr std::array<int, kVariants> kChime{84, 86, 88, 91};  // C6 D6 E6 G6
  const double base = kBubbleHz[static_cast<std::size_t>(variant)];
  Phase bubble;
  Buffer raw = Render(0.16, [&](double t) {
    return Pluck(t, 0.002, 0.03) * Sine(bubble.Next(Glide(base, base * 2.3, t, 0.05)));
  });
  MixInto(raw, Puff(static_cast<std::uint32_t>(20 + variant), 0.04, 3500.0), 0, 0.25f);
  const BellTone chime{variant < 2 ? 3.5 : 2.0, 0.8, 0.03, 0.08};
  MixInto(raw, Bell(MidiToHz(kChime[static_cast<std::size_t>(variant)]), chime), SamplesFor(0.012),
          0.3f);
  AddRoom(raw, 0.3, 0.6, 0.1);
  return raw;
}

// A soft wooden "tok" of a cat landing on the board, with a little low thump under it.
Buffer TileFall(int variant) {
  constexpr std::array<int, kVariants> kNotes{55, 57, 59, 60};  // G3 A3 B3 C4
  Buffer raw =
      Marimba(MidiToHz(kNotes[static_cast<std::size_t>(variant)]), 0.05, 0.4 + 0.15 * variant);
  Phase thump;
  MixInto(raw,
          Render(0.15,
                 [&](double t) {
                   return Pluck(t, 0.002, 0.025) * Sine(thump.Next(Glide(130.0, 70.0, t, 0.04)));
                 }),
          0, 0.5f);
  MixInto(raw, Puff(static_cast<std::uint32_t>(30 + variant), 0.03, 900.0), 0, 0.15f);
  AddRoom(raw, 0.25, 0.5, 0.06);
  return raw;
}

// "Ding-ding-ding-ding!": a quick rising arpeggio of bells over plucked strings, with glitter.
Buffer Combo() {
  constexpr std::array<int, 4> kNotes{84, 88, 91, 96};  // C6 E6 G6 C7
  Buffer raw;
  for (std::size_t i = 0; i < kNotes.size(); ++i) {
    const std::size_t at = SamplesFor(0.055 * static_cast<double>(i));
    MixInto(raw, Bell(MidiToHz(kNotes[i]), {3.5, 1.0, 0.05, 0.15}), at, 0.5f);
    MixInto(raw, PluckString(MidiToHz(kNotes[i] - 12), 0.2, 0.6), at, 0.35f);
  }
  MixInto(raw, Sparkle(40, 0.35, 10, 3000.0, 8000.0), SamplesFor(0.1), 0.3f);
  AddRoom(raw, 0.5, 0.7, 0.2);
  return raw;
}

std::string Numbered(const char* name, int variant) {
  return std::string(name) + "_" + std::to_string(variant + 1);
}

}  // namespace

void AddBoardEffects(std::vector<NamedSound>& out) {
  for (int v = 0; v < kVariants; ++v) {
    out.push_back(
        {Numbered("destroy_tile", v), FinishEffect(DestroyTile(v), kEffectLoudnessDb - 2.0)});
  }
  for (int v = 0; v < kVariants; ++v) {
    out.push_back({Numbered("tile_fall", v), FinishEffect(TileFall(v), kEffectLoudnessDb - 5.0)});
  }
  out.push_back({"combo", FinishEffect(Combo(), kEffectLoudnessDb)});
}

}  // namespace Tundrel::Synth
