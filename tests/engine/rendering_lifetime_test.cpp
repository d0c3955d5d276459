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

  // One recorded frame that measures (and, when `draw`, draws) these sprites.
  void Frame(std::initializer_list<const char*> names, bool draw = true) {
    if (draw) renderer->BeginFrame(Color::Black());
    for (const char* name : names) {
      const SpritePtr& sprite = Keep(name);
      SpriteDraw command;
      command.sprite = sprite.get();
      command.quad.center = {32, 32};
      command.quad.width = command.quad.height = 40;
      renderer->Bounds(command);
      if (draw) renderer->DrawSprite(command);
    }
    if (draw) renderer->EndFrame();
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

}  // namespace
}  // namespace Engine
