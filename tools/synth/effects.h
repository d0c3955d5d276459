#pragma once
// The game's sound effects, rendered and levelled, each named after the file it is written to
// (sounds/<name>.wav). Variants of one effect are numbered: destroy_tile_1 ... destroy_tile_4.
#include <string>
#include <vector>

#include "dsp.h"

namespace Tundrel::Synth {

struct NamedSound {
  std::string name;
  Buffer samples;
};

// Every effect of the game in a fixed order; deterministic.
std::vector<NamedSound> RenderEffects();

// The loudness every effect is levelled to, before its own offset (see FinishEffect).
inline constexpr double kEffectLoudnessDb = -15.0;

// The effects by topic, each appending to `out`.
void AddInterfaceEffects(std::vector<NamedSound>& out);  // buttons, selection, the lucky wheel
void AddBoardEffects(std::vector<NamedSound>& out);      // pops, falls and combos
void AddPowerupEffects(std::vector<NamedSound>& out);    // the four powerups
void AddRewardEffects(std::vector<NamedSound>& out);     // fanfares, gifts, chests, unlocks

}  // namespace Tundrel::Synth
