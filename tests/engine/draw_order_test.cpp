#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/draw_list.h"
#include "engine/render/null_renderer.h"
#include "engine/scene/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine_fixture.h"

namespace Engine::Testing {
namespace {

using DrawOrder = EngineTest;

SpritePtr Picture(const char* name) {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = name;
  sprite->pixelSize = {100, 100};
  return sprite;
}

TEST_F(DrawOrder, OneListSortedBySortingOrderThenHierarchyAcrossSpritesAndInterface) {
  const SpritePtr background = Picture("background");
  const SpritePtr tile = Picture("tile");
  const SpritePtr raised = Picture("raised");
  const SpritePtr cover = Picture("cover");
  const SpritePtr button = Picture("button");
  const SpritePtr popup = Picture("popup");

  GameObject& hud = CurrentScene().CreateObject("hud");  // first in the hierarchy, drawn by order
  hud.AddComponent<Canvas>();
  hud.AddChild("cover").AddComponent<Image>(cover);
  GameObject& cell = hud.AddChild("powerup");
  Canvas& cellCanvas = cell.AddComponent<Canvas>();
  cell.AddComponent<Image>(button);
  GameObject& board = CurrentScene().CreateObject("board");
  board.AddChild("raised").AddComponent<SpriteRenderer>(raised).SetSortingOrder(1);
  board.AddChild("tile").AddComponent<SpriteRenderer>(tile);
  CurrentScene().CreateObject("bg").AddComponent<SpriteRenderer>(background).SetSortingOrder(-1);
  GameObject& popups = CurrentScene().CreateObject("popups");
  popups.AddComponent<Canvas>().SetSortingOrder(5);
  popups.AddChild("panel").AddComponent<Image>(popup);
  GameObject& hidden = board.AddChild("hidden");
  hidden.AddComponent<SpriteRenderer>(tile);
  hidden.SetActive(false);

  NullRenderer renderer;
  DrawList list;
  auto drawn = [&] {
    DrawFrame(*scenes, renderer, list);
    std::vector<std::string> names;
    for (const auto& entry : renderer.Entries()) names.push_back(entry.sprite != nullptr ? entry.sprite->name : "?");
    return names;
  };
  // At equal order the hierarchy decides: the hud comes first, so its cover draws under the tiles.
  EXPECT_EQ(drawn(), (std::vector<std::string>{"background", "cover", "button", "tile", "raised", "popup"}));

  // Raise the powerup button over everything at order 1 but under the popups.
  cellCanvas.SetOverrideSorting(true);
  cellCanvas.SetSortingOrder(1);
  EXPECT_EQ(drawn(), (std::vector<std::string>{"background", "cover", "tile", "button", "raised", "popup"}));

  // Moving the hud after the board in the hierarchy puts the cover above tiles at order 0 and
  // below raised tiles at order 1.
  hud.SetAsLastSibling();
  EXPECT_EQ(drawn(), (std::vector<std::string>{"background", "tile", "cover", "raised", "button", "popup"}));
}

TEST_F(DrawOrder, OpacityGroupsMultiplyAndFullyTransparentThingsAreSkipped) {
  GameObject& root = CurrentScene().CreateObject("Canvas");
  root.AddComponent<Canvas>();
  CanvasGroup& group = root.AddComponent<CanvasGroup>();
  group.SetAlpha(0.5f);
  GameObject& inner = root.AddChild("inner");
  inner.AddComponent<CanvasGroup>().SetAlpha(0.5f);
  Image& image = inner.AddComponent<Image>();
  image.SetColor(Color{1, 0, 0, 0.8f});
  Text& label = root.AddChild("label").AddComponent<Text>("Hello");
  label.SetOpacity(0);

  NullRenderer renderer;
  DrawList list;
  DrawFrame(*scenes, renderer, list);
  ASSERT_EQ(renderer.Entries().size(), 1u);
  EXPECT_NEAR(renderer.Entries()[0].color.a, 0.2f, 1e-5f);
  EXPECT_EQ(renderer.Entries()[0].sprite, nullptr);  // a solid rectangle, as a cover is drawn

  group.SetAlpha(0);
  DrawFrame(*scenes, renderer, list);
  EXPECT_TRUE(renderer.Entries().empty());
}

TEST_F(DrawOrder, WorldSpritesMapThroughTheCameraWithRotationAndFlip) {
  GameObject& object = CurrentScene().CreateObject("sprite");
  auto sprite = Picture("p");
  SpriteRenderer& renderer = object.AddComponent<SpriteRenderer>(sprite);  // 1 × 1 world units
  object.SetLocalPosition({2, 1, 0});
  object.SetLocalScale(Vector3(-2, 1, 1));
  object.SetLocalRotation(90);
  renderer.SetColor(Color{1, 1, 1, 0.5f});

  NullRenderer null;
  DrawList list;
  DrawFrame(*scenes, null, list);
  ASSERT_EQ(null.Entries().size(), 1u);
  const ScreenQuad& quad = null.Entries()[0].quad;
  EXPECT_NEAR(quad.center.x, 540 + 200, 1e-3f);
  EXPECT_NEAR(quad.center.y, 960 - 100, 1e-3f);
  EXPECT_NEAR(quad.width, 200, 1e-3f);
  EXPECT_NEAR(quad.height, 100, 1e-3f);
  EXPECT_TRUE(quad.flipX);
  // The mirrored local x axis turned a quarter counter-clockwise points down the world, which the
  // screen shows as a mirrored picture turned 270 degrees clockwise.
  EXPECT_NEAR(std::fmod(quad.angle + 360.0f, 360.0f), 270.0f, 1e-3f);
}

}  // namespace
}  // namespace Engine::Testing
