/*
 * Sets up the tile views of the game screen: it checks the shared data, the geometry and the
 * template, then instantiates hidden views under one container. The shared data receives them as
 * handles, which do not keep a view alive.
 */
#include "presentation/init_game_action.h"

#include <stdexcept>

#include "engine/scene/scene.h"
#include "presentation/main_game_shared_data.h"
#include "presentation/tile_renderer.h"
#include "presentation/visual_helper.h"

namespace Tundrel {

bool InitGameActionExecutor::Execute(InitGameAction& request) {
  MainGameSharedData* data = request.sharedData.get();
  if (data == nullptr) throw std::logic_error("InitGameAction needs the screen's shared data");
  VisualHelper* geometry = data->visualHelper.Get();
  if (geometry == nullptr) throw std::logic_error("InitGameAction needs the board geometry; wire visualHelper first");
  if (!data->tileRendererTemplate) {
    throw std::logic_error("InitGameAction needs the tile view template; set tileRendererTemplate first");
  }
  // Has to come before the loop, which scales each view by the geometry's TileScaleV3().
  geometry->Calculate();

  Engine::GameObject& container = geometry->Owner().OwnerScene().CreateObject("PlayingTiles");
  data->tileRenderers.reserve(InitGameAction::kPoolSize);
  for (int i = 0; i < InitGameAction::kPoolSize; ++i) {
    Engine::GameObject& view = container.Instantiate(data->tileRendererTemplate);
    TileRenderer* renderer = view.GetComponent<TileRenderer>();
    if (renderer == nullptr) throw std::logic_error("The tile view template must build a TileRenderer");
    view.SetLocalScale(geometry->TileScaleV3());
    view.SetActive(false);
    // Appended in creation order, so the view at index i serves tile id i in
    // MainGameSharedData::ViewOf.
    data->tileRenderers.push_back(Engine::GameObject::HandleOf(*renderer));
  }
  return true;
}

}  // namespace Tundrel
