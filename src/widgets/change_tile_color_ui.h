#pragma once

#include <functional>
#include <vector>

#include "engine/anim/tween.h"
#include "engine/scene/game_object.h"
#include "engine/scene/vector3.h"

namespace Engine {
class Button;
class Image;
class RectTransform;
}  // namespace Engine

namespace Tundrel {

// The colour picker of the change-colour powerup: a panel of five cat buttons (button i picks
// colour i) that opens beside the tile being repainted, below it for a tile in the upper half of
// the view and above it otherwise, with a pointer arrow aimed at the tile. The tile's own colour
// cannot be picked; in the tutorial only the taught colour can, and a hand points at it. Parts
// that are gone are skipped.
class ChangeTileColorUI : public Engine::Component {
 public:
  static constexpr float kDuration = 0.25f;
  // World gaps between the tile's edge and the panel, leaving room for the pointer arrow.
  static constexpr float kGapBelow = 0.7f;
  static constexpr float kGapAbove = 0.3f;
  static constexpr float kHandTravel = 0.5f;

  struct Parts {
    Engine::Handle<Engine::Image> imgChange;
    Engine::Handle<Engine::Image> imgHand;
    Engine::Handle<Engine::Image> imgChangeUp;
    std::vector<Engine::Handle<Engine::Button>> buttons;
    Engine::Handle<Engine::RectTransform> rt;
  };

  explicit ChangeTileColorUI(Parts parts);
  ~ChangeTileColorUI() override;

  // `position` is the point on the tile's edge facing the panel; `isUp` hangs the panel below it.
  void Show(Engine::Vector3 position, int typeId, bool isUp, std::function<void(int)> onSelected);
  void ShowTutorial(Engine::Vector3 position, int allowTypeId, bool isUp,
                    std::function<void(int)> onSelected);
  void Hide();
  void OnSelected(int typeId);

 protected:
  void Awake() override;

 private:
  // Places and opens the panel; the returned tween is its scale-in.
  Engine::TweenPtr Open(Engine::Vector3 position, bool isUp);
  void PointHandAt(int typeId);
  void KillHand();

  Engine::Handle<Engine::Image> _imgChange;
  Engine::Handle<Engine::Image> _imgHand;
  Engine::Handle<Engine::Image> _imgChangeUp;
  std::vector<Engine::Handle<Engine::Button>> _buttons;
  Engine::Handle<Engine::RectTransform> _rt;
  std::function<void(int)> _onSelected;
};

}  // namespace Tundrel
