#pragma once

#include <vector>

#include "engine/scene/game_object.h"
#include "profile/powerup_type.h"

namespace Tundrel {

// One entry of the tip popup: the group that explains one powerup.
struct TutorialTipData {
  PowerupType type = PowerupType::None;
  Engine::ObjectHandle infoGroup;
};

// A panel, without a cover, that explains one powerup when it is unlocked: Show activates that
// powerup's info group alone and springs the panel up; Hide shrinks it away and deactivates the
// popup. A type without an entry shows the panel with no explanation and logs a warning, since
// the builder must give one entry per powerup.
class TutorialTipPopupUI : public Engine::Component {
 public:
  static constexpr float kDuration = 0.5f;

  TutorialTipPopupUI(std::vector<TutorialTipData> datas, Engine::ObjectHandle transformPanel);

  void Show(PowerupType type);
  void Hide();

 private:
  std::vector<TutorialTipData> _datas;
  Engine::ObjectHandle _transformPanel;
};

}  // namespace Tundrel
