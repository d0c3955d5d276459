#pragma once

#include <vector>

#include "app/board_geometry.h"
#include "app/tile_pictures.h"
#include "engine/scene/game_object.h"

namespace Engine {
class Scene;
class SpriteRenderer;
}  // namespace Engine

namespace Tundrel {

class MainGameData;

// The board as the player sees it, drawn straight from the match data with no motion: a pool of
// 100 tile views made once (the view of a tile is the one with its id), each shown at its cell in
// its colour's picture, the highlighted group in another variant with the selection ring. Views
// whose objects are gone (the scene closing) are skipped.
class BoardView {
 public:
  static constexpr int kPoolSize = 100;

  // Builds the board's backdrop card and the hidden pool under "PlayingTiles"; `geometry` must be
  // calculated already and outlive the view, as must `pictures`.
  BoardView(Engine::Scene& scene, const TilePictures& pictures, const BoardGeometry& geometry,
            Engine::SpritePtr backdropSprite);

  void Draw(const MainGameData& data);

 private:
  struct TileView {
    Engine::ObjectHandle object;
    Engine::Handle<Engine::SpriteRenderer> picture;
    Engine::ObjectHandle highlight;
  };

  const TilePictures& _pictures;
  const BoardGeometry& _geometry;
  std::vector<TileView> _views;
};

}  // namespace Tundrel
