/*
 * Looks up what the board's event handlers need from the shared state: the match data, a tile's
 * view and picture, and a caption for a group size. Tile ids index the view pool directly, and a
 * missing view, caption or configuration comes back as null or empty for the caller to check.
 */
#include "presentation/main_game_shared_data.h"

#include <stdexcept>
#include <typeinfo>

#include "engine/base/random.h"
#include "engine/base/translation.h"
#include "presentation/tile_renderer.h"
#include "presentation/tile_renderer_config.h"
#include "rules/main_game_data.h"

namespace Tundrel {

// The cast is to a reference, so data of another class throws instead of giving nullptr, which
// callers take to mean that there is no match.
Tundrel::MainGameData* MainGameSharedData::MainGameData() const {
  if (_gameData == nullptr) return nullptr;
  return &dynamic_cast<Tundrel::MainGameData&>(*_gameData);
}

std::optional<std::string> MainGameSharedData::GetComboText(int totalTile) const {
  for (const ComboTextConfig& config : comboTextConfigs) {
    // The first match wins: with rules 5 to 7 and 7 to 9 in that order, a group of 7 takes a
    // caption of the first.
    if (config.min <= totalTile && totalTile <= config.max) {
      if (config.sprites.empty()) throw std::out_of_range("A caption rule has no captions; give it at least one word");
      const int pick = Engine::Random::Range(0, static_cast<int>(config.sprites.size()));
      return Engine::Tr(config.sprites.at(static_cast<std::size_t>(pick)));
    }
  }
  return std::nullopt;
}

Engine::SequencePtr MainGameSharedData::MakeSequence() const { return Engine::Sequence::Make()->SetTarget(_life.Handle()); }

TileRenderer* MainGameSharedData::ViewOf(int tileId) const {
  if (tileId < 0 || static_cast<std::size_t>(tileId) >= tileRenderers.size()) return nullptr;
  return tileRenderers[static_cast<std::size_t>(tileId)].Get();
}

// Variant 0 is used while there is no match or when the match has chosen none for this type.
Engine::SpritePtr MainGameSharedData::NormalPicture(const Tile& tile) const {
  const Tundrel::MainGameData* match = MainGameData();
  int variant = 0;
  if (match != nullptr) {
    if (const auto found = match->sprIndice.find(tile.typeId); found != match->sprIndice.end()) variant = found->second;
  }
  return tileRendererConfig ? tileRendererConfig->Picture(tile.typeId, variant) : nullptr;
}

void MainGameSharedData::SetAllSortingOrders(int order) const {
  for (const Engine::Handle<TileRenderer>& view : tileRenderers) {
    if (TileRenderer* renderer = view.Get()) renderer->SetSortingOrder(order);
  }
}

}  // namespace Tundrel
