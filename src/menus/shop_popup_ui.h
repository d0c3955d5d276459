#pragma once

#include <functional>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/scene/game_object.h"
#include "menus/shop_config.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Tundrel {

class ShopItemUI;
class UiKit;

// The item shop: the page of one powerup with its offers. Buying an offer the player can afford
// moves its price from the coins into that powerup's stock at once and saves the profile, and
// the popup stays open for more; an offer the player cannot afford changes nothing and calls
// onNEC (the caller opens the coin store). Coins and stock never go below zero or wrap past the
// largest int. A powerup without a page logs "Something is wrong!" and shows nothing; its
// onClosed still runs, so the caller's dimming lifts. Needs the profile in its service slot.
class ShopPopupUI : public Engine::Component {
 public:
  static constexpr float kMotion = 0.5f;

  ~ShopPopupUI() override;

  void Show(PowerupType type, std::function<void()> onClosed, std::function<void()> onNEC);
  void OnClose();
  void OnBuyItem(const ShopItem& item);
  bool IsShown() const { return Owner().ActiveSelf(); }
  PowerupType CurrentType() const { return _currentType; }

  std::vector<Engine::Handle<Engine::Text>> _textTitles;
  std::vector<Engine::Handle<Engine::Text>> _textInfos;
  Engine::Handle<Engine::Image> _imgPowerup;
  std::vector<SaleSpriteConfig> _saleSpriteConfigs;
  std::vector<ShopTypeConfig> _shopConfigs;
  std::vector<Engine::Handle<ShopItemUI>> _itemUIs;
  std::function<void()> _onClosed;
  std::function<void()> _onNEC;
  PowerupType _currentType = PowerupType::None;

 private:
  bool _closing = false;
};

// The popup under `canvas`, closed, with the pages and badges of `config`; its rows are the
// buttons "shopItem0", "shopItem1", … and its close button is "buttonCloseShop".
ShopPopupUI& BuildShopPopup(Engine::GameObject& canvas, const UiKit& kit, const ShopConfig& config);

}  // namespace Tundrel
