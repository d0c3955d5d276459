// Fanfares for the end of a stage and of a match, and the sounds of rewards: unlocking a
// powerup, gifts dropping in and opening, rewards flying out of a chest.
#include <array>
#include <cmath>

#include "effects.h"
#include "mastering.h"
#include "percussion.h"
#include "voices.h"

namespace Tundrel::Synth {

namespace {

// "Ta-da-da-daaa!": a rising run onto a held high C with vibrato, a bell chord under it and
// glitter falling through the tail.
Buffer StageClear() {
  constexpr std::array<int, 4> kRun{79, 84, 88, 91};  // G5 C6 E6 G6
  Buffer raw;
  for (std::size_t i = 0; i < kRun.size(); ++i) {
    const std::size_t at = SamplesFor(0.11 * static_cast<double>(i));
    MixInto(raw, SoftSquare(MidiToHz(kRun[i]), 0.08, 3500.0, 0.0), at, 0.5f);
    MixInto(raw, Bell(MidiToHz(kRun[i]), {3.5, 0.9, 0.04, 0.18}), at, 0.3f);
  }
  const std::size_t held = SamplesFor(0.46);
  MixInto(raw, SoftSquare(MidiToHz(96), 0.75, 3500.0, 1.0), held, 0.5f);
  for (int note : {84, 88, 91}) {
    MixInto(raw, Bell(MidiToHz(note), {1.0, 1.2, 0.1, 0.35}), held, 0.22f);
  }
  MixInto(raw, RoundBass(MidiToHz(60), 0.6), held, 0.35f);
  MixInto(raw, Sparkle(90, 0.9, 22, 2500.0, 8000.0), held, 0.3f);
  AddRoom(raw, 0.7, 0.75, 0.25);
  return raw;
}

// A gentle "wah, wah, wah, waaah": four notes stepping down, the last one wobbling, more
// "oh well" than sad.
Buffer GameOver() {
  constexpr std::array<int, 4> kSteps{67, 66, 65, 64};  // G4 F#4 F4 E4
  Buffer raw;
  for (std::size_t i = 0; i < kSteps.size(); ++i) {
    const bool last = i + 1 == kSteps.size();
    const std::size_t at = SamplesFor(0.36 * static_cast<double>(i));
    const double length = last ? 0.65 : 0.26;
    MixInto(raw, SoftSquare(MidiToHz(kSteps[i]), length, 1800.0, last ? 2.0 : 0.0), at, 0.6f);
    MixInto(raw, Ocarina(MidiToHz(kSteps[i] + 12), length, last ? 1.5 : 0.0), at, 0.2f);
    MixInto(raw, Marimba(MidiToHz(kSteps[i] - 19), 0.12, 0.3), at, 0.35f);
  }
  AddRoom(raw, 0.6, 0.7, 0.2);
  return raw;
}

// A harp glissando up the pentatonic scale, landing on a warm, glittering chord.
Buffer UnlockItem() {
  constexpr std::array<int, 11> kGliss{72, 74, 76, 79, 81, 84, 86, 88, 91, 93, 96};
  Buffer raw;
  for (std::size_t i = 0; i < kGliss.size(); ++i) {
    MixInto(raw, PluckString(MidiToHz(kGliss[i]), 0.3, 0.7),
            SamplesFor(0.035 * static_cast<double>(i)), 0.35f);
  }
  const std::size_t chord = SamplesFor(0.42);
  for (int note : {84, 88, 91, 95, 98}) {  // Cmaj9
    MixInto(raw, Bell(MidiToHz(note), {1.0, 0.9, 0.15, 0.35}), chord, 0.18f);
  }
  MixInto(raw, Sparkle(100, 0.8, 20, 2500.0, 8000.0), chord, 0.3f);
  AddRoom(raw, 0.7, 0.75, 0.28);
  return raw;
}

// A slide whistle falling as the gift drops, and a soft bump as it lands.
Buffer GiftFall() {
  Phase whistle;
  Buffer raw = Render(0.4, [&](double t) {
    const double p = whistle.Next(Glide(1500.0, 650.0, t, 0.38));
    return 0.5 * Gate(t, 0.02, 0.34, 0.03) * (Sine(p) + 0.1 * Sine(2.0 * p));
  });
  const std::size_t land = SamplesFor(0.4);
  MixInto(raw, Marimba(MidiToHz(52), 0.06, 0.5), land, 0.7f);
  MixInto(raw, Kick(0.5), land, 0.6f);
  AddRoom(raw, 0.4, 0.6, 0.1);
  return raw;
}

// A cork-like pop, then three bells climbing out of it with glitter.
Buffer GiftOpen() {
  Phase pop;
  Buffer raw = Render(0.08, [&](double t) {
    return Pluck(t, 0.001, 0.012) * Sine(pop.Next(Glide(280.0, 1300.0, t, 0.03)));
  });
  MixInto(raw, Puff(110, 0.05, 2500.0), 0, 0.4f);
  constexpr std::array<int, 3> kNotes{88, 91, 96};  // E6 G6 C7
  for (std::size_t i = 0; i < kNotes.size(); ++i) {
    MixInto(raw, Bell(MidiToHz(kNotes[i]), {3.5, 1.0, 0.05, 0.16}),
            SamplesFor(0.06 * static_cast<double>(i + 1)), 0.4f);
  }
  MixInto(raw, Sparkle(111, 0.35, 14, 3000.0, 8000.0), SamplesFor(0.1), 0.3f);
  AddRoom(raw, 0.5, 0.7, 0.2);
  return raw;
}

// A coin's "cha-ching" as a reward flies out of the chest, on a swish of air.
Buffer ChestOpen() {
  Buffer raw = Bell(MidiToHz(95), {1.0, 1.5, 0.02, 0.05});                           // B6
  MixInto(raw, Bell(MidiToHz(100), {1.0, 1.5, 0.05, 0.2}), SamplesFor(0.07), 0.9f);  // E7
  MixInto(raw, Bell(MidiToHz(100), {3.5, 0.6, 0.03, 0.15}), SamplesFor(0.07), 0.3f);
  MixInto(raw, Whoosh(120, 0.3, 1200.0, 3000.0, 1.2), 0, 0.25f);
  MixInto(raw, Sparkle(121, 0.3, 8, 4000.0, 8000.0), SamplesFor(0.08), 0.25f);
  AddRoom(raw, 0.5, 0.7, 0.18);
  return raw;
}

}  // namespace

void AddRewardEffects(std::vector<NamedSound>& out) {
  out.push_back({"stage_clear", FinishEffect(StageClear(), kEffectLoudnessDb + 1.0)});
  out.push_back({"game_over", FinishEffect(GameOver(), kEffectLoudnessDb - 1.0)});
  out.push_back({"unlock_item", FinishEffect(UnlockItem(), kEffectLoudnessDb)});
  out.push_back({"gift_fall", FinishEffect(GiftFall(), kEffectLoudnessDb - 3.0)});
  out.push_back({"gift_open", FinishEffect(GiftOpen(), kEffectLoudnessDb)});
  out.push_back({"chest_open", FinishEffect(ChestOpen(), kEffectLoudnessDb - 1.0)});
}

}  // namespace Tundrel::Synth
