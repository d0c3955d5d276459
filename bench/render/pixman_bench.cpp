// Our pixel blending (pixel_blend) against pixman on the draws the software renderer makes into a
// 1080 × 1920 screen: a cat (100 × 100), a caption (1000 × 300) and a panel (1000 × 1200), each at
// its own size, tinted, shrunk to 0.8, grown to 1.3 (bilinear) and turned 30°, a slice stretched
// unfiltered, and translucent solids over the whole screen (the dark cover, a coloured one). pixman works in premultiplied alpha,
// so its pictures are premultiplied once beforehand, as a renderer using it would keep them; a tint
// is a solid mask (its alpha for opacity, component alpha for colour).
//
// Before timing, each case draws once both ways onto the same screen and prints how many pixels
// differ and by how much at most: the partial-redraw tests need pixels that do not depend on the
// clip, and a change of blitter must leave the screenshots as they are.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "blend_pictures.h"
#include "engine/render/pixel_blend.h"

namespace {

using namespace Engine;

constexpr int kScreenW = 1080;
constexpr int kScreenH = 1920;
constexpr std::uint32_t kBackground = 0xff203040u;

using BlendBench::kPictures;
using BlendBench::MakePicture;
using BlendBench::Picture;

enum class Kind { Unscaled, Tinted, Shrunk, Grown, Turned, Stretched };
struct Mode {
  const char* name;
  Kind kind;
};
const Mode kModes[] = {{"unscaled", Kind::Unscaled},  {"tinted", Kind::Tinted},   {"scaled_0.8", Kind::Shrunk},
                       {"scaled_1.3", Kind::Grown},   {"turned_30", Kind::Turned}, {"stretched_nearest", Kind::Stretched}};
constexpr Modulation kTint{255, 200, 120, 180};
// The dark cover behind a popup, and a coloured translucent solid.
constexpr Modulation kCovers[] = {{0, 0, 0, 140}, {90, 160, 230, 100}};

std::vector<std::uint32_t> Premultiplied(const std::vector<std::uint32_t>& straight) {
  std::vector<std::uint32_t> out(straight.size());
  for (std::size_t i = 0; i < straight.size(); ++i) {
    const std::uint32_t p = straight[i];
    const std::uint32_t a = p >> 24;
    const auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    out[i] = a << 24 | mul((p >> 16) & 255) << 16 | mul((p >> 8) & 255) << 8 | mul(p & 255);
  }
  return out;
}

double Scale(Kind kind) { return kind == Kind::Shrunk ? 0.8 : kind == Kind::Grown || kind == Kind::Stretched ? 1.3 : 1.0; }

PixelRect Landing(Picture picture, Kind kind) {
  const int w = static_cast<int>(std::lround(picture.w * Scale(kind)));
  const int h = static_cast<int>(std::lround(picture.h * Scale(kind)));
  return {(kScreenW - w) / 2, (kScreenH - h) / 2, w, h};
}

struct Screen {
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(static_cast<std::size_t>(kScreenW) * kScreenH, kBackground);
  PixelTarget Target() { return {reinterpret_cast<std::uint8_t*>(pixels.data()), kScreenW * 4, kScreenW, kScreenH}; }
};

// One draw of ours; `cover` draws the translucent cover instead of the picture.
void DrawOurs(Screen& screen, const std::vector<std::uint32_t>& straight, Picture picture, Kind kind) {
  const PixelSource source{reinterpret_cast<const std::uint8_t*>(straight.data()), picture.w * 4, picture.w, picture.h};
  const PixelRect part{0, 0, picture.w, picture.h};
  const PixelRect clip{0, 0, kScreenW, kScreenH};
  const Modulation tint = kind == Kind::Tinted ? kTint : Modulation{};
  if (kind == Kind::Turned) {
    BlendTurned(screen.Target(), clip, source, part, kScreenW / 2.0f, kScreenH / 2.0f, static_cast<float>(picture.w),
                static_cast<float>(picture.h), 30.0f, false, false, tint);
  } else if (kind == Kind::Stretched) {
    BlendStretched(screen.Target(), clip, source, part, Landing(picture, kind), tint);
  } else {
    BlendUpright(screen.Target(), clip, source, part, Landing(picture, kind), tint);
  }
}

// The same draw through pixman, from the premultiplied picture.
struct PixmanDraw {
  pixman_image_t* dst = nullptr;
  pixman_image_t* src = nullptr;
  pixman_image_t* mask = nullptr;
  PixelRect at;

  PixmanDraw(Screen& screen, std::vector<std::uint32_t>& premultiplied, Picture picture, Kind kind) {
    // The screen is opaque: x8r8g8b8 lets pixman skip its alpha.
    dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, kScreenW, kScreenH, screen.pixels.data(), kScreenW * 4);
    src = pixman_image_create_bits(PIXMAN_a8r8g8b8, picture.w, picture.h, premultiplied.data(), picture.w * 4);
    at = Landing(picture, kind);
    if (kind == Kind::Tinted) {
      // Straight tint (r, g, b) at opacity a is, premultiplied, a component mask of (a, a·r, a·g, a·b).
      const auto ch = [](int c) { return static_cast<std::uint16_t>(c * 257); };
      const pixman_color_t colour{static_cast<std::uint16_t>(ch(kTint.r) * kTint.a / 255), static_cast<std::uint16_t>(ch(kTint.g) * kTint.a / 255),
                                  static_cast<std::uint16_t>(ch(kTint.b) * kTint.a / 255), ch(kTint.a)};
      mask = pixman_image_create_solid_fill(&colour);
      pixman_image_set_component_alpha(mask, 1);
    }
    pixman_transform_t t;
    if (kind == Kind::Turned) {
      // Screen → picture: move the screen's centre to the origin, turn back, then to the picture's centre.
      const double r = -30.0 * std::numbers::pi / 180.0;
      pixman_transform_init_translate(&t, pixman_double_to_fixed(-kScreenW / 2.0), pixman_double_to_fixed(-kScreenH / 2.0));
      pixman_transform_rotate(&t, nullptr, pixman_double_to_fixed(std::cos(r)), pixman_double_to_fixed(std::sin(r)));
      pixman_transform_translate(&t, nullptr, pixman_double_to_fixed(picture.w / 2.0), pixman_double_to_fixed(picture.h / 2.0));
      pixman_image_set_transform(src, &t);
      pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
      at = {0, 0, kScreenW, kScreenH};
      const int side = static_cast<int>(std::ceil(std::hypot(picture.w, picture.h)));
      at = {(kScreenW - side) / 2, (kScreenH - side) / 2, side, side};
    } else if (kind != Kind::Unscaled && kind != Kind::Tinted) {
      pixman_transform_init_scale(&t, pixman_double_to_fixed(static_cast<double>(picture.w) / at.w),
                                  pixman_double_to_fixed(static_cast<double>(picture.h) / at.h));
      pixman_image_set_transform(src, &t);
      pixman_image_set_filter(src, kind == Kind::Stretched ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
      pixman_image_set_repeat(src, kind == Kind::Stretched ? PIXMAN_REPEAT_NONE : PIXMAN_REPEAT_PAD);
    }
  }
  ~PixmanDraw() {
    if (mask != nullptr) pixman_image_unref(mask);
    pixman_image_unref(src);
    pixman_image_unref(dst);
  }
  PixmanDraw(const PixmanDraw&) = delete;
  PixmanDraw& operator=(const PixmanDraw&) = delete;

  void Draw(Kind kind) const {
    const bool turned = kind == Kind::Turned;
    const int sx = turned ? at.x : 0;
    const int sy = turned ? at.y : 0;
    pixman_image_composite32(PIXMAN_OP_OVER, src, mask, dst, sx, sy, 0, 0, at.x, at.y, at.w, at.h);
  }
};

void DrawCoverOurs(Screen& screen, Modulation cover) { BlendColour(screen.Target(), PixelRect{0, 0, kScreenW, kScreenH}, cover); }

void DrawCoverPixman(pixman_image_t* dst, Modulation cover) {
  // Premultiplied, 16 bits a channel.
  const auto ch = [&cover](int c) { return static_cast<std::uint16_t>(c * 257 * cover.a / 255); };
  const pixman_color_t colour{ch(cover.r), ch(cover.g), ch(cover.b), static_cast<std::uint16_t>(cover.a * 257)};
  const pixman_rectangle16_t all{0, 0, kScreenW, kScreenH};
  pixman_image_fill_rectangles(PIXMAN_OP_OVER, dst, &colour, 1, &all);
}

void Compare(const std::string& name, const Screen& ours, const Screen& theirs) {
  std::size_t differing = 0;
  int worst = 0;
  for (std::size_t i = 0; i < ours.pixels.size(); ++i) {
    const std::uint32_t a = ours.pixels[i] & 0xffffffu;
    const std::uint32_t b = theirs.pixels[i] & 0xffffffu;
    if (a == b) continue;
    ++differing;
    for (int shift = 0; shift < 24; shift += 8) {
      worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)));
    }
  }
  std::printf("pixels %-32s %8zu differ, by at most %3d\n", name.c_str(), differing, worst);
}

void Ours(benchmark::State& state, Picture picture, Kind kind) {
  Screen screen;
  const std::vector<std::uint32_t> straight = MakePicture(picture.w, picture.h);
  for (auto _ : state) {
    DrawOurs(screen, straight, picture, kind);
    benchmark::DoNotOptimize(screen.pixels.data());
    benchmark::ClobberMemory();
  }
}

void Pixman(benchmark::State& state, Picture picture, Kind kind) {
  Screen screen;
  std::vector<std::uint32_t> premultiplied = Premultiplied(MakePicture(picture.w, picture.h));
  const PixmanDraw draw(screen, premultiplied, picture, kind);
  for (auto _ : state) {
    draw.Draw(kind);
    benchmark::DoNotOptimize(screen.pixels.data());
    benchmark::ClobberMemory();
  }
}

void CoverOurs(benchmark::State& state, Modulation cover) {
  Screen screen;
  for (auto _ : state) {
    DrawCoverOurs(screen, cover);
    benchmark::DoNotOptimize(screen.pixels.data());
    benchmark::ClobberMemory();
  }
}

void CoverPixman(benchmark::State& state, Modulation cover) {
  Screen screen;
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, kScreenW, kScreenH, screen.pixels.data(), kScreenW * 4);
  for (auto _ : state) {
    DrawCoverPixman(dst, cover);
    benchmark::DoNotOptimize(screen.pixels.data());
    benchmark::ClobberMemory();
  }
  pixman_image_unref(dst);
}

}  // namespace

int main(int argc, char** argv) {
  for (const Picture& picture : kPictures) {
    for (const Mode& mode : kModes) {
      const std::string name = std::string(picture.name) + "/" + mode.name;
      Screen ours;
      Screen theirs;
      const std::vector<std::uint32_t> straight = MakePicture(picture.w, picture.h);
      std::vector<std::uint32_t> premultiplied = Premultiplied(straight);
      DrawOurs(ours, straight, picture, mode.kind);
      PixmanDraw(theirs, premultiplied, picture, mode.kind).Draw(mode.kind);
      Compare(name, ours, theirs);
      benchmark::RegisterBenchmark(("Ours/" + name).c_str(), Ours, picture, mode.kind)->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark(("Pixman/" + name).c_str(), Pixman, picture, mode.kind)->Unit(benchmark::kMicrosecond);
    }
  }
  for (std::size_t i = 0; i < std::size(kCovers); ++i) {
    const std::string name = i == 0 ? "screen/cover" : "screen/coloured";
    Screen ours;
    Screen theirs;
    DrawCoverOurs(ours, kCovers[i]);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, kScreenW, kScreenH, theirs.pixels.data(), kScreenW * 4);
    DrawCoverPixman(dst, kCovers[i]);
    pixman_image_unref(dst);
    Compare(name, ours, theirs);
    benchmark::RegisterBenchmark(("Ours/" + name).c_str(), CoverOurs, kCovers[i])->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("Pixman/" + name).c_str(), CoverPixman, kCovers[i])->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
