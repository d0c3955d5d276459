#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>

#include "../engine_base/temp_dir.h"
#include "build_assets.h"
#include "engine/anim/frame_loop.h"
#include "engine/base/log.h"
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

struct Rgb {
  int r, g, b;
};

// Reads a pixel of an ARGB8888 surface.
Rgb PixelAt(SDL_Surface* argb, int x, int y) {
  const Uint32 pixel = static_cast<const Uint32*>(argb->pixels)[y * (argb->pitch / 4) + x];
  return {static_cast<int>((pixel >> 16) & 0xff), static_cast<int>((pixel >> 8) & 0xff), static_cast<int>(pixel & 0xff)};
}

class HeadlessRender : public ::testing::Test {
 protected:
  void SetUp() override { FrameLoop::Main().Reset(); }
  void TearDown() override { FrameLoop::Main().Reset(); }
};

// A 240 × 320 frame (one canvas unit is 1/6 pixel): a dark background, a red interface bar along the
// top, a cat in the world's centre, a white label at the bottom and a picture that does not exist.
TEST_F(HeadlessRender, DrawsSpritesInterfaceAndTextIntoAPng) {
  ApplicationOptions options;
  options.headless = true;
  options.drawEveryFrame = true;  // the missing picture is drawn by more than one frame
  options.width = 240;
  options.height = 320;
  options.assetsDir = kAssets;
  std::string error;
  auto app = Application::Create(options, FrameLoop::Main(), error);
  ASSERT_NE(app, nullptr) << error;

  app->Scenes().Register("Test", [&](Scene& scene) {
    Camera& camera = scene.CreateObject("Camera").AddComponent<Camera>();
    camera.SetBackgroundColor(Color::Hex(0x102030));
    GameObject& cat = scene.CreateObject("cat");
    // 128 picture pixels are 1.28 world units; the camera shows 320 / 19.2 pixels per unit.
    cat.AddComponent<SpriteRenderer>(app->Sprites().Get("cat_red_0"));
    cat.SetLocalScale(6);  // 128 pixels on screen
    scene.CreateObject("missing").AddComponent<SpriteRenderer>(app->Sprites().Get("no_such_picture"));
    scene.Find("missing")->SetLocalPosition({-3, -6, 0});

    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& bar = canvas.AddChild("bar");
    bar.Rect()->SetAnchors({0, 1}, {1, 1});
    bar.Rect()->SetPivot({0.5f, 1});
    bar.Rect()->SetSizeDelta({0, 180});  // 30 pixels tall
    bar.AddComponent<Image>().SetColor(Color{1, 0, 0, 1});
    GameObject& label = canvas.AddChild("label");
    label.Rect()->SetAnchors({0, 0}, {1, 0});
    label.Rect()->SetPivot({0.5f, 0});
    label.Rect()->SetSizeDelta({0, 270});
    Text& text = label.AddComponent<Text>("12,345", 200.0f);
    text.SetOutline(Color::Black(), 8);
  });

  Log::Capture capture;
  ASSERT_TRUE(app->Scenes().LoadSceneNow("Test"));
  app->RunFrame(1.0f / 60);
  app->RunFrame(1.0f / 60);
  const TempDir folder;  // a run of its own: runs side by side must not share the file
  const std::filesystem::path file = folder / "headless.png";
  ASSERT_TRUE(app->SaveScreenshot(file));
  // The missing picture was reported once, naming the file, however many frames drew it.
  int missing = 0;
  for (const auto& entry : capture.Entries()) missing += entry.text.find("no_such_picture") != std::string::npos;
  EXPECT_EQ(missing, 1);

  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  EXPECT_EQ(shot->w, 240);
  EXPECT_EQ(shot->h, 320);
  const Rgb background = PixelAt(shot, 5, 100);
  EXPECT_EQ(background.r, 0x10);
  EXPECT_EQ(background.g, 0x20);
  EXPECT_EQ(background.b, 0x30);
  const Rgb bar = PixelAt(shot, 120, 20);
  EXPECT_EQ(bar.r, 255);
  EXPECT_EQ(bar.g, 0);
  // The red cat's tile is red (128 px square centred at 120, 160): left of its head.
  const Rgb tile = PixelAt(shot, 120 - 56, 160);
  EXPECT_GT(tile.r, 200);
  EXPECT_LT(tile.g, 150);
  EXPECT_LT(tile.b, 150);
  // Outside the cat the background shows again.
  EXPECT_EQ(PixelAt(shot, 120 - 70, 160).b, 0x30);
  // The label puts light pixels into the bottom band.
  int light = 0;
  for (int y = 260; y < 320; ++y) {
    for (int x = 0; x < 240; ++x) {
      const Rgb p = PixelAt(shot, x, y);
      light += p.r > 200 && p.g > 200 && p.b > 200;
    }
  }
  EXPECT_GT(light, 100);
  SDL_FreeSurface(shot);
}

TEST_F(HeadlessRender, AMissingFontIsReportedOnceAndTextsStillDraw) {
  ASSERT_EQ(SDL_Init(0), 0);
  std::string error;
  auto renderer = SdlRenderer::ForSurface(64, 64, "/nonexistent/fonts", error);
  ASSERT_NE(renderer, nullptr) << error;
  Log::Capture capture;
  TextDraw draw;
  draw.id = 1;
  draw.text = "Hi";
  draw.box.center = {32, 32};
  for (int frame = 0; frame < 3; ++frame) {
    renderer->BeginFrame(Color::Black());
    renderer->DrawText(draw);
    renderer->EndFrame();
  }
  int warnings = 0;
  for (const auto& entry : capture.Entries()) warnings += entry.level == LogLevel::Warning;
  EXPECT_EQ(warnings, 1);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Quicksand-Bold.ttf"));
  renderer.reset();
  SDL_Quit();
}

TEST_F(HeadlessRender, AWindowWithoutADisplayFailsWithOneClearLine) {
  if (SDL_getenv("DISPLAY") != nullptr || SDL_getenv("WAYLAND_DISPLAY") != nullptr) GTEST_SKIP() << "a display is running";
  // Unset, SDL would fall back to a driver that draws nowhere; that is no display either.
  const char* requested = SDL_getenv("SDL_VIDEODRIVER");
  const std::string saved = requested != nullptr ? requested : "";
  unsetenv("SDL_VIDEODRIVER");
  ApplicationOptions options;
  options.assetsDir = kAssets;
  std::string error;
  auto app = Application::Create(options, FrameLoop::Main(), error);
  if (!saved.empty()) setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  EXPECT_EQ(app, nullptr);
  EXPECT_EQ(error.rfind("No display available: ", 0), 0u) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace Engine
