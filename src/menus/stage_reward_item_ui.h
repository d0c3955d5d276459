#pragma once

#include <vector>

#include "engine/scene/game_object.h"

namespace Engine {
class Text;
}

namespace Tundrel {

// One cell of the stage reward chest: the amount of one kind of reward, written into each of its
// texts. Texts that are gone are skipped.
class StageRewardItemUI : public Engine::Component {
 public:
  void SetValue(int value);

  std::vector<Engine::Handle<Engine::Text>> _texts;
};

}  // namespace Tundrel
