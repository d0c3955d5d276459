#include "engine/render/screen_updater.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/ui_events.h"
#include "engine/render/draw_list.h"
#include "engine/render/null_renderer.h"
#include "engine/scene/object_tweens.h"
#include "engine/scene/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine_fixture.h"

namespace Engine::Testing {
namespace {

SpritePtr NamedPicture(const char* name) {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = name;
  sprite->pixelSize = {100, 100};
  return sprite;
}

// A screen like the game's: a full-screen background, two tiles at the bottom left and far right,
// a button and a label in a canvas; input, interface routing and drawing on the frame loop as the
// application has them. The camera shows 100 px per world unit on the 1080 × 1920 screen.
class ScreenUpdaterTest : public EngineTest {
 protected:
  ScreenUpdaterTest() : ui(*scenes, input), updater(renderer) {
    GameObject& background = CurrentScene().CreateObject("background");
    auto& picture = background.AddComponent<SpriteRenderer>(NamedPicture("background"));
    picture.SetSize({10.8f, 19.2f});
    picture.SetSortingOrder(-1);
    tile = &CurrentScene().CreateObject("tile");
    tileSprite = &tile->AddComponent<SpriteRenderer>(NamedPicture("tile"));
    tile->SetLocalPosition({-4, -8, 0});
    farTile = &CurrentScene().CreateObject("far tile");
    farTile->AddComponent<SpriteRenderer>(NamedPicture("tile"));
    farTile->SetLocalPosition({4, 8, 0});
    GameObject& canvas = CurrentScene().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& buttonObject = canvas.AddChild("button");
    buttonObject.Rect()->SetSizeDelta({200, 100});
    buttonObject.AddComponent<Image>();
    button = &buttonObject.AddComponent<Button>();
    label = &canvas.AddChild("label").AddComponent<Text>("Score 0", 40.0f);
    label->Owner().Rect()->SetSizeDelta({400, 80});
    label->Owner().Rect()->SetAnchoredPosition({0, 600});
    loop.Add(FramePhase::Input, [this] {
      input.NewFrame();
      ui.Step();
    });
    loop.Add(FramePhase::Draw, [this] { updater.Update(*scenes, list); });
  }

  // Steps `count` frames and tells how many of them drew.
  int DrawnIn(int count) {
    const auto before = updater.FramesDrawn();
    Frames(count);
    return static_cast<int>(updater.FramesDrawn() - before);
  }

  // Gives the input a mouse event, as the window loop does; true when it asks for a frame.
  bool MouseEvent(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.motion.x = x;
    event.motion.y = y;
    if (type != SDL_MOUSEMOTION) {
      event.button.button = SDL_BUTTON_LEFT;
      event.button.x = x;
      event.button.y = y;
    }
    return input.Queue(event);
  }
  bool MoveMouse(int x, int y) { return MouseEvent(SDL_MOUSEMOTION, x, y); }

  NullRenderer renderer;
  Input input;
  UiEvents ui;
  DrawList list;
  ScreenUpdater updater;
  Button* button = nullptr;
  GameObject* tile = nullptr;
  GameObject* farTile = nullptr;
  SpriteRenderer* tileSprite = nullptr;
  Text* label = nullptr;
};

TEST_F(ScreenUpdaterTest, IdleAndAHoverOverNothingDrawNoFrame) {
  EXPECT_EQ(DrawnIn(1), 1);  // the first frame
  EXPECT_EQ(DrawnIn(30), 0);
  for (int i = 0; i < 30; ++i) {
    MoveMouse(300 + 10 * i, 1500);  // over the board, where nothing answers the pointer
    EXPECT_EQ(DrawnIn(1), 0);
  }
  EXPECT_EQ(renderer.FrameCount(), 1);
}

// The window loop steps no frame at all (no update, no draw list) for the mouse moving with its
// button up, over the board or a button; only where it ends up is kept.
TEST_F(ScreenUpdaterTest, TheRestingMouseAsksForNoFrame) {
  Frames(1);
  const std::uint64_t frames = loop.FrameCount();
  for (int i = 0; i < 30; ++i) {
    EXPECT_FALSE(MoveMouse(300 + 10 * i, 1500 - 20 * i));  // the board, then the button
  }
  EXPECT_EQ(loop.FrameCount(), frames);
  EXPECT_EQ(input.MousePosition(), (Vector2{590, 920}));
  EXPECT_FALSE(input.HasPending());
}

// Hears the drags of presses on its object.
class PointerProbe : public Component, public PointerHandler {
 public:
  void OnDrag(const PointerEvent& event) override { drags.push_back(event.screen); }
  std::vector<Vector2> drags;
};

TEST_F(ScreenUpdaterTest, MovesBetweenTwoFramesReachTheirListenerOnceAtTheLastPlace) {
  auto& probe = button->Owner().AddComponent<PointerProbe>();
  Frames(1);
  const Vector2 centre = camera->WorldToScreen(button->Owner().Position());
  const int x = static_cast<int>(centre.x);
  const int y = static_cast<int>(centre.y);
  // The press, then five moves in one frame make one drag to the last place.
  EXPECT_TRUE(MouseEvent(SDL_MOUSEBUTTONDOWN, x, y));
  Frames(1);
  for (int i = 1; i <= 5; ++i) EXPECT_TRUE(MoveMouse(x + 10 * i, y));
  Frames(1);
  EXPECT_EQ(probe.drags, (std::vector<Vector2>{{static_cast<float>(x + 50), static_cast<float>(y)}}));
  EXPECT_FALSE(input.HasPending());
}

TEST_F(ScreenUpdaterTest, ATweenDrawsEveryFrameUntilItEndsAndThenNone) {
  Frames(1);
  DoMove(*tile, {-4, -6, 0}, 0.5f);
  EXPECT_EQ(DrawnIn(30), 30);
  EXPECT_EQ(DrawnIn(10), 0);
  ExpectNear(tile->Position(), {-4, -6, 0});
}

TEST_F(ScreenUpdaterTest, EachKindOfChangeDrawsOneFrame) {
  Frames(1);
  const std::function<void()> changes[] = {
      [this] { tileSprite->SetColor(Color::Hex(0xff0000)); },
      [this] { tile->SetLocalScale(1.2f); },
      [this] { label->SetText("Score 45"); },
      [this] { tile->SetActive(false); },                               // leaves the draw list
      [this] { tile->SetActive(true); },                                // comes back
      [this] { CurrentScene().CreateObject("new").AddComponent<SpriteRenderer>(NamedPicture("new")); },
      [this] { farTile->Destroy(); },                                    // freed at the frame's end
  };
  for (const auto& change : changes) {
    change();
    EXPECT_EQ(DrawnIn(1), 1);
    EXPECT_EQ(DrawnIn(5), 0);
  }
  // Setting a property to the value it has changes nothing on screen.
  tile->SetLocalScale(1.2f);
  EXPECT_EQ(DrawnIn(1), 0);
  updater.Invalidate();  // a window exposed: everything again
  EXPECT_EQ(DrawnIn(1), 1);
}

// The pixels a tile covers at (x, y) world units, as the camera maps them, plus the margin.
PixelRect TileAt(float x, float y) { return BoundsOf(ScreenQuad{{540 + 100 * x, 960 - 100 * y}, 100, 100}, 100, 100); }

bool Covers(const std::vector<PixelRect>& regions, const PixelRect& rect) {
  for (const PixelRect& region : regions) {
    if (region.Intersected(rect) == rect) return true;
  }
  return false;
}

TEST_F(ScreenUpdaterTest, OnARendererThatKeepsItsPixelsOnlyTheOldAndNewPlaceAreDrawn) {
  renderer.SetKeepsPixels(true);
  Frames(1);
  EXPECT_TRUE(renderer.Regions().empty());  // the first frame is whole
  tile->SetLocalPosition({-3, -8, 0});
  EXPECT_EQ(DrawnIn(1), 1);
  EXPECT_EQ(updater.PartialFrames(), 1u);
  EXPECT_TRUE(Covers(renderer.Regions(), TileAt(-4, -8)));
  EXPECT_TRUE(Covers(renderer.Regions(), TileAt(-3, -8)));
  long long area = 0;
  for (const PixelRect& region : renderer.Regions()) area += region.Area();
  EXPECT_LT(area, 4 * 104 * 104);
  // The background under the tile is drawn again in the region; the far tile is not.
  std::vector<std::string> drawn;
  for (const auto& entry : renderer.Entries()) drawn.push_back(entry.sprite != nullptr ? entry.sprite->name : "?");
  EXPECT_EQ(drawn, (std::vector<std::string>{"background", "tile"}));
}

TEST_F(ScreenUpdaterTest, PlacesThatOverlapOnlyAtACornerAreDrawnApartAndTheirCornerOnce) {
  renderer.SetKeepsPixels(true);
  Frames(1);
  tile->SetLocalPosition({-3.1f, -7.1f, 0});  // the old and the new place share a corner
  EXPECT_EQ(DrawnIn(1), 1);
  const std::vector<PixelRect>& regions = renderer.Regions();
  ASSERT_GE(regions.size(), 2u) << "their box would redraw more than both together";
  const PixelRect old = TileAt(-4, -8);
  const PixelRect now = TileAt(-3.1f, -7.1f);
  EXPECT_TRUE(Covers(regions, old) || Covers(regions, now)) << "one place stays one region";
  long long area = 0;
  PixelRect box;
  for (std::size_t i = 0; i < regions.size(); ++i) {
    area += regions[i].Area();
    box = box.United(regions[i]);
    for (std::size_t j = i + 1; j < regions.size(); ++j) EXPECT_FALSE(regions[i].Intersects(regions[j])) << i << " " << j;
  }
  const auto coveredOf = [&regions](const PixelRect& rect) {
    long long covered = 0;
    for (const PixelRect& region : regions) covered += region.Intersected(rect).Area();
    return covered;
  };
  EXPECT_EQ(coveredOf(old), old.Area());
  EXPECT_EQ(coveredOf(now), now.Area());
  EXPECT_LT(area, box.Area());
}

TEST_F(ScreenUpdaterTest, SwappedOverlappingDrawsAreDrawnAgainWhereTheyLie) {
  renderer.SetKeepsPixels(true);
  farTile->SetLocalPosition({-3.5f, -8, 0});  // overlaps the tile
  Frames(1);
  farTile->GetComponent<SpriteRenderer>()->SetSortingOrder(-2);  // now under the background
  EXPECT_EQ(DrawnIn(1), 1);
  EXPECT_EQ(updater.PartialFrames(), 1u);
  EXPECT_TRUE(Covers(renderer.Regions(), TileAt(-3.5f, -8)));
  // The overlap is drawn again in the new order: the far tile, the background over it, the tile.
  std::vector<std::string> drawn;
  for (const auto& entry : renderer.Entries()) drawn.push_back(entry.sprite != nullptr ? entry.sprite->name : "?");
  EXPECT_EQ(drawn, (std::vector<std::string>{"tile", "background", "tile"}));
}

TEST_F(ScreenUpdaterTest, AChangeOverMostOfTheScreenDrawsTheWholeFrame) {
  renderer.SetKeepsPixels(true);
  Frames(1);
  CurrentScene().Root().FindInHierarchy("background")->GetComponent<SpriteRenderer>()->SetColor(Color::Hex(0x2040ff));
  EXPECT_EQ(DrawnIn(1), 1);
  EXPECT_TRUE(renderer.Regions().empty());
  EXPECT_EQ(updater.PartialFrames(), 0u);
}

}  // namespace
}  // namespace Engine::Testing
