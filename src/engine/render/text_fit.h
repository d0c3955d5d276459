#pragma once

namespace Engine {

// How a text too large for its box shrinks: never below a floor share of its own size, so a
// caption stays legible and an overflow shows instead of turning into specks. Pure arithmetic on
// pixel sizes; it cannot fail.

// How small a text too large for its box may shrink, as a share of its size.
inline constexpr float kTextFitFloor = 0.6f;

// The smallest pixel size a text drawn at `pixelSize` may shrink to (at least 1).
int TextFitFloor(int pixelSize);

// The pixel size a line measured `width` pixels wide at `pixelSize` takes to fit `fitWidth`
// pixels, no smaller than the floor; `pixelSize` when it fits or nothing limits it.
int FittedPixelSize(int width, int pixelSize, int fitWidth);

}  // namespace Engine
