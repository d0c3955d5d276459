#pragma once

#include <vector>

#include "engine/scene/game_object.h"
#include "profile/powerup_type.h"

namespace Engine {
class Text;
}

namespace Tundrel {

struct ItemUpdatedSignal;

// A stock display of one powerup: every text of _texts shows the player's stock of _type. It
// shows it when created and again on every ItemUpdatedSignal, whichever powerup the signal names;
// with no profile yet it shows 0. Texts that are gone are skipped.
class PowerupWidgetUI : public Engine::Component {
 public:
  PowerupWidgetUI(PowerupType type, std::vector<Engine::Handle<Engine::Text>> texts);
  ~PowerupWidgetUI() override;

  void OnItemUpdated(const ItemUpdatedSignal& signal);
  void SetValue(int value);
  PowerupType Type() const { return _type; }

 protected:
  void Awake() override;

 private:
  void ShowProfileStock();

  PowerupType _type;
  std::vector<Engine::Handle<Engine::Text>> _texts;
};

}  // namespace Tundrel
