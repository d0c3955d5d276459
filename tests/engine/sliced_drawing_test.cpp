#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <fstream>
#include <string>

#include "engine/render/sdl_renderer.h"
#include "engine_base/temp_dir.h"

namespace Engine {
namespace {

const std::filesystem::path kAssets = TUNDREL_BUILD_ASSETS_DIR;

// A nine-sliced picture drawn upright on the software surface, at the fractional positions, sizes
// and scales that the canvas gives on real screens: every pixel of the rectangle it snaps to is
// painted, so no seam between two slices lets the background through.
TEST(SlicedDrawing, TheSlicesMeetWithoutASeamAtEveryScale) {
  TempDir dir;
  const std::filesystem::path svg = dir / "solid.svg";
  std::ofstream(svg) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)"
                     << R"(<rect width="64" height="64" fill="#ff00ff"/></svg>)";
  Sprite sprite;
  sprite.name = "solid";
  sprite.file = svg;
  sprite.pixelSize = {64, 64};
  sprite.border = {20, 20, 20, 20};
  sprite.id = 1;

  constexpr int kSize = 400;
  std::string error;
  auto renderer = SdlRenderer::ForSurface(kSize, kSize, kAssets / "fonts", error);
  ASSERT_NE(renderer, nullptr) << error;
  const std::filesystem::path shot = dir / "shot.png";
  int cases = 0;
  // Screen pixels per canvas unit of 540, 1125 and 1536 pixel wide screens on a 1080 unit canvas.
  for (const float scale : {0.5f, 1125.0f / 1080.0f, 1536.0f / 1080.0f, 1.0f / 3.0f}) {
    for (int step = 0; step < 10; ++step) {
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
      SDL_Surface* pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(loaded);
      const auto edge = [](float centre, float size, float side) {
        return static_cast<int>(std::lround(centre + side * 0.5f * size));
      };
      const int left = edge(draw.quad.center.x, draw.quad.width, -1);
      const int right = edge(draw.quad.center.x, draw.quad.width, 1);
      const int top = edge(draw.quad.center.y, draw.quad.height, -1);
      const int bottom = edge(draw.quad.center.y, draw.quad.height, 1);
      ASSERT_TRUE(left >= 0 && top >= 0 && right <= kSize && bottom <= kSize);
      int unpainted = 0;
      std::string first;
      for (int y = top; y < bottom; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch);
        for (int x = left; x < right; ++x) {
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

}  // namespace
}  // namespace Engine
