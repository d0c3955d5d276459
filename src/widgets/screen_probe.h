#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/vector2.h"
#include "profile/powerup_type.h"

namespace Tundrel {

class ClassicMatch;
class MainGameData;

// What scripted runs and state dumps may ask of the screen that is open. Each screen's controller
// component implements it; a screen without one counts as idle, with no match and no board.
class ScreenProbe {
 public:
  virtual ~ScreenProbe() = default;

  // True while an animation plays that a player would wait for, or the board is held.
  virtual bool Busy() const = 0;
  virtual bool LockTouch() const = 0;
  virtual PowerupType SelectingPowerup() const = 0;
  // The match on screen, or nullptr.
  virtual const MainGameData* Match() const = 0;
  // The Classic match on screen, or nullptr.
  virtual const ClassicMatch* ClassicMatchShown() const { return nullptr; }
  // The world point at the centre of a board cell, when the screen shows a board.
  virtual std::optional<Engine::Vector2> CellCenter(int col, int row) const = 0;
  // The names of the popups open now, in the order they opened.
  virtual std::vector<std::string> PopupsShown() const = 0;
};

}  // namespace Tundrel
