#pragma once

#include <algorithm>

namespace Engine {

// A rectangle of whole render pixels, left and top inclusive; empty when either side is 0 or less.
struct PixelRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;

  bool Empty() const { return w <= 0 || h <= 0; }
  long long Area() const { return Empty() ? 0 : static_cast<long long>(w) * h; }
  bool Intersects(const PixelRect& o) const {
    return !Empty() && !o.Empty() && x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
  }
  // The smallest rectangle holding both; an empty side gives the other.
  PixelRect United(const PixelRect& o) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    const int left = std::min(x, o.x);
    const int top = std::min(y, o.y);
    return {left, top, std::max(x + w, o.x + o.w) - left, std::max(y + h, o.y + o.h) - top};
  }
  PixelRect Intersected(const PixelRect& o) const {
    const int left = std::max(x, o.x);
    const int top = std::max(y, o.y);
    const PixelRect r{left, top, std::min(x + w, o.x + o.w) - left, std::min(y + h, o.y + o.h) - top};
    return r.Empty() ? PixelRect{} : r;
  }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

}  // namespace Engine
