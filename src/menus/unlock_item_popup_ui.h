#pragma once

#include <functional>
#include <vector>

#include "engine/render/sprite.h"
#include "widgets/base_popup_ui.h"
#include "profile/powerup_type.h"

namespace Engine {
class Image;
}

namespace Tundrel {

class UiKit;

// The picture and the explanation the unlock popup shows for one powerup.
struct UnlockItemData {
  PowerupType type = PowerupType::None;
  Engine::SpritePtr sprite;
  Engine::ObjectHandle infoGroup;
};

// Announces a powerup that has just become available. The unlock counts only once the player
// closes the popup: Hide marks it unlocked in the profile, saves the profile and then runs the
// action given to Show, once per opening (a second close does nothing). A type without an entry
// shows the popup with no picture change and no explanation. Needs the profile in its service slot.
class UnlockItemPopupUI : public BasePopupUI {
 public:
  // The plain Show of the base opens the popup with the last powerup's picture.
  using BasePopupUI::Show;
  void Show(PowerupType type, std::function<void()> onClosed);
  void Hide() override;
  PowerupType Type() const { return _type; }

  Engine::Handle<Engine::Image> _imgPowerup;
  std::vector<UnlockItemData> _datas;
  std::function<void()> _onClosed;
  PowerupType _type = PowerupType::None;

 private:
  bool _open = false;
};

// The popup under `canvas`, closed; its close button is "buttonCloseUnlock".
UnlockItemPopupUI& BuildUnlockItemPopup(Engine::GameObject& canvas, const UiKit& kit);

}  // namespace Tundrel
