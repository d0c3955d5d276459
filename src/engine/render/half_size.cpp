/*
 * Shrinks a picture in one pass, building each output pixel from four source pixels by summing
 * alpha-weighted channels and dividing by the summed alpha.
 */
#include "engine/render/half_size.h"

#include <algorithm>
#include <cstring>

namespace Engine {

void HalfSize(const std::uint8_t* src, int srcPitch, int w, int h, std::uint8_t* dst, int dstPitch) {
  const int halfW = (w + 1) / 2;
  const int halfH = (h + 1) / 2;
  const auto pixel = [src, srcPitch](int x, int y) {
    std::uint32_t p;
    std::memcpy(&p, src + static_cast<std::ptrdiff_t>(y) * srcPitch + static_cast<std::ptrdiff_t>(x) * 4, 4);
    return p;
  };
  for (int y = 0; y < halfH; ++y) {
    const int y0 = 2 * y;
    // With h = 5 the last y0 is 4 and y1 stays 4 rather than reading past the picture.
    const int y1 = std::min(y0 + 1, h - 1);
    std::uint8_t* out = dst + static_cast<std::ptrdiff_t>(y) * dstPitch;
    for (int x = 0; x < halfW; ++x) {
      const int x0 = 2 * x;
      const int x1 = std::min(x0 + 1, w - 1);
      const std::uint32_t block[4] = {pixel(x0, y0), pixel(x1, y0), pixel(x0, y1), pixel(x1, y1)};
      std::uint32_t alpha = 0;
      std::uint32_t c2 = 0;
      std::uint32_t c1 = 0;
      std::uint32_t c0 = 0;
      for (const std::uint32_t p : block) {
        const std::uint32_t a = p >> 24;
        alpha += a;
        c2 += a * ((p >> 16) & 0xff);
        c1 += a * ((p >> 8) & 0xff);
        c0 += a * (p & 0xff);
      }
      // A block with no alpha stays zero, which also avoids a division by zero.
      std::uint32_t result = 0;
      if (alpha > 0) {
        const auto channel = [alpha](std::uint32_t sum) { return std::min<std::uint32_t>(255, (sum + alpha / 2) / alpha); };
        // Alpha is divided by 4 but colour by the alpha sum: one opaque pixel among three clear
        // ones gives (255 + 2) / 4 = 64 with its colour unchanged.
        result = ((alpha + 2) / 4) << 24 | channel(c2) << 16 | channel(c1) << 8 | channel(c0);
      }
      std::memcpy(out + static_cast<std::ptrdiff_t>(x) * 4, &result, 4);
    }
  }
}

}  // namespace Engine
