#pragma once

namespace Engine {
class GameObject;
}

namespace Tundrel {

class UIController;
class UiKit;
struct ShopConfig;

// Builds the meta-game's popups of the game screen under `parent` (the display's popup layer, so
// they draw above the display) and wires them into `ui`: the gift choice and the gift reveal, the
// stage reward chest, the unlock popup and the item shop with the pages of `shop`.
void BuildMetaGamePopups(UIController& ui, Engine::GameObject& parent, const UiKit& kit, const ShopConfig& shop);

}  // namespace Tundrel
