#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/scene/game_object.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Tundrel {

// One offer row of the item shop: the powerup's picture, an optional sale badge with its words,
// the quantity and the price; pressing the row runs OnClick. Elements not built are skipped.
class ShopItemUI : public Engine::Component {
 public:
  // With no badge sprite the badge is hidden.
  void Set(Engine::SpritePtr sprPowerup, Engine::SpritePtr sprSale, const std::string& quantity,
           const std::string& price, const std::string& saleText = "");
  void OnClicked();

  Engine::Handle<Engine::Image> _imgPowerup;
  Engine::Handle<Engine::Image> _imgSale;
  Engine::Handle<Engine::Text> _textSale;
  std::vector<Engine::Handle<Engine::Text>> _textQuantities;
  std::vector<Engine::Handle<Engine::Text>> _textPrices;
  std::function<void()> OnClick;
};

}  // namespace Tundrel
