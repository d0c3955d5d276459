#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/tile_pictures.h"
#include "game_screen/ui_kit.h"
#include "engine/scene/game_object.h"
#include "rules/powerup_type.h"

namespace Engine {
class Button;
class Image;
class Text;
}  // namespace Engine

namespace Tundrel {

class LevelConfig;
class MainGameData;
class UserData;

// The heads-up display of the interim game screen: stage, target, score and best score at the
// top, the score a highlighted group would make, the four powerup buttons with their stock at the
// bottom (grey and locked until unlocked, orange while armed), a colour picker for the change-
// colour powerup and a game-over panel with a "New game" button. It only shows what it is given
// and reports presses through its actions; elements whose objects are gone are skipped.
class GameHud {
 public:
  struct Actions {
    std::function<void(PowerupType)> powerupPressed;
    std::function<void(int)> colourPicked;
    std::function<void()> newGame;
    std::function<void()> menu;
  };

  static constexpr std::array<PowerupType, 4> kPowerups = {
      PowerupType::ChangeColor, PowerupType::Shuffle, PowerupType::Rocket, PowerupType::Bomb};

  GameHud(Engine::Scene& scene, const UiKit& kit, const TilePictures& pictures, Actions actions);

  void Show(const MainGameData& data, const UserData& profile, const LevelConfig& config,
            PowerupType armed);
  // Opens the colour picker with every colour but `currentTypeId` to choose from, next to the
  // tile at world point `tileCentre` (of height `tileHeight`): below a tile in the upper half of
  // the view, above one in the lower half, so the tile being repainted stays in sight.
  void OpenColourPicker(int currentTypeId, Engine::Vector2 tileCentre, float tileHeight);
  void CloseColourPicker();
  bool ColourPickerOpen() const;
  // "panelColorPicker" and "panelGameOver" while they show.
  std::vector<std::string> PanelsShown() const;

 private:
  struct PowerupButton {
    PowerupType type;
    Engine::Handle<Engine::Button> button;
    Engine::Handle<Engine::Image> face;
    Engine::Handle<Engine::Text> count;
    Engine::ObjectHandle lock;
  };

  void BuildTop(Engine::GameObject& canvas);
  void BuildPowerups(Engine::GameObject& canvas);
  void BuildColourPicker(Engine::GameObject& canvas, const TilePictures& pictures);
  void BuildGameOver(Engine::GameObject& canvas);
  void SetText(const Engine::Handle<Engine::Text>& text, std::string value);

  const UiKit& _kit;
  Actions _actions;
  Engine::Handle<Engine::Text> _stage;
  Engine::Handle<Engine::Text> _target;
  Engine::Handle<Engine::Text> _score;
  Engine::Handle<Engine::Text> _best;
  Engine::Handle<Engine::Text> _preview;
  std::vector<PowerupButton> _powerups;
  Engine::ObjectHandle _picker;
  std::array<Engine::Handle<Engine::Button>, 5> _colours;
  Engine::ObjectHandle _gameOver;
  Engine::Handle<Engine::Text> _finalScore;
};

}  // namespace Tundrel
