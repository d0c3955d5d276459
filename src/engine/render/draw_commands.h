#pragma once

#include <cstdint>
#include <string_view>

#include "engine/base/vector2.h"
#include "engine/render/color.h"
#include "engine/render/pixel_rect.h"
#include "engine/render/sprite.h"

namespace Engine {

// A rectangle on screen in render pixels: its centre, its size and its clockwise rotation about the
// centre; flips mirror the picture inside it.
struct ScreenQuad {
  Vector2 center;
  float width = 0;
  float height = 0;
  float angle = 0;  // degrees, clockwise on screen
  bool flipX = false;
  bool flipY = false;

  friend bool operator==(const ScreenQuad&, const ScreenQuad&) = default;
};

enum class FillMethod { None, Horizontal, Vertical };

// One picture (or, with no sprite, a solid rectangle) to draw.
struct SpriteDraw {
  const Sprite* sprite = nullptr;
  ScreenQuad quad;
  Color color;  // tint and opacity, group opacity already applied
  // Nine-slice: corners keep the picture's border sizes times borderScale (screen px per picture px).
  bool sliced = false;
  float borderScale = 1.0f;
  // Bars: only the first fillAmount (0..1) of the quad along the fill axis is drawn, from the left
  // or bottom, or from the right or top when fillFromEnd is set.
  FillMethod fill = FillMethod::None;
  float fillAmount = 1.0f;
  bool fillFromEnd = false;

  friend bool operator==(const SpriteDraw&, const SpriteDraw&) = default;
};

enum class FontFace { Bold, Medium };
enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

// How a text looks, apart from its colour and opacity (which never need a new rendering).
struct TextStyle {
  FontFace face = FontFace::Bold;
  int pixelSize = 32;  // font size in render pixels before the object's scale
  HorizontalAlign horizontal = HorizontalAlign::Center;
  VerticalAlign vertical = VerticalAlign::Middle;
  int wrapWidth = 0;   // render pixels; 0 keeps each line whole
  // A line wider than this (render pixels; 0: no limit) shrinks to fit it, down to a floor, and
  // then wraps at it when `fitHeight` holds two lines. A wrapping text taller than `fitHeight`
  // shrinks to fit it, down to the same floor.
  int fitWidth = 0;
  int fitHeight = 0;
  int outlineWidth = 0;
  bool gradient = false;
  Color gradientTop = Color::White();
  Color gradientBottom = Color::White();

  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// One text to draw: laid out in `box` by the style's alignment, its rendering scaled by `scale`.
// `id` identifies the text element so its rendering can be kept while text and style stay the same.
struct TextDraw {
  std::uint64_t id = 0;
  std::string_view text;
  TextStyle style;
  Color color = Color::White();
  Color outlineColor = Color::Black();
  ScreenQuad box;
  Vector2 scale{1, 1};
};

// Maps a rectangle given in an object's local space (left, bottom, width, height) through the
// object's world map and the camera onto the screen.
struct Affine;
class Camera;
ScreenQuad MakeScreenQuad(const Camera& camera, const Affine& world, float left, float bottom, float width,
                          float height);

// The whole pixels a quad of that size, centred and turned as `quad`, can touch (filtering
// included).
PixelRect BoundsOf(const ScreenQuad& quad, float width, float height);

}  // namespace Engine
