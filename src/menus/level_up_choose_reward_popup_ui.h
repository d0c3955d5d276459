#pragma once

#include <functional>
#include <vector>

#include "engine/anim/sequence.h"
#include "engine/scene/game_object.h"

namespace Engine {
class CanvasGroup;
class Image;
class Text;
}  // namespace Engine

namespace Tundrel {

class UiKit;

// The random gift's first step: the screen dims, gift boxes drop in one after another rocking
// gently, and the player picks one (which one does not matter); picking closes it and runs the
// action given to Show. Built by BuildLevelUpChooseRewardPopup; elements that were not built are
// skipped. Pressing a box after the pick does nothing, since the popup is closed by then.
class LevelUpChooseRewardPopupUI : public Engine::Component {
 public:
  struct Gift {
    Engine::Handle<Engine::CanvasGroup> group;
    Engine::ObjectHandle transform;
  };

  // World heights the boxes fall from and land at.
  static constexpr float kDropHeight = 3.5f;
  static constexpr float kLandHeight = 0.0f;

  ~LevelUpChooseRewardPopupUI() override;

  void Show(std::function<void()> onGiftSelected);
  void OnGiftPressed();
  bool IsShown() const { return Owner().ActiveSelf(); }

  Engine::Handle<Engine::Image> _imgCover;
  Engine::ObjectHandle _transformPanel;
  std::vector<Gift> _gifts;
  std::vector<Engine::Handle<Engine::Text>> _texts;
  std::function<void()> _onGiftSelected;

 private:
  Engine::SequencePtr _sequence;
};

// The popup under `canvas`, closed; its boxes are the buttons "gift0", "gift1" and "gift2".
LevelUpChooseRewardPopupUI& BuildLevelUpChooseRewardPopup(Engine::GameObject& canvas, const UiKit& kit);

}  // namespace Tundrel
