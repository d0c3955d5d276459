// Our own pixel blending against SDL's blitters for the same draws into a 1080 × 1920 screen:
// a cat (100 × 100), a caption (1000 × 300) and a panel (1000 × 1200), each drawn at its own size,
// tinted, shrunk to 0.8, grown to 1.3 and turned 30°. SDL turns pictures only through a renderer,
// so its turned figure is the software renderer's; the rest are surface blits.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "blend_pictures.h"
#include "engine/render/pixel_blend.h"

namespace {

using namespace Engine;

constexpr int kScreenW = 1080;
constexpr int kScreenH = 1920;

using BlendBench::kPictures;
using BlendBench::MakePicture;
using BlendBench::Picture;

// Picks the draw in both benchmarks, so a case of ours and its SDL counterpart always do the same
// job.
enum class Kind { Unscaled, Tinted, Shrunk, Grown, Turned };
struct Mode {
  const char* name;
  Kind kind;
};
const Mode kModes[] = {{"unscaled", Kind::Unscaled},
                       {"tinted", Kind::Tinted},
                       {"scaled_0.8", Kind::Shrunk},
                       {"scaled_1.3", Kind::Grown},
                       {"turned_30", Kind::Turned}};

// Top-left corner that centres a w x h box on the screen. A cat shrunk to 80 x 80 lands at (500,
// 920); a panel grown to 1300 x 1560 lands at (-110, 180), so its sides hang off the screen and
// get clipped.
PixelRect Centred(int w, int h) { return {(kScreenW - w) / 2, (kScreenH - h) / 2, w, h}; }
double Scale(Kind kind) { return kind == Kind::Shrunk ? 0.8 : kind == Kind::Grown ? 1.3 : 1.0; }

void Ours(benchmark::State& state, Picture picture, Kind kind) {
  // Filled once, outside the timed loop: each iteration blends over the result of the one before.
  std::vector<std::uint32_t> screen(static_cast<std::size_t>(kScreenW) * kScreenH, 0xff203040u);
  const std::vector<std::uint32_t> pixels = MakePicture(picture.w, picture.h);
  const PixelTarget target{reinterpret_cast<std::uint8_t*>(screen.data()), kScreenW * 4, kScreenW, kScreenH};
  const PixelSource source{reinterpret_cast<const std::uint8_t*>(pixels.data()), picture.w * 4, picture.w, picture.h};
  const PixelRect part{0, 0, picture.w, picture.h};
  const PixelRect clip{0, 0, kScreenW, kScreenH};
  // The same four numbers as the colour and alpha mods in Sdl; change them together or the tinted
  // pair stops matching.
  const Modulation tint = kind == Kind::Tinted ? Modulation{255, 200, 120, 180} : Modulation{};
  const PixelRect landing = Centred(static_cast<int>(std::lround(picture.w * Scale(kind))),
                                    static_cast<int>(std::lround(picture.h * Scale(kind))));
  for (auto _ : state) {
    if (kind == Kind::Turned) {
      BlendTurned(target, clip, source, part, kScreenW / 2.0f, kScreenH / 2.0f, static_cast<float>(picture.w),
                  static_cast<float>(picture.h), 30.0f, false, false, tint);
    } else {
      BlendUpright(target, clip, source, part, landing, tint);
    }
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
  }
  // Counts the whole landing box, clipped columns included: a grown panel is 1300 x 1560 = 2028000
  // items a draw. Sdl counts the same way, so the two rates compare.
  state.SetItemsProcessed(state.iterations() * landing.w * landing.h);
}

void Sdl(benchmark::State& state, Picture picture, Kind kind) {
  SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(screen, nullptr, 0xff203040u);
  // The surface made from these pixels borrows them without copying, so the vector has to outlive
  // it.
  std::vector<std::uint32_t> pixels = MakePicture(picture.w, picture.h);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), picture.w, picture.h, 32, picture.w * 4,
                                                            SDL_PIXELFORMAT_ARGB8888);
  SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
  // Mods are state kept on the surface, so setting them once covers every blit in the loop.
  if (kind == Kind::Tinted) {
    SDL_SetSurfaceColorMod(surface, 255, 200, 120);
    SDL_SetSurfaceAlphaMod(surface, 180);
  }
  const PixelRect at = Centred(static_cast<int>(std::lround(picture.w * Scale(kind))),
                               static_cast<int>(std::lround(picture.h * Scale(kind))));
  SDL_Rect landing{at.x, at.y, at.w, at.h};
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  if (kind == Kind::Turned) {
    // The renderer draws straight into the screen surface, which therefore has to stay alive until
    // the renderer is destroyed.
    renderer = SDL_CreateSoftwareRenderer(screen);
    texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  }
  for (auto _ : state) {
    if (kind == Kind::Turned) {
      SDL_RenderCopyEx(renderer, texture, nullptr, &landing, 30.0, nullptr, SDL_FLIP_NONE);
      // Render calls may be queued; flushing makes the drawing happen inside the iteration being
      // timed.
      SDL_RenderFlush(renderer);
    } else if (kind == Kind::Shrunk || kind == Kind::Grown) {
      // SDL writes the clipped rectangle back through this pointer, so each draw gets a fresh
      // copy. Reusing landing would squeeze the whole grown panel into 1080 columns from the
      // second iteration on.
      SDL_Rect dst = landing;
      SDL_BlitScaled(surface, nullptr, screen, &dst);
    } else {
      SDL_Rect dst = landing;
      SDL_BlitSurface(surface, nullptr, screen, &dst);
    }
    benchmark::DoNotOptimize(screen->pixels);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * at.w * at.h);
  // Destroying a renderer also frees its textures, so the texture goes first.
  if (texture != nullptr) SDL_DestroyTexture(texture);
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  SDL_FreeSurface(screen);
}

}  // namespace

int main(int argc, char** argv) {
  // Names such as "Ours/cat/tinted" are built at run time, and all cases must be registered before
  // the run starts. Each pair is registered side by side to be listed together.
  for (const Picture& picture : kPictures) {
    for (const Mode& mode : kModes) {
      const std::string name = std::string(picture.name) + "/" + mode.name;
      benchmark::RegisterBenchmark(("Ours/" + name).c_str(), Ours, picture, mode.kind)->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark(("Sdl/" + name).c_str(), Sdl, picture, mode.kind)->Unit(benchmark::kMicrosecond);
    }
  }
  // Takes the flags it knows out of argv; whatever is left is reported as an error and ends the
  // program with 1.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
