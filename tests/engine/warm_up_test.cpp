#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "../engine_base/temp_dir.h"
#include "build_assets.h"
#include "engine/render/half_size.h"
#include "engine/render/null_renderer.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/sprite_library.h"
#include "engine/render/warm_up_queue.h"

namespace Engine {
namespace {

// Pictures and fonts made ahead on the software renderer: what was warmed is drawn without
// reading its file again, a picture shrinking below a rendering is halved from it, and what the
// disk cache holds serves even a frame that may read no file.
class WarmUps : public ::testing::Test {
 protected:
  void SetUp() override { renderer = Make({}); }
  std::unique_ptr<SdlRenderer> Make(const std::filesystem::path& cacheDir) {
    std::string error;
    auto made = SdlRenderer::ForSurface(128, 128, kAssets / "fonts", error);
    EXPECT_NE(made, nullptr) << error;
    if (made && !cacheDir.empty()) made->SetRasterCache(RasterCache(cacheDir));
    return made;
  }
  SpriteDraw Cat(float side, const char* name = "cat_red_0") {
    SpriteDraw draw;
    draw.sprite = kept.emplace_back(sprites.Get(name)).get();
    draw.quad.center = {64, 64};
    draw.quad.width = draw.quad.height = side;
    return draw;
  }
  // An outlined look, and a text of it in the middle of the surface.
  static TextStyle Outlined() {
    TextStyle style;
    style.pixelSize = 31;
    style.outlineWidth = 3;
    return style;
  }
  static TextDraw TextOf(std::uint64_t id, const char* string) {
    TextDraw draw;
    draw.id = id;
    draw.text = string;
    draw.style = Outlined();
    draw.box.center = {64, 64};
    draw.box.width = draw.box.height = 100;
    return draw;
  }
  void Frame(SdlRenderer& on, const SpriteDraw& draw) {
    on.BeginFrame(Color::Black());
    on.DrawSprite(draw);
    on.EndFrame();
    on.FrameRecorded();
  }

  std::unique_ptr<SdlRenderer> renderer;
  SpriteLibrary sprites{kAssets / "sprites"};
  std::vector<SpritePtr> kept;
};

TEST_F(WarmUps, AWarmedPictureIsDrawnWithoutRasterisingItAgain) {
  renderer->Warm(Cat(95));
  renderer->Warm(Cat(95));  // asked twice, made once
  EXPECT_EQ(renderer->RasterCount(), 0u);  // nothing is made until there is time for it
  EXPECT_FALSE(renderer->MakeWarmUps(1.0, true));
  EXPECT_EQ(renderer->RasterCount(), 1u);
  Frame(*renderer, Cat(95));
  EXPECT_EQ(renderer->RasterCount(), 1u);
  EXPECT_EQ(renderer->CachedRenderingCount(), 1u);
  // A request for what exists only keeps it: nothing waits.
  renderer->Warm(Cat(95));
  EXPECT_EQ(renderer->WaitingWarmUps(), 0u);
}

TEST_F(WarmUps, WorkIsBoundedByTheTimeGivenAndFilesWaitForATimeThatMayReadThem) {
  for (const char* name : {"cat_red_0", "cat_blue_0", "cat_green_0"}) renderer->Warm(Cat(60, name));
  EXPECT_TRUE(renderer->MakeWarmUps(0.0, true));  // no time: nothing made
  EXPECT_EQ(renderer->RasterCount(), 0u);
  EXPECT_TRUE(renderer->MakeWarmUps(1.0, false));  // a drawn frame's spare time reads no file
  EXPECT_EQ(renderer->RasterCount(), 0u);
  EXPECT_EQ(renderer->WaitingWarmUps(), 3u);
  EXPECT_FALSE(renderer->MakeWarmUps(1.0, true));
  EXPECT_EQ(renderer->RasterCount(), 3u);
}

TEST_F(WarmUps, AShrinkingPictureIsHalvedFromItsLargestRendering) {
  renderer->Warm(Cat(96));
  renderer->MakeWarmUps(1.0, true);
  for (const float side : {90.0f, 60.0f, 47.0f, 30.0f, 12.0f, 5.0f}) Frame(*renderer, Cat(side));
  EXPECT_EQ(renderer->RasterCount(), 1u);
  EXPECT_GE(renderer->HalvedCount(), 3u);
  // Growing past the largest rendering needs the file again.
  Frame(*renderer, Cat(120));
  EXPECT_EQ(renderer->RasterCount(), 2u);
}

TEST_F(WarmUps, APictureAppearingBelowALargerRenderingIsHalvedAtOnceAndMadeExactLater) {
  renderer->Warm(Cat(96));
  renderer->MakeWarmUps(1.0, true);
  Frame(*renderer, Cat(40));  // not drawn the frame before: it comes to rest at this size
  EXPECT_EQ(renderer->RasterCount(), 1u);
  EXPECT_EQ(renderer->HalvedCount(), 1u);
  EXPECT_EQ(renderer->WaitingWarmUps(), 1u);
  renderer->MakeWarmUps(1.0, true);
  EXPECT_EQ(renderer->RasterCount(), 2u);
  Frame(*renderer, Cat(40));
  EXPECT_EQ(renderer->RasterCount(), 2u);
  EXPECT_EQ(renderer->WaitingWarmUps(), 0u);
}

TEST_F(WarmUps, WarmedPicturesAreFreedLikeDrawnOnes) {
  renderer->Warm(Cat(80));
  renderer->MakeWarmUps(1.0, true);
  ASSERT_EQ(renderer->CachedPictureCount(), 1u);
  for (int i = 0; i < 700; ++i) renderer->FrameRecorded();
  EXPECT_EQ(renderer->CachedPictureCount(), 0u);
}

TEST_F(WarmUps, TheDiskCacheServesEverySizeAFrameDrewAndSurvivesADamagedEntry) {
  TempDir dir;
  {
    auto first = Make(dir.Path());
    Frame(*first, Cat(40));
    Frame(*first, Cat(100));  // a later, larger size is kept on disk too
    EXPECT_EQ(first->RasterCount(), 2u);
  }
  ASSERT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
  auto second = Make(dir.Path());
  second->Warm(Cat(40));
  EXPECT_FALSE(second->MakeWarmUps(1.0, false));  // from the cache, with no file read
  Frame(*second, Cat(40));
  Frame(*second, Cat(100));  // growing, as the first run did
  EXPECT_EQ(second->RasterCount(), 0u);
  // A damaged entry is rasterised again once files may be read, and drawn.
  for (const auto& file : std::filesystem::directory_iterator(dir.Path())) {
    std::ofstream(file.path(), std::ios::binary | std::ios::trunc) << "damaged";
  }
  auto third = Make(dir.Path());
  third->Warm(Cat(40));
  EXPECT_TRUE(third->MakeWarmUps(1.0, false));
  EXPECT_FALSE(third->MakeWarmUps(1.0, true));
  EXPECT_EQ(third->RasterCount(), 1u);
  Frame(*third, Cat(40));
  EXPECT_EQ(third->RasterCount(), 1u);
}

TEST_F(WarmUps, AWarmedFontRendersTheFirstTextWithoutOpeningAnother) {
  ASSERT_EQ(TTF_Init(), 0);
  renderer->WarmFont(Outlined());
  EXPECT_TRUE(renderer->MakeWarmUps(1.0, false));  // opening a font reads its file
  EXPECT_EQ(renderer->OpenFontCount(), 0u);
  renderer->MakeWarmUps(1.0, true);
  EXPECT_EQ(renderer->OpenFontCount(), 2u);  // the plain and the outlined one
  renderer->BeginFrame(Color::Black());
  renderer->DrawText(TextOf(7, "120"));
  renderer->EndFrame();
  EXPECT_EQ(renderer->OpenFontCount(), 2u);
  EXPECT_EQ(renderer->TextRenderCount(), 1u);
  renderer.reset();
  TTF_Quit();
}

TEST_F(WarmUps, AnOutlinedTextMadeAheadOfADrawnFrameTakesTwoStepsThatEachFitItsTimeLeft) {
  ASSERT_EQ(TTF_Init(), 0);
  renderer->WarmFont(Outlined());
  renderer->MakeWarmUps(1.0, true);
  renderer->Warm(TextOf(1, "Purrfect!"));
  EXPECT_TRUE(renderer->MakeWarmUps(1.0, false)) << "the fill first: the outline waits";
  EXPECT_EQ(renderer->TextRenderCount(), 1u);
  EXPECT_FALSE(renderer->MakeWarmUps(1.0, false)) << "then the outline, and it is made";
  renderer->BeginFrame(Color::Black());
  renderer->DrawText(TextOf(1, "Purrfect!"));
  renderer->EndFrame();
  EXPECT_EQ(renderer->TextRenderCount(), 1u) << "drawn from what was made ahead";

  // Renderings have taught how long a layer takes: a frame with next to no time left starts none;
  // a frame that drew nothing makes the whole text at once.
  renderer->Warm(TextOf(2, "Meowvelous!"));
  EXPECT_TRUE(renderer->MakeWarmUps(1e-9, false));
  EXPECT_EQ(renderer->TextRenderCount(), 1u);
  EXPECT_FALSE(renderer->MakeWarmUps(1.0, true));
  EXPECT_EQ(renderer->TextRenderCount(), 2u);
  renderer.reset();
  TTF_Quit();
}

TEST(WarmUpQueue, DropsRepeatsAndWhatIsBeyondItsCapacity) {
  WarmUpQueue queue(2);
  Sprite a;
  a.id = 1;
  Sprite b;
  b.id = 2;
  SpriteDraw draw;
  draw.quad.width = draw.quad.height = 10;
  draw.sprite = &a;
  EXPECT_TRUE(queue.Add(WarmUp::Picture(draw)));
  EXPECT_FALSE(queue.Add(WarmUp::Picture(draw)));
  draw.quad.width = 20;  // another size is another request
  EXPECT_TRUE(queue.Add(WarmUp::Picture(draw)));
  draw.sprite = &b;
  EXPECT_FALSE(queue.Add(WarmUp::Picture(draw)));
  EXPECT_EQ(queue.Size(), 2u);
  // The request keeps its own copy of the sprite.
  a.id = 99;
  const WarmUp taken = queue.Take();
  EXPECT_EQ(taken.draw.sprite->id, 1u);
  EXPECT_EQ(taken.draw.sprite, taken.sprite.get());
}

TEST(HalfSize, AveragesEachBlockWithoutBleedingTransparentColour) {
  // Straight alpha: a transparent pixel's colour must not darken the opaque red beside it.
  const std::uint32_t redOpaque = 0xffff0000u;
  const std::uint32_t transparentBlack = 0x00000000u;
  const std::uint32_t blueHalf = 0x800000ffu;
  struct Case {
    std::vector<std::uint32_t> pixels;
    int w;
    int h;
    std::vector<std::uint32_t> expected;
  };
  const Case cases[] = {
      {{redOpaque, transparentBlack, redOpaque, redOpaque}, 2, 2, {0xbfff0000u}},
      {{transparentBlack, transparentBlack, transparentBlack, transparentBlack}, 2, 2, {0u}},
      {{blueHalf, blueHalf, blueHalf, blueHalf}, 2, 2, {blueHalf}},
      // An odd side repeats its last column: 3 x 1 becomes 2 x 1.
      {{redOpaque, transparentBlack, blueHalf}, 3, 1, {0x80ff0000u, blueHalf}},
  };
  for (const Case& c : cases) {
    std::vector<std::uint32_t> out(c.expected.size(), 0x12345678u);
    HalfSize(reinterpret_cast<const std::uint8_t*>(c.pixels.data()), c.w * 4, c.w, c.h,
             reinterpret_cast<std::uint8_t*>(out.data()), static_cast<int>((c.w + 1) / 2) * 4);
    EXPECT_EQ(out, c.expected) << c.w << " x " << c.h;
  }
}

TEST(NullRendererWarmUps, RecordsWhatWasAskedAndMakesNothing) {
  NullRenderer null;
  Sprite sprite;
  SpriteDraw draw;
  draw.sprite = &sprite;
  null.Warm(draw);
  TextStyle style;
  null.WarmFont(style);
  ASSERT_EQ(null.WarmUps().size(), 2u);
  EXPECT_EQ(null.WarmUps()[0].kind, WarmUp::Kind::Picture);
  EXPECT_EQ(null.WarmUps()[1].kind, WarmUp::Kind::Font);
  EXPECT_FALSE(null.MakeWarmUps(1.0, true));
}

}  // namespace
}  // namespace Engine
