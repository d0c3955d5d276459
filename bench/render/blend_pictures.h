#pragma once

// The pictures the blending benches draw: a cat (100 × 100), a caption (1000 × 300) and a panel
// (1000 × 1200), each about half transparent, as our sprites are.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace BlendBench {

struct Picture {
  const char* name;
  int w;
  int h;
};
inline constexpr Picture kPictures[] = {{"cat", 100, 100}, {"caption", 1000, 300}, {"panel", 1000, 1200}};

// An opaque rounded blob with a soft rim in the middle of clear pixels (straight alpha).
inline std::vector<std::uint32_t> MakePicture(int w, int h) {
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double dx = (x + 0.5 - w / 2.0) / (w * 0.4);
      const double dy = (y + 0.5 - h / 2.0) / (h * 0.4);
      const double edge = (1.0 - std::sqrt(dx * dx + dy * dy)) * 20.0;
      const auto a = static_cast<std::uint32_t>(std::lround(std::clamp(edge, 0.0, 1.0) * 255.0));
      const auto shade = static_cast<std::uint32_t>((x * 7 + y * 3) & 255);
      px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
          a << 24 | shade << 16 | (255 - shade) << 8 | 0x60u;
    }
  }
  return px;
}

}  // namespace BlendBench
