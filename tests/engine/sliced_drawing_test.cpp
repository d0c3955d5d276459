/*
 * Draws nine-sliced pictures and text with the software renderer, saves each result as a PNG and
 * reads it back to judge the pixels. One test looks for gaps between slices at fractional sizes;
 * the other compares a renderer that lives through a fade with a fresh one for each tint. Pictures
 * are SVG files written to a temporary folder, so the sprites are filled in by hand, without a
 * sprite library.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/sdl_renderer.h"
#include "engine_base/temp_dir.h"

namespace Engine {
namespace {

const std::filesystem::path kAssets = TUNDREL_BUILD_ASSETS_DIR;

// A 64 px picture with 20 px borders, written into `dir` from the SVG elements `shape`.
Sprite SlicedSprite(const std::filesystem::path& dir, const std::string& name, const std::string& shape) {
  const std::filesystem::path svg = dir / (name + ".svg");
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before a renderer opens it.
  std::ofstream(svg) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)"
                     << shape << "</svg>";
  Sprite sprite;
  sprite.name = name;
  sprite.file = svg;
  sprite.pixelSize = {64, 64};
  // Leaves a 24 px middle (64 - 2 × 20) to stretch in each direction.
  sprite.border = {20, 20, 20, 20};
  sprite.id = 1;
  return sprite;
}

// A nine-sliced picture drawn upright on the software surface, at the fractional positions, sizes
// and scales that the canvas gives on real screens: every pixel of the rectangle it snaps to is
// painted, so no seam between two slices lets the background through.
TEST(SlicedDrawing, TheSlicesMeetWithoutASeamAtEveryScale) {
  TempDir dir;
  // Solid magenta over the black frame: a painted pixel has full red and a gap has none, so the
  // red channel alone tells them apart.
  const Sprite sprite = SlicedSprite(dir.Path(), "solid", R"(<rect width="64" height="64" fill="#ff00ff"/>)");

  constexpr int kSize = 400;
  std::string error;
  auto renderer = SdlRenderer::ForSurface(kSize, kSize, kAssets / "fonts", error);
  ASSERT_NE(renderer, nullptr) << error;
  const std::filesystem::path shot = dir / "shot.png";
  int cases = 0;
  // Screen pixels per canvas unit of 540, 1125 and 1536 pixel wide screens on a 1080 unit canvas.
  for (const float scale : {0.5f, 1125.0f / 1080.0f, 1536.0f / 1080.0f, 1.0f / 3.0f}) {
    for (int step = 0; step < 10; ++step) {
      // Runs from 0.03 to 0.93, moving the centre and the size together so that the edges fall at
      // varied fractions of a pixel.
      const float offset = 0.1f * static_cast<float>(step) + 0.03f;
      SpriteDraw draw;
      draw.sprite = &sprite;
      draw.sliced = true;
      draw.borderScale = scale;
      draw.quad.width = 250.0f * scale + offset;
      draw.quad.height = 160.0f * scale + offset;
      draw.quad.center = {kSize / 2.0f + offset, kSize / 2.0f - offset};
      renderer->BeginFrame(Color::Black());
      renderer->DrawSprite(draw);
      ASSERT_TRUE(renderer->SaveScreenshot(shot));
      SDL_Surface* loaded = IMG_Load(shot.string().c_str());
      ASSERT_NE(loaded, nullptr) << IMG_GetError();
      // The loaded PNG may have another layout; the shifts and the Uint32 rows below rely on
      // ARGB8888.
      SDL_Surface* pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(loaded);
      // The pixel border that an edge snaps to. At scale 0.5 and offset 0.03 the width is 125.03
      // around 200.03, so the edges 137.515 and 262.545 round to 138 and 263.
      const auto edge = [](float centre, float size, float side) {
        return static_cast<int>(std::lround(centre + side * 0.5f * size));
      };
      const int left = edge(draw.quad.center.x, draw.quad.width, -1);
      const int right = edge(draw.quad.center.x, draw.quad.width, 1);
      const int top = edge(draw.quad.center.y, draw.quad.height, -1);
      const int bottom = edge(draw.quad.center.y, draw.quad.height, 1);
      // Keeps the scan below within the surface.
      ASSERT_TRUE(left >= 0 && top >= 0 && right <= kSize && bottom <= kSize);
      int unpainted = 0;
      std::string first;
      for (int y = top; y < bottom; ++y) {
        // The pitch is in bytes and may include padding, so rows are stepped as bytes before the
        // cast.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch);
        for (int x = left; x < right; ++x) {
          // Red lies in bits 16 to 23. The limit of 200 tolerates slight blending but not
          // background showing through.
          if (((row[x] >> 16) & 0xff) >= 200) continue;
          if (unpainted++ == 0) first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
      }
      SDL_FreeSurface(pixels);
      EXPECT_EQ(unpainted, 0) << "scale " << scale << ", offset " << offset << ": first unpainted pixel at "
                              << first << " of " << left << "-" << right << " x " << top << "-" << bottom;
      ++cases;
    }
  }
  EXPECT_EQ(cases, 40);
}

// A fade draws a panel and a text in a new tint every frame, each over the rendering of the last
// tint: every step must look exactly as that tint drawn on its own.
TEST(SlicedDrawing, EachStepOfAFadeLooksAsItsTintDrawnAlone) {
  // Needed here because this test draws text; the other one draws only a sprite.
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  TempDir dir;
  // The corners end at 4 + 16 = 20 px, just inside the borders, so stretching leaves them round.
  // The partly transparent fill makes the result depend on blending.
  const Sprite sprite =
      SlicedSprite(dir.Path(), "panel", R"(<rect x="4" y="4" width="56" height="56" rx="16" fill="#40c0ff" fill-opacity="0.8"/>)");

  constexpr int kSize = 200;
  // Records one complete frame in which only alpha varies; sprite, text, id and sizes stay the
  // same, so successive calls are steps of one fade.
  const auto frame = [&](SdlRenderer& renderer, float alpha) {
    SpriteDraw panel;
    panel.sprite = &sprite;
    panel.sliced = true;
    panel.color = Color{1.0f, 0.9f, 0.8f, alpha};
    panel.quad.width = 150.0f;
    panel.quad.height = 90.0f;
    panel.quad.center = {100.0f, 100.0f};
    TextDraw text;
    text.id = 1;
    text.text = "Fade 12";
    text.style.pixelSize = 28;
    text.color = Color{1.0f, 0.5f, 0.2f, alpha};
    // The text shares the panel's box, so its blending over the panel is compared too.
    text.box = panel.quad;
    renderer.BeginFrame(Color{0.1f, 0.2f, 0.3f, 1.0f});
    renderer.Bounds(panel);
    renderer.Bounds(text);
    renderer.DrawSprite(panel);
    renderer.DrawText(text);
    renderer.EndFrame();
    renderer.FrameRecorded();
  };
  // Returns the visible pixels row by row, without pitch padding. Both renderers may share one
  // file, as each call copies its pixels before returning. Checks are EXPECT because ASSERT cannot
  // be used in a function that returns a value.
  const auto pixels = [&](SdlRenderer& renderer) {
    const std::filesystem::path shot = dir / "shot.png";
    EXPECT_TRUE(renderer.SaveScreenshot(shot));
    SDL_Surface* loaded = IMG_Load(shot.string().c_str());
    EXPECT_NE(loaded, nullptr) << IMG_GetError();
    std::vector<Uint32> all;
    if (loaded == nullptr) return all;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    for (int y = 0; y < argb->h; ++y) {
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
      all.insert(all.end(), row, row + argb->w);
    }
    SDL_FreeSurface(argb);
    return all;
  };

  std::string error;
  auto fading = SdlRenderer::ForSurface(kSize, kSize, kAssets / "fonts", error);
  ASSERT_NE(fading, nullptr) << error;
  // At 0.25 both renderers are new; from 0.5 on, only the fading one has an earlier tint behind
  // it.
  for (const float alpha : {0.25f, 0.5f, 0.75f}) {
    frame(*fading, alpha);
    auto alone = SdlRenderer::ForSurface(kSize, kSize, kAssets / "fonts", error);
    ASSERT_NE(alone, nullptr) << error;
    frame(*alone, alpha);
    EXPECT_EQ(pixels(*fading), pixels(*alone)) << "alpha " << alpha;
  }
  // The renderer must go first, as fonts may not be closed after TTF_Quit.
  fading.reset();
  TTF_Quit();
}

}  // namespace
}  // namespace Engine
