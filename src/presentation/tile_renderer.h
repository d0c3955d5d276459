#pragma once

#include "engine/render/sprite.h"
#include "engine/scene/game_object.h"
#include "rules/tile.h"

namespace Engine {
class SpriteRenderer;
}

namespace Tundrel {

// The two looks of a tile view; the operations take the look as a bool (selected).
enum class TileRendererState { Normal = 0, Selected = 1 };

// One pooled view of a board tile: its picture and, on a child object of its own, the selection
// highlight, shown only in the selected look. The view keeps the tile it shows last. Built by the
// tile view template, which wires both renderers; a view whose renderers are gone changes nothing.
class TileRenderer : public Engine::Component {
 public:
  Engine::Handle<Engine::SpriteRenderer> _sprRenderer;
  Engine::Handle<Engine::SpriteRenderer> _sprSelected;

  const TilePtr& Tile() const { return _tile; }
  void SetTile(TilePtr tile) { _tile = std::move(tile); }

  void SetSprite(Engine::SpritePtr spr, bool selected);
  void SetSortingOrder(int order);
  // The sorting order of the picture (0 unless a powerup lifts the board above the cover).
  int SortingOrder() const;

 private:
  TilePtr _tile;
};

}  // namespace Tundrel
