#pragma once

#include <stdexcept>

#include "core/event_handler.h"
#include "core/game_hub_interface.h"
#include "presentation/main_game_shared_data.h"
#include "presentation/visual_helper.h"
#include "rules/main_game_data.h"

namespace Tundrel {

// The base of every board event handler: the screen's shared data and the match it draws. A hub
// without the screen's shared data, or without a match, is a set-up mistake and throws
// std::logic_error.
template <class T>
class BoardEventHandler : public GameCore::EventHandler<T, MainGameSharedData> {
 protected:
  MainGameSharedData& Shared() const {
    MainGameSharedData* data = this->Data();
    if (data == nullptr) {
      throw std::logic_error("A board event handler needs the screen's MainGameSharedData as the hub's controller data");
    }
    return *data;
  }
  Tundrel::MainGameData& Match() const {
    Tundrel::MainGameData* match = Shared().MainGameData();
    if (match == nullptr) throw std::logic_error("A board event handler needs the match data; set GameData first");
    return *match;
  }
  // The board geometry; throws std::logic_error when it is gone.
  VisualHelper& Geometry() const {
    VisualHelper* geometry = Shared().visualHelper.Get();
    if (geometry == nullptr) throw std::logic_error("A board event handler needs the board geometry; wire visualHelper first");
    return *geometry;
  }
  GameCore::IGameHub& Hub() const { return dynamic_cast<GameCore::IGameHub&>(this->DataSource()); }
};

}  // namespace Tundrel
