/*
 * Passes a tile view's look and drawing order on to its two renderers, checking each handle
 * separately so that one still updates when the other is gone.
 */
#include "presentation/tile_renderer.h"

#include "engine/scene/sprite_renderer.h"

namespace Tundrel {

void TileRenderer::SetSprite(Engine::SpritePtr spr, bool selected) {
  if (Engine::SpriteRenderer* picture = _sprRenderer.Get()) picture->SetSprite(std::move(spr));
  // Switches the highlight's whole object, so the highlight must not share an object with the
  // picture.
  if (Engine::SpriteRenderer* highlight = _sprSelected.Get()) highlight->Owner().SetActive(selected);
}

void TileRenderer::SetSortingOrder(int order) {
  if (Engine::SpriteRenderer* picture = _sprRenderer.Get()) picture->SetSortingOrder(order);
  if (Engine::SpriteRenderer* highlight = _sprSelected.Get()) highlight->SetSortingOrder(order);
}

int TileRenderer::SortingOrder() const {
  const Engine::SpriteRenderer* picture = _sprRenderer.Get();
  return picture != nullptr ? picture->SortingOrder() : 0;
}

}  // namespace Tundrel
