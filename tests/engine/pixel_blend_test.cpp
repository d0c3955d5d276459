/*
 * Checks the software pixel blending against results worked out separately: a scalar formula for
 * unscaled draws, stretched draws and solid covers, a floating-point bilinear mix for scaled ones,
 * and hand-placed pixels for mirrored and turned ones. A test typically fills small pictures from
 * fixed seeds, keeps the background from before the draw, calls a blend function through views
 * that own nothing, and compares pixel by pixel. Colours are 32-bit words with alpha in the top
 * byte, then red, green and blue. Most comparisons are exact; the bilinear mix and the draw turned
 * by nothing allow a difference of one per channel.
 */
#include "engine/render/pixel_blend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

namespace Engine {
namespace {

// A small picture of 32-bit pixels, row after row with no padding but a spare word per row, so a
// pitch larger than the width is exercised too.
struct Image {
  int w;
  int h;
  std::vector<std::uint32_t> px;
  // The fill also lands in the spare word at the end of a row, so tests that compare whole px
  // vectors notice a draw that writes just past the width.
  Image(int width, int height, std::uint32_t fill) : w(width), h(height), px(static_cast<std::size_t>((w + 1) * h), fill) {}
  std::uint32_t& At(int x, int y) { return px[static_cast<std::size_t>(y * (w + 1) + x)]; }
  std::uint32_t At(int x, int y) const { return px[static_cast<std::size_t>(y * (w + 1) + x)]; }
  // The views point into px, so the Image has to outlive the call that uses them and px must not
  // be resized meanwhile. The pitch is in bytes: a picture 5 pixels wide has rows 24 bytes apart.
  PixelTarget Target() { return {reinterpret_cast<std::uint8_t*>(px.data()), (w + 1) * 4, w, h}; }
  PixelSource Source() const { return {reinterpret_cast<const std::uint8_t*>(px.data()), (w + 1) * 4, w, h}; }
  PixelRect Whole() const { return {0, 0, w, h}; }
};

// The same seed gives the same picture, so a failure can be repeated. Two numbers are taken per
// pixel, the colour and then its kind, and the spare words stay 0. Forcing alpha to 0 leaves the
// colour bits random, so a clear pixel still carries a colour that must not show.
Image RandomImage(int w, int h, std::uint32_t seed) {
  std::mt19937 random(seed);
  Image image(w, h, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint32_t p = random();
      // A third of the pixels transparent, a third opaque, the rest anything.
      const std::uint32_t kind = random() % 3;
      if (kind == 0) p &= 0x00ffffffu;
      if (kind == 1) p |= 0xff000000u;
      image.At(x, y) = p;
    }
  }
  return image;
}

std::uint32_t Channel(std::uint32_t p, int shift) { return (p >> shift) & 255; }
// Rounds v / 255 to the nearest whole number: 100 * 128 = 12800 gives 12927 / 255 = 50, and 255 *
// 128 gives back 128. There are no ties to settle because 255 is odd.
std::uint32_t Round255(std::uint32_t v) { return (v + 127) / 255; }

// Straight "over" one channel at a time, as written down: what the vector code must equal.
std::uint32_t ReferenceOver(std::uint32_t s, std::uint32_t d, Modulation m) {
  // Alpha is scaled and rounded first, and the rounded value then weighs source and destination
  // alike, so the two weights add up to 255. Rounding at another point could shift a channel by
  // one and break the exact comparisons.
  const std::uint32_t a = Round255(Channel(s, 24) * m.a);
  // Ordered by shift: blue at bit 0, green at bit 8, red at bit 16.
  const std::uint32_t factors[3] = {m.b, m.g, m.r};
  std::uint32_t out = Round255(255 * a + Channel(d, 24) * (255 - a)) << 24;
  for (int c = 0; c < 3; ++c) {
    // The tint is rounded before the blend: red 200 with factor 128 becomes 100. The destination
    // colour is weighed by 255 - a without regard to its own alpha, so over a clear destination
    // the result is premultiplied: 0x80ff0064 over 0 ends with red 0x80, not 0xff.
    const std::uint32_t sc = Round255(Channel(s, 8 * c) * factors[c]);
    out |= Round255(sc * a + Channel(d, 8 * c) * (255 - a)) << (8 * c);
  }
  return out;
}

bool WithinOne(std::uint32_t p, std::uint32_t q) {
  for (int shift = 0; shift < 32; shift += 8) {
    // The channels become int before the subtraction; as unsigned values, 3 - 4 would wrap to a
    // huge number.
    if (std::abs(static_cast<int>(Channel(p, shift)) - static_cast<int>(Channel(q, shift))) > 1) return false;
  }
  return true;
}

TEST(PixelBlend, OverIsExactForHandComputedPixels) {
  struct Case {
    std::uint32_t source, destination;
    Modulation tint;
    std::uint32_t expected;
  };
  // A tint lists red, green, blue and alpha, and {} leaves the source as it is. In the half over
  // black row a = 128: red is 255 * 128 / 255 = 128 (0x80), blue is 100 * 128 / 255 = 50 (0x32),
  // and alpha is 128 + 127 = 255. In the faded row a = 51, so red is 255 * 204 / 255 = 204 (0xcc).
  const Case cases[] = {
      {0xff102030, 0xff808080, {}, 0xff102030},                     // opaque copies
      {0x00ffffff, 0x12345678, {}, 0x12345678},                     // transparent leaves it
      {0x80ff0064, 0xff000000, {}, 0xff800032},                     // half over black
      {0x80ff0064, 0x00000000, {}, 0x80800032},                     // half over nothing
      {0xffc86432, 0xff000000, {128, 255, 0, 255}, 0xff646400},     // tinted
      {0xff0000ff, 0xffffffff, {255, 255, 255, 51}, 0xffccccff},    // faded
      {0xffffffff, 0xff000000, {255, 255, 255, 1}, 0xff010101},     // nearly gone
  };
  for (const Case& c : cases) {
    // Five pixels in a row: four go through the vector steps, the last one by one.
    Image source(5, 1, c.source);
    Image target(5, 1, c.destination);
    BlendUpright(target.Target(), target.Whole(), source.Source(), source.Whole(), source.Whole(), c.tint);
    for (int x = 0; x < 5; ++x) EXPECT_EQ(target.At(x, 0), c.expected) << std::hex << c.source << " at " << x;
  }
}

TEST(PixelBlend, UnscaledEqualsTheChannelByChannelFormulaOnRandomPixels) {
  const Image source = RandomImage(23, 9, 1);
  for (const Modulation tint : {Modulation{}, Modulation{200, 90, 255, 160}}) {
    Image target = RandomImage(30, 12, 2);
    // The blend overwrites its destination, so the formula needs the pixels from before it.
    const Image before = target;
    // A landing of the part's own size makes this an unscaled draw. It covers columns 3 to 25 and
    // rows 2 to 10 of the 30 by 12 target, which leaves a border on all four sides that has to
    // keep its old pixels.
    BlendUpright(target.Target(), target.Whole(), source.Source(), source.Whole(), {3, 2, 23, 9}, tint);
    for (int y = 0; y < target.h; ++y) {
      for (int x = 0; x < target.w; ++x) {
        const bool inside = x >= 3 && x < 26 && y >= 2 && y < 11;
        const std::uint32_t expected =
            inside ? ReferenceOver(source.At(x - 3, y - 2), before.At(x, y), tint) : before.At(x, y);
        ASSERT_EQ(target.At(x, y), expected) << x << "," << y;
      }
    }
  }
}

TEST(PixelBlend, FlipsMirrorWithinTheLanding) {
  // Six opaque pixels told apart by their blue; the landing sits off the origin, part of a bigger source.
  Image source(5, 4, 0xffff0000);
  for (int y = 0; y < 2; ++y) {
    // Blue runs from 1 to 6 row by row. The red around it would show in the target if a draw
    // strayed outside the 3 by 2 part.
    for (int x = 0; x < 3; ++x) source.At(1 + x, 1 + y) = 0xff000000u | static_cast<std::uint32_t>(y * 3 + x + 1);
  }
  for (const bool flipX : {false, true}) {
    for (const bool flipY : {false, true}) {
      Image target(8, 6, 0xff000000);
      BlendUpright(target.Target(), target.Whole(), source.Source(), {1, 1, 3, 2}, {4, 3, 3, 2}, {}, flipX, flipY);
      for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
          // A flip mirrors the part and leaves the landing where it is: with flipX the leftmost
          // landing pixel takes column 2, which is blue 3 in the first row.
          const int sx = flipX ? 2 - x : x;
          const int sy = flipY ? 1 - y : y;
          EXPECT_EQ(target.At(4 + x, 3 + y), 0xff000000u | static_cast<std::uint32_t>(sy * 3 + sx + 1))
              << flipX << flipY << " " << x << "," << y;
        }
      }
    }
  }
}

TEST(PixelBlend, ScaledSamplesBilinearlyInPremultipliedColour) {
  // Grey 0 and 255 stretched to four pixels: centres at −0.25 (clamped), 0.25, 0.75, 1.25 (clamped).
  Image grey(2, 1, 0xff000000);
  grey.At(1, 0) = 0xffffffff;
  Image target(4, 1, 0xff000000);
  // Pixel k samples at (k + 0.5) * 2 / 4 - 0.5. At 0.25 the mix is 0.25 * 255 = 63.75, rounded to
  // 64 (0x40); at 0.75 it is 191.25, rounded to 191 (0xbf). The clamped ends take the edge pixel
  // unmixed.
  BlendUpright(target.Target(), target.Whole(), grey.Source(), grey.Whole(), target.Whole(), {});
  EXPECT_EQ(target.At(0, 0), 0xff000000u);
  EXPECT_EQ(target.At(1, 0), 0xff404040u);
  EXPECT_EQ(target.At(2, 0), 0xffbfbfbfu);
  EXPECT_EQ(target.At(3, 0), 0xffffffffu);

  // A transparent red beside an opaque blue: no red may bleed into the blend.
  Image pair(2, 1, 0x00ff0000);
  pair.At(1, 0) = 0xff0000ff;
  Image over(4, 1, 0xff000000);
  // The last argument mirrors the pair, so blue lands on the left. Pixel 1 is three quarters blue
  // and one quarter clear, which gives a premultiplied blue of 191 (0xbf). Mixing the colours
  // before weighing them by alpha would let the hidden red in.
  BlendUpright(over.Target(), over.Whole(), pair.Source(), pair.Whole(), over.Whole(), {}, true);
  EXPECT_EQ(over.At(0, 0), 0xff0000ffu);
  EXPECT_EQ(over.At(1, 0), 0xff0000bfu);
  EXPECT_EQ(over.At(2, 0), 0xff000040u);
  EXPECT_EQ(over.At(3, 0), 0xff000000u);
}

// Mostly clear pictures, as texts are, whose clear runs a scaled draw skips: on black each colour
// channel shows the premultiplied sample, within 1 of the rounded bilinear mix at the draw's sample
// positions (256ths of a pixel), whatever the clip.
TEST(PixelBlend, ScaledDrawsOfMostlyClearPicturesStayWithinOneOfTheExactMix) {
  // White behind zero alpha would stand out if a sample were mixed without weighing its colour by
  // alpha.
  Image source(23, 17, 0x00ffffff);
  const Image noise = RandomImage(23, 17, 9);
  for (int y = 5; y < 12; ++y) {
    for (int x = 9; x < 22; ++x) source.At(x, y) = noise.At(x, y);
  }
  source.At(1, 2) = 0xff80ff40u;  // a lone pixel far from the rest
  // The part begins at the lone pixel, so that pixel is also the corner which clamped samples
  // repeat.
  const PixelRect part{1, 2, 21, 14};
  // Takes coordinates relative to the part and clamps them, so a neighbour one step outside, such
  // as x = -1, repeats the edge pixel. The division stays in floating point to keep the reference
  // unrounded until the final comparison.
  const auto premultiplied = [&](int x, int y, int shift) {
    const std::uint32_t p = source.At(part.x + std::clamp(x, 0, part.w - 1), part.y + std::clamp(y, 0, part.h - 1));
    return Channel(p, shift) * Channel(p, 24) / 255.0;
  };
  // Sample position of landing pixel k when size source pixels are drawn n wide, cut down to a
  // 256th. For 21 pixels drawn 13 wide, k = 0 gives 0.5 * 21 / 13 - 0.5 = 0.3077, which becomes 78
  // / 256 = 0.3047.
  const auto at = [](int k, int n, int size) {
    return std::floor(((k + 0.5) * size / n - 0.5) * 256.0) / 256.0;
  };
  struct Case {
    PixelRect landing;
    bool flipX, flipY;
  };
  // Against the 21 by 14 part, the first landing shrinks both ways, the second grows both ways,
  // and the third grows across while it shrinks down.
  const Case cases[] = {{{2, 3, 13, 9}, false, false}, {{1, 0, 47, 31}, true, false}, {{0, 2, 38, 11}, false, true}};
  for (const Case& c : cases) {
    Image whole(50, 40, 0xff000000);
    BlendUpright(whole.Target(), whole.Whole(), source.Source(), part, c.landing, {}, c.flipX, c.flipY);
    for (int y = 0; y < c.landing.h; ++y) {
      const double v = at(c.flipY ? c.landing.h - 1 - y : y, c.landing.h, part.h);
      // The floor has to come before the cast. A position of -0.25 lies between pixels -1 and 0; a
      // plain cast would give 0, and the weights would become 1.25 and -0.25.
      const int y0 = static_cast<int>(std::floor(v));
      for (int x = 0; x < c.landing.w; ++x) {
        const double u = at(c.flipX ? c.landing.w - 1 - x : x, c.landing.w, part.w);
        const int x0 = static_cast<int>(std::floor(u));
        for (int shift = 0; shift < 24; shift += 8) {
          const double top = premultiplied(x0, y0, shift) * (x0 + 1 - u) + premultiplied(x0 + 1, y0, shift) * (u - x0);
          const double bottom =
              premultiplied(x0, y0 + 1, shift) * (x0 + 1 - u) + premultiplied(x0 + 1, y0 + 1, shift) * (u - x0);
          const double exact = top * (y0 + 1 - v) + bottom * (v - y0);
          const std::uint32_t got = Channel(whole.At(c.landing.x + x, c.landing.y + y), shift);
          // The background is opaque black, so it adds nothing to a colour channel and the pixel
          // can be compared with the sample itself. The unsigned value is converted to double for
          // the subtraction, so the difference can go below zero.
          ASSERT_LE(std::abs(got - std::round(exact)), 1.0) << c.landing.w << "x" << c.landing.h << " at " << x << "," << y;
        }
      }
    }
    for (const PixelRect clip : {PixelRect{0, 0, 9, 40}, PixelRect{12, 4, 5, 3}, PixelRect{30, 0, 20, 40}}) {
      Image cut(50, 40, 0xff000000);
      // A clip must not move the sampling grid: the draw may now start in the middle of a row, yet
      // a pixel inside the clip has to match the full draw bit for bit.
      BlendUpright(cut.Target(), clip, source.Source(), part, c.landing, {}, c.flipX, c.flipY);
      for (int y = clip.y; y < clip.y + clip.h; ++y) {
        for (int x = clip.x; x < clip.x + clip.w; ++x) ASSERT_EQ(cut.At(x, y), whole.At(x, y)) << x << "," << y;
      }
    }
  }
}

TEST(PixelBlend, ResampledDrawsNeverReadOutsideThePart) {
  // Opaque greys inside the part, loud green around it: any green read shows as unequal channels.
  Image source(16, 14, 0xff00ff00);
  std::mt19937 random(3);
  for (int y = 4; y < 9; ++y) {
    // Multiplying a byte by 0x010101 copies it into blue, green and red.
    for (int x = 3; x < 10; ++x) source.At(x, y) = 0xff000000u | (random() & 255) * 0x010101u;
  }
  const PixelRect part{3, 4, 7, 5};
  // The black background counts as grey, so the check can run over the whole target without
  // knowing where the draw landed.
  const auto grey = [](const Image& image) {
    for (int y = 0; y < image.h; ++y) {
      for (int x = 0; x < image.w; ++x) {
        const std::uint32_t p = image.At(x, y);
        if (Channel(p, 0) != Channel(p, 8) || Channel(p, 8) != Channel(p, 16)) return false;
      }
    }
    return true;
  };
  // One landing grows the part, one shrinks it, and one keeps the width of 7 and stretches the
  // height alone. Filtering at the part's edge asks for a neighbour outside it, which is where
  // green could come in.
  for (const PixelRect landing : {PixelRect{1, 2, 17, 13}, PixelRect{2, 1, 3, 2}, PixelRect{0, 0, 7, 14}}) {
    Image target(24, 20, 0xff000000);
    BlendUpright(target.Target(), target.Whole(), source.Source(), part, landing, {});
    EXPECT_TRUE(grey(target)) << landing.w << "x" << landing.h;
  }
  for (const PixelRect landing : {PixelRect{1, 2, 17, 13}, PixelRect{2, 1, 3, 2}}) {
    Image target(24, 20, 0xff000000);
    BlendStretched(target.Target(), target.Whole(), source.Source(), part, landing, {});
    EXPECT_TRUE(grey(target)) << "stretched " << landing.w << "x" << landing.h;
  }
  for (const float degrees : {0.0f, 17.0f, 90.0f, 200.0f}) {
    Image target(24, 20, 0xff000000);
    // The first four floats are the centre and the size of the box being turned. With these
    // fractions its edges fall between target pixels, which puts samples close to the border of
    // the part.
    BlendTurned(target.Target(), target.Whole(), source.Source(), part, 12.3f, 9.6f, 15.0f, 11.0f, degrees, false,
                true, {});
    EXPECT_TRUE(grey(target)) << degrees;
  }
}

// Every kind of draw, cut by clips at odd offsets, gives inside the clip exactly what it gives
// whole, and nothing outside it.
TEST(PixelBlend, ClippedDrawsGiveExactlyThePixelsOfTheWholeDraw) {
  const Image source = RandomImage(19, 15, 4);
  const Image background = RandomImage(41, 37, 5);
  const PixelRect part{2, 1, 15, 13};
  const Modulation tint{230, 120, 255, 200};
  struct Draw {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing. Draws that make no
    // use of the tint or the source leave that parameter unnamed.
    void (*draw)(PixelTarget, PixelRect, PixelSource, PixelRect, Modulation);
  };
  const Draw draws[] = {
      {"unscaled", [](PixelTarget t, PixelRect c, PixelSource s, PixelRect p,
                      Modulation) { BlendUpright(t, c, s, p, {7, 9, p.w, p.h}, {}); }},
      {"unscaled tinted mirrored", [](PixelTarget t, PixelRect c, PixelSource s, PixelRect p,
                                      Modulation m) { BlendUpright(t, c, s, p, {-3, 5, p.w, p.h}, m, true, true); }},
      {"shrunk", [](PixelTarget t, PixelRect c, PixelSource s, PixelRect p,
                    Modulation m) { BlendUpright(t, c, s, p, {5, 6, 11, 10}, m, true, false); }},
      {"grown", [](PixelTarget t, PixelRect c, PixelSource s, PixelRect p,
                   Modulation) { BlendUpright(t, c, s, p, {3, 2, 29, 31}, {}, false, true); }},
      {"stretched tinted", [](PixelTarget t, PixelRect c, PixelSource s, PixelRect p,
                              Modulation m) { BlendStretched(t, c, s, p, {4, 3, 23, 9}, m); }},
      {"turned", [](PixelTarget t, PixelRect c, PixelSource s, PixelRect p,
                    Modulation) { BlendTurned(t, c, s, p, 20.3f, 17.8f, 22.0f, 19.5f, 30.0f, false, false, {}); }},
      {"turned tinted mirrored", [](PixelTarget t, PixelRect c, PixelSource s, PixelRect p, Modulation m) {
         BlendTurned(t, c, s, p, 18.0f, 21.0f, 15.0f, 13.0f, -123.0f, true, false, m);
       }},
      {"colour", [](PixelTarget t, PixelRect c, PixelSource, PixelRect, Modulation m) {
         // BlendColour takes a single rectangle, so the clip is applied by intersecting
         // beforehand.
         BlendColour(t, PixelRect{4, 3, 30, 29}.Intersected(c), m);
       }},
  };
  // Besides the whole target there are a single pixel, a narrow column, a low band, and rectangles
  // that reach past the target, such as {21, 19, 40, 40} and {-5, -5, 15, 14}.
  const PixelRect clips[] = {{0, 0, 41, 37}, {8, 10, 1, 1}, {9, 11, 7, 5}, {13, 3, 3, 30}, {0, 17, 41, 3},
                             {21, 19, 40, 40}, {-5, -5, 15, 14}, {11, 12, 17, 13}};
  for (const Draw& d : draws) {
    Image whole = background;
    d.draw(whole.Target(), whole.Whole(), source.Source(), part, tint);
    // A draw that changed nothing would pass the clip comparisons below without testing anything,
    // so that is ruled out first.
    ASSERT_NE(whole.px, background.px) << d.name;
    for (const PixelRect& clip : clips) {
      Image cut = background;
      d.draw(cut.Target(), clip, source.Source(), part, tint);
      const PixelRect inside = clip.Intersected(cut.Whole());
      for (int y = 0; y < cut.h; ++y) {
        for (int x = 0; x < cut.w; ++x) {
          const bool in = inside.Intersects({x, y, 1, 1});
          ASSERT_EQ(cut.At(x, y), in ? whole.At(x, y) : background.At(x, y))
              << d.name << " clip " << clip.x << "," << clip.y << " " << clip.w << "x" << clip.h << " at " << x
              << "," << y;
        }
      }
    }
  }
}

// A stretched draw is the unscaled draw of the pixel under each landing pixel's centre: its tint
// and blend are exactly those of an unscaled draw, so a stretched cell meets an unscaled one
// without a seam.
TEST(PixelBlend, StretchedTakesThePixelUnderEachCentreAndBlendsItAsAnUnscaledDraw) {
  const Image source = RandomImage(9, 7, 11);
  const Image background = RandomImage(30, 20, 12);
  const PixelRect part{2, 1, 5, 4};
  const Modulation tint{200, 255, 90, 180};
  Image same = background;
  Image unscaled = background;
  // With a landing as large as the part, the centres fall on successive source pixels. Comparing
  // px as a whole also covers the background around the landing and the spare words.
  BlendStretched(same.Target(), same.Whole(), source.Source(), part, {3, 2, 5, 4}, tint);
  BlendUpright(unscaled.Target(), unscaled.Whole(), source.Source(), part, {3, 2, 5, 4}, tint);
  EXPECT_EQ(same.px, unscaled.px);
  // Rows repeat when stretched taller: with and without a tint, and over an opaque source, whose
  // repeated rows are copied.
  Image opaque = source;
  for (std::uint32_t& p : opaque.px) p |= 0xff000000u;
  const PixelRect landing{1, 3, 23, 9};  // 4.6 times as wide, 2.25 times as tall
  // The cast gives both pointers one type; a braced list of mixed pointer types would not compile
  // here.
  for (const Image* picture : {&source, static_cast<const Image*>(&opaque)}) {
    for (const Modulation m : {tint, Modulation{}}) {
      Image stretched = background;
      BlendStretched(stretched.Target(), stretched.Whole(), picture->Source(), part, landing, m);
      for (int y = 0; y < landing.h; ++y) {
        for (int x = 0; x < landing.w; ++x) {
          const std::uint32_t s =
              picture->At(part.x + (2 * x + 1) * part.w / (2 * landing.w), part.y + (2 * y + 1) * part.h / (2 * landing.h));
          ASSERT_EQ(stretched.At(landing.x + x, landing.y + y), ReferenceOver(s, background.At(landing.x + x, landing.y + y), m))
              << (picture == &opaque ? "opaque " : "") << (m.None() ? "untinted " : "tinted ") << x << "," << y;
        }
      }
    }
  }
}

TEST(PixelBlend, TurnedByNothingMatchesTheUprightDraw) {
  const Image source = RandomImage(13, 9, 6);
  const PixelRect part{1, 1, 11, 7};
  for (const Modulation tint : {Modulation{}, Modulation{100, 255, 180, 220}}) {
    Image upright = RandomImage(20, 16, 7);
    Image turned = upright;
    BlendUpright(upright.Target(), upright.Whole(), source.Source(), part, {4, 5, 11, 7}, tint);
    // The centre is the middle of the upright landing, 4 + 11 / 2 = 9.5 and 5 + 7 / 2 = 8.5, so
    // both draws should cover the same pixels.
    BlendTurned(turned.Target(), turned.Whole(), source.Source(), part, 9.5f, 8.5f, 11.0f, 7.0f, 0.0f, false, false,
                tint);
    for (int y = 0; y < upright.h; ++y) {
      for (int x = 0; x < upright.w; ++x) {
        EXPECT_TRUE(WithinOne(upright.At(x, y), turned.At(x, y)))
            << x << "," << y << std::hex << " " << upright.At(x, y) << " " << turned.At(x, y);
      }
    }
  }
}

TEST(PixelBlend, QuarterTurnsCarryTheCornersAround) {
  // Two columns by four rows, turned about (5, 5): on screen four columns by two rows, x 3-6, y 4-5.
  Image source(2, 4, 0);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 2; ++x) source.At(x, y) = 0xff000000u | static_cast<std::uint32_t>(y * 2 + x + 1);
  }
  struct Case {
    float degrees;
    int cornerX, cornerY;  // where the source's top left lands
    int alongX, alongY;    // the screen step of one source column
    int downX, downY;      // and of one source row
  };
  // A positive angle turns clockwise on screen. At 90 degrees the top left goes to (6, 4) and a
  // source row runs downwards, so source pixel (1, 3) lands at x = 6 - 3 = 3, y = 4 + 1 = 5. Turns
  // by -90 and 270 must agree.
  const Case cases[] = {{90.0f, 6, 4, 0, 1, -1, 0}, {-90.0f, 3, 5, 0, -1, 1, 0}, {270.0f, 3, 5, 0, -1, 1, 0},
                        {180.0f, 5, 6, -1, 0, 0, -1}};
  for (const Case& c : cases) {
    Image target(10, 10, 0xff000000);
    BlendTurned(target.Target(), target.Whole(), source.Source(), source.Whole(), 5.0f, 5.0f, 2.0f, 4.0f, c.degrees,
                false, false, {});
    int drawn = 0;
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 10; ++x) drawn += target.At(x, y) != 0xff000000u;
    }
    // Eight source pixels must change exactly eight target pixels, so the turned edges may not
    // spill a faint extra row or column. The source's blue starts at 1, which keeps its pixels
    // distinct from the background.
    EXPECT_EQ(drawn, 8) << c.degrees;
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 2; ++x) {
        EXPECT_EQ(target.At(c.cornerX + x * c.alongX + y * c.downX, c.cornerY + x * c.alongY + y * c.downY),
                  source.At(x, y))
            << c.degrees << " " << x << "," << y;
      }
    }
  }
}

TEST(PixelBlend, ColourEqualsTheChannelByChannelFormula) {
  std::mt19937 random(8);
  for (int round = 0; round < 20; ++round) {
    Image target = RandomImage(17, 9, 100 + static_cast<std::uint32_t>(round));
    const Image before = target;
    // The first two rounds pin alpha to 255 and 0; later rounds take it at random.
    const Modulation colour{static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                            static_cast<std::uint8_t>(random()),
                            static_cast<std::uint8_t>(round == 0 ? 255 : round == 1 ? 0 : random())};
    // The corner ranges from -3 to 8 across and from -2 to 5 down, and a side may be 0, so the
    // rectangle can hang over an edge or be empty.
    const PixelRect rect{static_cast<int>(random() % 12) - 3, static_cast<int>(random() % 8) - 2,
                         static_cast<int>(random() % 18), static_cast<int>(random() % 10)};
    BlendColour(target.Target(), rect, colour);
    // A cover equals an opaque pixel of that colour with its alpha scaled by colour.a. Since 255 *
    // a / 255 is a again, going through the modulation adds no rounding.
    const std::uint32_t solid = 0xff000000u | std::uint32_t{colour.r} << 16 | std::uint32_t{colour.g} << 8 | colour.b;
    // Blended from a copy over the whole of another target, the cover gives the same pixels.
    Image copied = RandomImage(17, 9, 300 + static_cast<std::uint32_t>(round));
    BlendColourFrom(copied.Target(), before.Source(), colour);
    Image whole = before;
    BlendColour(whole.Target(), whole.Whole(), colour);
    for (int y = 0; y < whole.h; ++y) {
      for (int x = 0; x < whole.w; ++x) ASSERT_EQ(copied.At(x, y), whole.At(x, y)) << round << " from, at " << x << "," << y;
    }
    for (int y = 0; y < target.h; ++y) {
      for (int x = 0; x < target.w; ++x) {
        const bool in = rect.Intersects({x, y, 1, 1});
        ASSERT_EQ(target.At(x, y), in ? ReferenceOver(solid, before.At(x, y), {255, 255, 255, colour.a})
                                      : before.At(x, y))
            << round << " at " << x << "," << y;
      }
    }
  }
}

// In order: a source without pixels, a part beyond the source's right edge, a landing beyond the
// target's right edge, an empty clip, a tint with alpha 0, a turned box of no width, a turned box
// far off to the left, and a cover of no width. They share one target that is compared once at the
// end, so a failure does not tell which call drew.
TEST(PixelBlend, NothingToDrawLeavesTheTargetAlone) {
  const Image source = RandomImage(6, 6, 9);
  const Image background = RandomImage(8, 8, 10);
  Image target = background;
  BlendUpright(target.Target(), target.Whole(), PixelSource{}, {0, 0, 6, 6}, {0, 0, 6, 6}, {});
  BlendUpright(target.Target(), target.Whole(), source.Source(), {6, 0, 3, 3}, {0, 0, 3, 3}, {});
  BlendUpright(target.Target(), target.Whole(), source.Source(), source.Whole(), {8, 0, 6, 6}, {});
  BlendUpright(target.Target(), {}, source.Source(), source.Whole(), {0, 0, 6, 6}, {});
  BlendUpright(target.Target(), target.Whole(), source.Source(), source.Whole(), {0, 0, 6, 6}, {255, 255, 255, 0});
  BlendTurned(target.Target(), target.Whole(), source.Source(), source.Whole(), 4.0f, 4.0f, 0.0f, 6.0f, 10.0f, false,
              false, {});
  BlendTurned(target.Target(), target.Whole(), source.Source(), source.Whole(), -40.0f, 4.0f, 6.0f, 6.0f, 10.0f,
              false, false, {});
  BlendColour(target.Target(), {2, 2, 0, 5}, {1, 2, 3, 255});
  EXPECT_EQ(target.px, background.px);
}

}  // namespace
}  // namespace Engine
