#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include "engine/render/sprite.h"
#include "game_screen/hud_layout.h"

namespace Engine {
class GameObject;
class Scene;
}  // namespace Engine

namespace Tundrel {

class HudLayoutFollower;
class UIController;
class UiKit;

struct GameHudOptions {
  // The picture of each colour (index = colour), for the colour picker's buttons.
  std::vector<Engine::SpritePtr> colourPictures;
  // The share picture in the read-only assets, and what quitting the application does.
  std::filesystem::path sharePicture;
  std::function<void()> onQuit;
};

// The sorting orders of the display: the HUD shares order 0 with the board (it is drawn after the
// board's tiles, so its cover dims them, while raised tiles and an armed powerup at order 1 stay
// bright); the popups draw above everything, the coin store above the other popups.
inline constexpr int kHudSortingOrder = 0;
inline constexpr int kPopupSortingOrder = 20;
// The tutorials' pointing hands: above the board's cats, effects and scores, below the popups.
inline constexpr int kHandSortingOrder = 10;
inline constexpr int kStoreSortingOrder = 30;

// Builds the game screen's heads-up display on a new root canvas named "GameHud": every element
// of UIController placed by `layout`, and the settings, lose and tutorial tip popups (inactive).
// The gift, chest and item-shop buttons stay hidden until their popups are wired. The display
// lays itself out again when the camera fitter refits. Returns the controller, which lives on the
// canvas object. Call MoveAboveBoard once the board is built.
UIController& BuildGameHud(Engine::Scene& scene, const UiKit& kit, const HudLayout& layout,
                           const GameHudOptions& options);

// Puts the display after the board in drawing order, so that at the shared sorting order it draws
// over the tiles.
void MoveAboveBoard(UIController& ui);

// What keeps the display of BuildGameHud laid out for the screen's shape (null for another
// display).
HudLayoutFollower* LayoutFollowerOf(UIController& ui);

// The layer of the display that popups are built under, so that they draw above it (null for
// another display).
inline constexpr const char* kPopupLayerName = "Popups";
Engine::GameObject* PopupLayerOf(UIController& ui);

}  // namespace Tundrel
