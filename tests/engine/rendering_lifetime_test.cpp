#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "build_assets.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/sprite_library.h"

namespace Engine {
namespace {

// Renderings are kept while frames show them and freed once they do not: soon after a scene
// change, and after a few seconds of frames otherwise, even when nothing on screen changes.
class RenderingLifetime : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    renderer = SdlRenderer::ForSurface(64, 64, kAssets / "fonts", error);
    ASSERT_NE(renderer, nullptr) << error;
  }

  // One recorded frame that measures (and, when `draw`, draws) these sprites, `side` pixels square.
  void Frame(std::initializer_list<const char*> names, bool draw = true, float side = 40) {
    if (draw) renderer->BeginFrame(Color::Black());
    for (const char* name : names) {
      const SpritePtr& sprite = Keep(name);
      SpriteDraw command;
      command.sprite = sprite.get();
      command.quad.center = {32, 32};
      command.quad.width = command.quad.height = side;
      renderer->Bounds(command);
      if (draw) renderer->DrawSprite(command);
    }
    if (draw) renderer->EndFrame();
    renderer->FrameRecorded();
  }
  // One recorded frame that measures a text of each of these font sizes.
  void TextFrame(std::initializer_list<int> sizes) {
    for (int size : sizes) {
      TextDraw command;
      command.id = static_cast<std::uint64_t>(size);
      command.text = "Level 3";
      command.style.pixelSize = size;
      command.box.center = {32, 32};
      command.box.width = command.box.height = 60;
      renderer->Bounds(command);
    }
    renderer->FrameRecorded();
  }
  const SpritePtr& Keep(const char* name) { return kept.emplace_back(sprites.Get(name)); }

  std::unique_ptr<SdlRenderer> renderer;
  SpriteLibrary sprites{kAssets / "sprites"};
  std::vector<SpritePtr> kept;
};

TEST_F(RenderingLifetime, ASceneChangeFreesWhatTheNewSceneDoesNotDraw) {
  Frame({"cat_red_0", "cat_blue_1"});
  EXPECT_EQ(renderer->CachedPictureCount(), 2u);
  renderer->ScreenReplaced();
  for (int i = 0; i < 29; ++i) Frame({"cat_blue_1"});
  EXPECT_EQ(renderer->CachedPictureCount(), 2u);  // not yet settled
  Frame({"cat_blue_1"});
  EXPECT_EQ(renderer->CachedPictureCount(), 1u);
}

TEST_F(RenderingLifetime, AnUnchangedScreenKeepsWhatItShowsAndAgesTheRest) {
  Frame({"cat_red_0", "cat_blue_1"});
  // Frames that draw nothing new only measure what stays on screen.
  for (int i = 0; i < 700; ++i) Frame({"cat_blue_1"}, false);
  EXPECT_EQ(renderer->CachedPictureCount(), 1u);
}

// A resting screen draws no frames to age anything: what a popup showed goes when the screen comes
// to rest after it closed, while what stays on screen is kept.
TEST_F(RenderingLifetime, RestingFreesWhatTheLastFrameDidNotTake) {
  Frame({"cat_red_0", "cat_blue_1"});
  Frame({"cat_blue_1"});
  EXPECT_EQ(renderer->CachedPictureCount(), 2u);
  renderer->Rest();
  EXPECT_EQ(renderer->CachedPictureCount(), 1u);
  Frame({"cat_blue_1"}, false);
  renderer->Rest();
  EXPECT_EQ(renderer->CachedPictureCount(), 1u);
}

// A picture shown once much larger (an advert's coin) frees that rendering while the picture
// stays on screen at its own size.
TEST_F(RenderingLifetime, ARenderingNoLongerTakenIsFreedWhileThePictureStaysOnScreen) {
  Frame({"coin"});
  Frame({"coin"}, true, 180);
  EXPECT_EQ(renderer->CachedRenderingCount(), 2u);
  for (int i = 0; i < 700; ++i) Frame({"coin"}, false);
  EXPECT_EQ(renderer->CachedRenderingCount(), 1u);
}

// A size no text has been rendered in for a while (an advert's, a popup's seen once) is closed, on
// a quiet screen and at a scene change alike; the sizes still in use stay open.
TEST_F(RenderingLifetime, FontsOfSizesNoLongerRenderedAreClosed) {
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  TextFrame({20, 30});
  EXPECT_EQ(renderer->OpenFontCount(), 2u);
  // The text of size 20 stays on screen, rendered once: its size stays open for when it changes.
  for (int i = 0; i < 400; ++i) TextFrame({20});
  EXPECT_EQ(renderer->OpenFontCount(), 1u);
  TextFrame({30});
  EXPECT_EQ(renderer->OpenFontCount(), 2u);
  renderer->ScreenReplaced();
  for (int i = 0; i < 30; ++i) TextFrame({40});
  EXPECT_EQ(renderer->OpenFontCount(), 1u);
  renderer.reset();
  TTF_Quit();
}

// The floating scores of one pop all show one number: texts of one string and look share one
// rendering through the font, which stays while any of them shows it.
TEST_F(RenderingLifetime, TextsOfOneStringAndLookAreRenderedOnce) {
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  const auto draw = [this](std::uint64_t id, const char* text, Color color) {
    TextDraw command;
    command.id = id;
    command.text = text;
    command.style.pixelSize = 24;
    command.style.outlineWidth = 2;
    command.color = color;
    command.box.center = {32, 32};
    command.box.width = command.box.height = 60;
    renderer->DrawText(command);
    return renderer->Bounds(command);
  };
  renderer->BeginFrame(Color::Black());
  const PixelRect first = draw(1, "45", Color::White());
  for (std::uint64_t id = 2; id <= 4; ++id) EXPECT_EQ(draw(id, "45", Color::Black()), first);
  EXPECT_EQ(renderer->TextRenderCount(), 1u);
  EXPECT_EQ(renderer->OpenFontCount(), 2u);  // plain and outlined
  draw(1, "50", Color::White());
  EXPECT_EQ(renderer->TextRenderCount(), 2u);
  for (std::uint64_t id = 2; id <= 4; ++id) EXPECT_EQ(draw(id, "45", Color::Black()), first);
  draw(5, "50", Color::Black());
  EXPECT_EQ(renderer->TextRenderCount(), 2u);
  renderer->EndFrame();
  renderer.reset();
  TTF_Quit();
}

}  // namespace
}  // namespace Engine
