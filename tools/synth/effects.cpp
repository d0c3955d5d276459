/*
 * Gathers the effects into one list, topic by topic, in call order.
 */
#include "effects.h"

namespace Tundrel::Synth {

std::vector<NamedSound> RenderEffects() {
  std::vector<NamedSound> out;
  AddInterfaceEffects(out);
  AddBoardEffects(out);
  AddPowerupEffects(out);
  AddRewardEffects(out);
  return out;
}

}  // namespace Tundrel::Synth
