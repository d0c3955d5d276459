#pragma once

#include <filesystem>
#include <functional>

#include "engine/render/sprite.h"
#include "game_screen/main_game_board.h"
#include "widgets/ui_kit.h"

namespace Engine {
class FocusRing;
class Input;
class Scene;
}  // namespace Engine

namespace Tundrel {

class ClassicGameController;

// What the Classic screen is made from; everything must outlive the scene.
struct ClassicScreenParts {
  const UiKit& kit;
  const BoardAssets& board;
  Engine::Input& input;
  Engine::FocusRing& focus;
  // The frame of the keyboard's cursor on the board.
  Engine::SpritePtr cursor;
  std::filesystem::path sharePicture;
  std::function<void()> onQuit;
};

// Fills a scene that has its fitted camera and background with the Classic screen: the display
// "ClassicHud" (the menu button "buttonMenu", the hint button "buttonHint", the board's name
// "textClassicMode", the read-outs "textClassicScore", "textClassicBest" and "textClassicLeft", the
// caption "textClassicCaption"), the card under the board, the result dialog "ClassicResultPopup"
// (its texts and "buttonClassicAgain", "buttonClassicMenu"), the settings dialog, and the
// controller, which it opens. Without a camera fitter or tile pictures it throws std::logic_error.
ClassicGameController& BuildClassicScreen(Engine::Scene& scene, const ClassicScreenParts& parts);

}  // namespace Tundrel
