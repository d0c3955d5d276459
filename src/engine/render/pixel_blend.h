#pragma once

// Blending pictures and colours straight into 32-bit pixels, the software renderer's own blitters:
// straight-alpha "over" with exact rounding, tinted, scaled (bilinear) and turned. None of these
// fails: a null or empty source and empty intersections simply draw nothing. Every pixel written
// depends only on the draw itself, never on the clip, so a draw cut by a redrawn region gives
// exactly the pixels it gives whole.

#include <cstdint>

#include "engine/render/pixel_rect.h"

namespace Engine {

// 32-bit pixels read as 32-bit words: alpha in bits 24-31 (unused on a screen), red 16-23, green
// 8-15, blue 0-7. Pitches in bytes.
struct PixelTarget {
  std::uint8_t* pixels = nullptr;
  int pitch = 0;
  int width = 0;
  int height = 0;
};
struct PixelSource {
  const std::uint8_t* pixels = nullptr;
  int pitch = 0;
  int width = 0;
  int height = 0;
};

// Factors (0-255) a picture's straight-alpha channels are multiplied by before blending: tint and
// opacity.
struct Modulation {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  bool None() const { return (r & g & b & a) == 255; }
};

// Blends `part` of `source` over the target's pixels where `landing` (whole pixels) meets `clip`
// (and the target's bounds). A landing of the part's size copies pixel for pixel; any other size
// samples bilinearly, edges clamped to the part (never reading outside it). flipX / flipY mirror
// the picture within the landing. A part reaching outside the source is cut to it first.
void BlendUpright(PixelTarget target, PixelRect clip, PixelSource source, PixelRect part, PixelRect landing,
                  Modulation tint, bool flipX = false, bool flipY = false);

// As BlendUpright, but every landing pixel takes the part's pixel under its centre, unfiltered: how
// a nine-slice picture's edges and centre stretch along lines of equal colour, where nearest
// sampling looks the same as filtering at the cost of an unscaled draw.
void BlendStretched(PixelTarget target, PixelRect clip, PixelSource source, PixelRect part, PixelRect landing,
                    Modulation tint);

// The part drawn width × height pixels, mirrored as asked, then turned `degrees` clockwise on
// screen (y grows down) about (centerX, centerY); bilinear, with what lies outside the part
// counting as transparent, so turned edges come out smooth.
void BlendTurned(PixelTarget target, PixelRect clip, PixelSource source, PixelRect part, float centerX,
                 float centerY, float width, float height, float degrees, bool flipX, bool flipY, Modulation tint);

// A solid colour (`colour.a` its opacity) blended over the target where `rect` meets the target's
// bounds.
void BlendColour(PixelTarget target, PixelRect rect, Modulation colour);

// Every pixel of the target (within both sizes) becomes the pixel of `from` with the colour blended
// over it: a copy and a cover over all of it in one pass, the same pixels as the copy followed by
// BlendColour.
void BlendColourFrom(PixelTarget target, PixelSource from, Modulation colour);

}  // namespace Engine
