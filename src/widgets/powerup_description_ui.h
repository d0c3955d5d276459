#pragma once

#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/scene/game_object.h"
#include "profile/powerup_type.h"

namespace Engine {
class Image;
class RectTransform;
class Text;
}  // namespace Engine

namespace Tundrel {

// The picture and text shown for one powerup.
struct PowerupDescription {
  PowerupType type = PowerupType::None;
  Engine::SpritePtr spr;
  std::string text;
};

// The panel that tells what the armed powerup does. It hangs just above the top edge of the
// display (anchored y 0) and slides down into view; a powerup without a description logs
// "Something is wrong!" and shows nothing.
class PowerupDescriptionUI : public Engine::Component {
 public:
  static constexpr float kDuration = 0.25f;
  static constexpr float kTopGap = 50.0f;

  struct Parts {
    Engine::Handle<Engine::RectTransform> rt;
    Engine::Handle<Engine::Image> imgPowerup;
    Engine::Handle<Engine::Text> text;
    std::vector<PowerupDescription> descriptions;
  };

  explicit PowerupDescriptionUI(Parts parts);

  void Show(PowerupType type);
  void Hide();

 private:
  Engine::Handle<Engine::RectTransform> _rt;
  Engine::Handle<Engine::Image> _imgPowerup;
  Engine::Handle<Engine::Text> _text;
  std::vector<PowerupDescription> _descriptions;
};

}  // namespace Tundrel
