#pragma once

#include <cstdint>

namespace Engine {

// Halves a picture of 32-bit straight-alpha pixels (alpha in the top byte): each pixel of the
// (w + 1) / 2 × (h + 1) / 2 result is the mean of the 2 × 2 block under it, weighted by alpha so
// colour never bleeds out of transparent pixels (an odd last row or column repeats itself).
// Pitches are in bytes. That is how a rasteriser's coverage would shade the smaller size, so a
// shrinking picture can be made from a larger rendering without reading its file again.
void HalfSize(const std::uint8_t* src, int srcPitch, int w, int h, std::uint8_t* dst, int dstPitch);

}  // namespace Engine
