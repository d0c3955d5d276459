#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <functional>
#include <string>
#include <vector>

#include "../engine_base/temp_dir.h"
#include "engine/anim/frame_loop.h"
#include "engine/render/application.h"
#include "engine/render/sdl_renderer.h"
#include "engine/scene/camera.h"
#include "engine/scene/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Engine {
namespace {

const char* const kColours[] = {"red", "yellow", "green", "blue", "purple"};

// The pixels of a PNG, as ARGB words.
std::vector<Uint32> Pixels(const std::filesystem::path& file) {
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (loaded == nullptr) return {};
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  std::vector<Uint32> pixels;
  for (int y = 0; y < argb->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
    pixels.insert(pixels.end(), row, row + argb->w);
  }
  SDL_FreeSurface(argb);
  return pixels;
}

// A board of cats under a background, a sliced panel with an outlined score and a bar, drawn by the
// headless software renderer, which keeps its pixels and so redraws only what changes.
class PartialRedraw : public ::testing::Test {
 protected:
  void SetUp() override {
    FrameLoop::Main().Reset();
    ApplicationOptions options;
    options.headless = true;
    options.drawEveryFrame = true;  // the test compares what each frame drew
    options.assetsDir = TUNDREL_BUILD_ASSETS_DIR;
    std::string error;
    app = Application::Create(options, FrameLoop::Main(), error);
    ASSERT_NE(app, nullptr) << error;
    app->Scenes().Register("Board", [this](Scene& scene) {
      scene.CreateObject("Camera").AddComponent<Camera>();
      scene.CreateObject("Background").AddComponent<SpriteRenderer>(app->Sprites().Get("background")).SetSortingOrder(-1);
      for (int i = 0; i < 100; ++i) {
        GameObject& tile = scene.CreateObject("Tile " + std::to_string(i));
        tile.AddComponent<SpriteRenderer>(app->Sprites().Get(std::string("cat_") + kColours[(i * 7) % 5] + "_" + std::to_string(i % 5)));
        tile.SetLocalPosition({-4.5f + static_cast<float>(i % 10), -6.0f + static_cast<float>(i / 10), 0});
        tile.SetLocalScale(0.75f);
        tiles.push_back(&tile);
      }
      GameObject& canvas = scene.CreateObject("Canvas");
      layer = &canvas.AddComponent<Canvas>();
      panel = &canvas.AddChild("panel");
      panel->Rect()->SetSizeDelta({900, 300});
      panel->Rect()->SetAnchoredPosition({0, 700});
      panel->AddComponent<Image>(app->Sprites().Get("panel_card")).SetType(Image::Type::Sliced);
      GameObject& label = canvas.AddChild("score");
      label.Rect()->SetSizeDelta({500, 100});
      label.Rect()->SetAnchoredPosition({0, 720});
      score = &label.AddComponent<Text>("Score 0", 60.0f);
      score->SetOutline(Color::Black(), 4);
      GameObject& barObject = canvas.AddChild("bar");
      barObject.Rect()->SetSizeDelta({700, 40});
      barObject.Rect()->SetAnchoredPosition({0, 620});
      bar = &barObject.AddComponent<Image>();
      bar->SetType(Image::Type::Filled);
      bar->SetFillMethod(FillMethod::Horizontal);
      bar->SetColor(Color::Hex(0x40c040));
      bar->SetFillAmount(0.3f);
    });
    ASSERT_TRUE(app->Scenes().LoadSceneNow("Board"));
    app->RunFrame(1.0f / 60);
  }
  void TearDown() override {
    app.reset();
    FrameLoop::Main().Reset();
  }

  std::unique_ptr<Application> app;
  // Each change of a list, drawn as a partial frame, gives the pixels of a whole frame.
  void ExpectPartialFramesMatchWholeOnes();
  // Runs frames in which only one tile moves, so everything else stays long enough to be kept.
  void KeepOneTileMoving(int frames) {
    for (int i = 0; i < frames; ++i) {
      tiles[55]->SetLocalPosition({0.5f + 0.1f * static_cast<float>(i % 2), -1.0f, 0});
      app->RunFrame(1.0f / 60);
    }
  }

  std::vector<GameObject*> tiles;
  Canvas* layer = nullptr;
  GameObject* panel = nullptr;
  Text* score = nullptr;
  Image* bar = nullptr;
};

void PartialRedraw::ExpectPartialFramesMatchWholeOnes() {
  TempDir dir;
  const std::function<void()> changes[] = {
      [this] { tiles[0]->SetLocalPosition({-4.2f, -5.7f, 0}); },                 // a fall, off the grid
      [this] { tiles[11]->GetComponent<SpriteRenderer>()->SetOpacity(0.4f); },   // a fade
      [this] { tiles[22]->SetLocalScale(1.1f); },                                // a pop grows
      [this] { tiles[33]->SetLocalRotation(17.0f); },                            // a wobble
      [this] { tiles[44]->SetActive(false); },                                   // popped
      [this] { score->SetText("Score 12,345"); },                                // a longer text
      [this] { score->SetText("7"); },                                           // a shorter one
      [this] { bar->SetFillAmount(0.8f); },
      [this] { bar->SetColor(Color::Hex(0x40c040, 0.5f)); },                     // a see-through fill
      [this] { tiles[99]->SetLocalPosition({0.3f, 8.4f, 0}); },                  // over the panel
      [this] { tiles[98]->GetComponent<SpriteRenderer>()->SetSortingOrder(-2); },  // under the background
      [this] { panel->SetActive(false); },
  };
  int step = 0;
  for (const auto& change : changes) {
    SCOPED_TRACE("change " + std::to_string(step));
    const auto partialBefore = app->Updater().PartialFrames();
    change();
    app->RunFrame(1.0f / 60);
    EXPECT_EQ(app->Updater().PartialFrames(), partialBefore + 1);
    const auto partial = dir / ("partial" + std::to_string(step) + ".png");
    const auto whole = dir / ("whole" + std::to_string(step) + ".png");
    ASSERT_TRUE(app->GetRenderer().SaveScreenshot(partial));
    ASSERT_TRUE(app->SaveScreenshot(whole));  // a fresh whole frame of the same scene
    const std::vector<Uint32> a = Pixels(partial);
    const std::vector<Uint32> b = Pixels(whole);
    ASSERT_EQ(a.size(), b.size());
    int different = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (a[i] != b[i] && different++ == 0) first = i;
    }
    EXPECT_EQ(different, 0) << "first at x " << first % 540 << ", y " << first / 540;
    app->RunFrame(1.0f / 60);  // the screenshot spoilt the record: one whole frame
    ++step;
  }
}

TEST_F(PartialRedraw, EveryPartialFrameHasThePixelsOfAWholeOne) { ExpectPartialFramesMatchWholeOnes(); }

// With the panel under the tiles, the background and the panel are kept in the renderer's backdrop
// once a few frames drew them the same; frames restored from it have the pixels of frames without.
TEST_F(PartialRedraw, FramesOverTheBackdropHaveThePixelsOfFramesWithoutIt) {
  layer->SetSortingOrder(-1);
  auto* renderer = dynamic_cast<SdlRenderer*>(&app->GetRenderer());
  ASSERT_NE(renderer, nullptr);
  KeepOneTileMoving(6);
  EXPECT_TRUE(renderer->HasBackdrop());
  ExpectPartialFramesMatchWholeOnes();
  EXPECT_FALSE(renderer->HasBackdrop()) << "the panel it held was hidden";
}

// A cover fading in over the whole screen changes every pixel each frame; the board under it stays
// and goes into the backdrop at once, kept from the screen that showed it, and each frame blended
// over it has the pixels of a whole frame.
TEST_F(PartialRedraw, ACoverFadingOverTheBoardHasThePixelsOfWholeFrames) {
  auto* renderer = dynamic_cast<SdlRenderer*>(&app->GetRenderer());
  ASSERT_NE(renderer, nullptr);
  GameObject& coverObject = layer->Owner().AddChild("cover");
  coverObject.Rect()->SetSizeDelta({3000, 3000});
  auto& cover = coverObject.AddComponent<Image>();
  TempDir dir;
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    cover.SetColor(Color::Hex(0x102030, 0.1f + 0.08f * static_cast<float>(i)));
    app->RunFrame(1.0f / 60);
    EXPECT_TRUE(renderer->HasBackdrop());
    const auto drawn = dir / "drawn.png";
    const auto whole = dir / "whole.png";
    ASSERT_TRUE(renderer->SaveScreenshot(drawn));
    ASSERT_TRUE(app->SaveScreenshot(whole));
    EXPECT_EQ(Pixels(drawn), Pixels(whole));
  }
}

// Resting frees the backdrop; the frames after it make it again and still have the pixels of
// whole frames.
TEST_F(PartialRedraw, RestingFreesWhatOnlySpeedsUpDrawing) {
  layer->SetSortingOrder(-1);
  auto* renderer = dynamic_cast<SdlRenderer*>(&app->GetRenderer());
  ASSERT_NE(renderer, nullptr);
  KeepOneTileMoving(6);
  ASSERT_TRUE(renderer->HasBackdrop());
  app->RestScreen();
  EXPECT_FALSE(renderer->HasBackdrop());
  ExpectPartialFramesMatchWholeOnes();
}

}  // namespace
}  // namespace Engine
