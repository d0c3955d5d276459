#pragma once

#include "core/request.h"

namespace Tundrel {

// Asks whether the score has reached the stage's target; may mark the stage cleared.
class CheckStageClearAction : public GameCore::Action {
 public:
  bool ModifyData() const override { return true; }
};

// Asks whether any pair of same-coloured neighbours is left; ends the stage when none is.
class CheckEndStateAction : public GameCore::Action {};

}  // namespace Tundrel
