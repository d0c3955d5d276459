/*
 * Scales a text's pixel size down by its measured width, stopping at a floor.
 */
#include "engine/render/text_fit.h"

#include <algorithm>
#include <cmath>

namespace Engine {

int TextFitFloor(int pixelSize) {
  return std::max(1, static_cast<int>(std::ceil(static_cast<float>(pixelSize) * kTextFitFloor)));
}

int FittedPixelSize(int width, int pixelSize, int fitWidth) {
  if (fitWidth <= 0 || width <= fitWidth || width <= 0) return pixelSize;
  // Rounded down so the line does not come out too wide: 40 * 200 / 300 gives 26.
  const int fitted = static_cast<int>(std::floor(static_cast<double>(pixelSize) * fitWidth / width));
  return std::clamp(fitted, TextFitFloor(pixelSize), pixelSize);
}

}  // namespace Engine
