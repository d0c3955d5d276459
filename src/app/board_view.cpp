/*
 * Shows the match's tiles through a fixed pool of scene objects that the constructor builds once
 * and Draw then places, names and dresses. A tile's id is its index in the pool, so two tiles on
 * the board must not share an id. Draw first hides the pool, then shows the tiles on the board,
 * and last marks the highlighted group. The views are kept as handles, which are looked up again
 * at each use.
 */
#include "app/board_view.h"

#include <string>

#include "engine/scene/scene.h"
#include "engine/scene/sprite_renderer.h"
#include "rules/main_game_data.h"

namespace Tundrel {

namespace {

// The selected look shows the next mood of the same cat, so it never repeats the normal picture.
int SelectedVariant(int variant) { return (variant + 1) % MainGameData::kTileTypeCount; }

// A colour with no entry in the match data falls back to variant 0.
int VariantOf(const MainGameData& data, int typeId) {
  const auto found = data.sprIndice.find(typeId);
  return found == data.sprIndice.end() ? 0 : found->second;
}

}  // namespace

BoardView::BoardView(Engine::Scene& scene, const TilePictures& pictures, const BoardGeometry& geometry,
                     Engine::SpritePtr backdropSprite)
    : _pictures(pictures), _geometry(geometry) {
  // A soft card under the board, a little larger than the cells it holds.
  Engine::GameObject& backdrop = scene.CreateObject("BoardBackdrop");
  const Engine::Vector2 boardSize = geometry.Size();
  backdrop.SetPosition(Engine::Vector3(geometry.Origin() + boardSize * 0.5f, 0.0f));
  auto& card = backdrop.AddComponent<Engine::SpriteRenderer>(backdropSprite);
  card.SetSliced(true);
  card.SetSize(boardSize + Engine::Vector2{0.4f, 0.4f});
  card.SetColor(Engine::Color::White().WithAlpha(0.85f));
  card.SetSortingOrder(-1);

  Engine::GameObject& container = scene.CreateObject("PlayingTiles");
  const Engine::Vector2 tileWorldSize = pictures.TileWorldSize(geometry.originalTileSize);
  // One scale for all axes, taken from the widths alone, keeps the picture's proportions. It is
  // set only here, whereas Draw asks the geometry for positions each time.
  const float scale = geometry.TileSize().x / tileWorldSize.x;
  _views.reserve(kPoolSize);
  for (int id = 0; id < kPoolSize; ++id) {
    Engine::GameObject& object = container.AddChild("Tile " + std::to_string(id));
    object.SetLocalScale(Engine::Vector3(scale, scale, scale));
    auto& picture = object.AddComponent<Engine::SpriteRenderer>(pictures.Picture(0, 0));
    Engine::GameObject& highlight = object.AddChild("Selected");
    auto& ring = highlight.AddComponent<Engine::SpriteRenderer>(pictures.selected);
    ring.SetSortingOrder(0);
    highlight.SetActive(false);
    object.SetActive(false);
    _views.push_back({object.Handle(), Engine::GameObject::HandleOf(picture), highlight.Handle()});
  }
}

void BoardView::Draw(const MainGameData& data) {
  // Hiding the whole pool first is what makes popped tiles disappear: nothing else tells this view
  // which ids have left the board.
  for (TileView& view : _views) {
    if (Engine::GameObject* object = view.object.Get()) object->SetActive(false);
  }
  for (int col = 0; col < MainGameData::kBoardWidth; ++col) {
    for (int row = 0; row < MainGameData::kBoardHeight; ++row) {
      const TilePtr& tile = data.tiles[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
      // An empty cell holds a null tile; the id test keeps the index inside the pool.
      if (!tile || tile->id < 0 || tile->id >= kPoolSize) continue;
      TileView& view = _views[static_cast<std::size_t>(tile->id)];
      Engine::GameObject* object = view.object.Get();
      Engine::SpriteRenderer* picture = view.picture.Get();
      if (object == nullptr || picture == nullptr) continue;
      object->SetName("Tile " + std::to_string(tile->id) + " - " + std::to_string(tile->typeId));
      object->SetPosition(_geometry.BoardPos(col, row));
      picture->SetSprite(_pictures.Picture(tile->typeId, VariantOf(data, tile->typeId)));
      // Removes the ring left by an earlier Draw; the pass over the group below puts it back where
      // it still applies.
      if (Engine::GameObject* highlight = view.highlight.Get()) highlight->SetActive(false);
      object->SetActive(true);
    }
  }
  // This pass must follow the one over the board, which sets the normal picture and switches the
  // ring off. It does not activate tile objects, so a highlighted tile that is not on the board
  // stays hidden.
  if (!data.selectingTiles) return;
  for (const TilePtr& tile : *data.selectingTiles) {
    if (!tile || tile->id < 0 || tile->id >= kPoolSize) continue;
    TileView& view = _views[static_cast<std::size_t>(tile->id)];
    if (Engine::SpriteRenderer* picture = view.picture.Get()) {
      picture->SetSprite(_pictures.Picture(tile->typeId, SelectedVariant(VariantOf(data, tile->typeId))));
    }
    if (Engine::GameObject* highlight = view.highlight.Get()) highlight->SetActive(true);
  }
}

}  // namespace Tundrel
