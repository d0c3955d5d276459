#include "engine/render/pixel_blend.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <vector>

namespace Engine {
namespace {

// Two channels at a time, 16 bits apart (red and blue, alpha and green): neither a product of two
// bytes nor the rounded division by 255, (v + 128 + ((v + 128) >> 8)) >> 8, carries into the other
// lane. Four pixels go through the same steps at once in a vector, the rest one by one.
using Pixels4 = std::uint32_t __attribute__((vector_size(16)));
constexpr std::uint32_t kLanes = 0x00ff00ffu;
constexpr std::int64_t kOne = 65536;  // 1 in the turned draw's 16.16 source coordinates

struct Factors {
  std::uint32_t r, g, b, a;
};

constexpr std::uint32_t Div255(std::uint32_t v) { return (v + 128 + ((v + 128) >> 8)) >> 8; }

template <class V>
[[gnu::always_inline]] inline V Div255Lanes(V v) {
  const V u = v + 0x00800080u;
  return ((u + ((u >> 8) & kLanes)) >> 8) & kLanes;
}

// Products lane by lane, each 16-bit half of `x` by the same half of `f`: the vector form is one
// 16-bit multiply, which every target has, where 32-bit lanes cost several steps without SSE4.1.
using Halves8 = std::uint16_t __attribute__((vector_size(16)));
[[gnu::always_inline]] inline Pixels4 Mul(Pixels4 x, Pixels4 f) {
  return reinterpret_cast<Pixels4>(reinterpret_cast<Halves8>(x) * reinterpret_cast<Halves8>(f));
}
[[gnu::always_inline]] inline std::uint32_t Mul(std::uint32_t x, std::uint32_t f) {
  return ((x >> 16) * (f >> 16)) << 16 | ((x & 0xffffu) * (f & 0xffffu) & 0xffffu);
}
template <class V>
[[gnu::always_inline]] inline V Both(V v) {
  return v | v << 16;
}
template <class V>
[[gnu::always_inline]] inline V Splat(std::uint32_t v) {
  return V{} + v;
}

// Each channel times its factor / 255; for premultiplied pixels the colour factors must hold the
// opacity already.
template <class V>
[[gnu::always_inline]] inline V Modulate(V s, Factors m) {
  const V redBlue = Div255Lanes(Mul(s & kLanes, Splat<V>(m.r << 16 | m.b)));
  const V alphaGreen = Div255Lanes(Mul((s >> 8) & kLanes, Splat<V>(m.a << 16 | m.g)));
  return alphaGreen << 8 | redBlue;
}

template <class V>
[[gnu::always_inline]] inline V Premultiply(V s) {
  const V a = Both(s >> 24);
  return Div255Lanes(Mul(((s >> 8) & 0xffu) | 0x00ff0000u, a)) << 8 | Div255Lanes(Mul(s & kLanes, a));
}

// Straight-alpha source over the destination; the destination's alpha as if the source's were 255.
template <class V>
[[gnu::always_inline]] inline V OverStraight(V s, V d) {
  const V a = Both(s >> 24);
  const V keep = 0x00ff00ffu - a;
  const V redBlue = Mul(s & kLanes, a);
  const V alphaGreen = Mul(((s >> 8) & 0xffu) | 0x00ff0000u, a);
  return Div255Lanes(Mul((d >> 8) & kLanes, keep) + alphaGreen) << 8 | Div255Lanes(Mul(d & kLanes, keep) + redBlue);
}

template <class V>
[[gnu::always_inline]] inline V OverPremultiplied(V p, V d) {
  const V keep = 0x00ff00ffu - Both(p >> 24);
  const V full = Splat<V>(0x00ff00ffu);
  return Div255Lanes(Mul((d >> 8) & kLanes, keep) + Mul((p >> 8) & kLanes, full)) << 8 |
         Div255Lanes(Mul(d & kLanes, keep) + Mul(p & kLanes, full));
}

// p + (q − p) · f / 256 per channel, rounded; f is 0-255, already in both 16-bit halves.
template <class V>
[[gnu::always_inline]] inline V LerpBoth(V p, V q, V f2) {
  const V w = 0x01000100u - f2;
  const V redBlue = ((Mul(p & kLanes, w) + Mul(q & kLanes, f2) + 0x00800080u) >> 8) & kLanes;
  const V alphaGreen = (Mul((p >> 8) & kLanes, w) + Mul((q >> 8) & kLanes, f2) + 0x00800080u) & ~kLanes;
  return alphaGreen | redBlue;
}

[[gnu::always_inline]] inline std::uint32_t Load1(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
[[gnu::always_inline]] inline void Store1(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, sizeof v); }
[[gnu::always_inline]] inline Pixels4 Load4(const std::uint8_t* p) {
  Pixels4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
[[gnu::always_inline]] inline void Store4(std::uint8_t* p, Pixels4 v) { std::memcpy(p, &v, sizeof v); }

// Two 64-bit halves: a pair of pixels each.
using Pairs2 = std::uint64_t __attribute__((vector_size(16)));
// Tested as two 64-bit halves, which takes one shuffle where four lanes take three.
[[gnu::always_inline]] inline bool AllClear(Pixels4 v) {
  const Pairs2 alpha = reinterpret_cast<Pairs2>(v & 0xff000000u);
  return (alpha[0] | alpha[1]) == 0;
}
[[gnu::always_inline]] inline bool AllOpaque(Pixels4 v) { return AllClear(~v); }

std::uint8_t* PixelAt(PixelTarget t, int x, int y) {
  return t.pixels + static_cast<std::ptrdiff_t>(y) * t.pitch + static_cast<std::ptrdiff_t>(x) * 4;
}
const std::uint8_t* PixelAt(PixelSource s, int x, int y) {
  return s.pixels + static_cast<std::ptrdiff_t>(y) * s.pitch + static_cast<std::ptrdiff_t>(x) * 4;
}

Factors StraightFactors(Modulation m) { return {m.r, m.g, m.b, m.a}; }
Factors PremultipliedFactors(Modulation m) {
  return {Div255(std::uint32_t{m.r} * m.a), Div255(std::uint32_t{m.g} * m.a), Div255(std::uint32_t{m.b} * m.a), m.a};
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return -FloorDiv(-a, b); }

// Four straight-alpha source pixels over four of the target, and one over one.
template <bool Modulated>
[[gnu::always_inline]] inline void OverFour(std::uint8_t* dst, Pixels4 s, Factors m) {
  if (AllClear(s)) return;
  // Opaque pixels, tinted or not, cover what lies under them: over them blending gives them back.
  if constexpr (Modulated) s = Modulate(s, m);
  if (AllOpaque(s)) {
    Store4(dst, s);
    return;
  }
  Store4(dst, OverStraight(s, Load4(dst)));
}
template <bool Modulated>
[[gnu::always_inline]] inline void OverOne(std::uint8_t* dst, std::uint32_t s, Factors m) {
  if ((s >> 24) == 0) return;
  if constexpr (Modulated) s = Modulate(s, m);
  Store1(dst, (s >> 24) == 0xffu ? s : OverStraight(s, Load1(dst)));
}

// One row of a draw of the part's own size; a mirrored row reads its source from right to left,
// starting at `src`.
template <bool Mirrored, bool Modulated>
void UnscaledRow(std::uint8_t* dst, const std::uint8_t* src, int n, Factors m) {
  const std::ptrdiff_t step = Mirrored ? -4 : 4;
  int i = 0;
  for (; i + 4 <= n; i += 4, dst += sizeof(Pixels4), src += 4 * step) {
    if constexpr (Mirrored) {
      OverFour<Modulated>(dst, Pixels4{Load1(src), Load1(src - 4), Load1(src - 8), Load1(src - 12)}, m);
    } else {
      OverFour<Modulated>(dst, Load4(src), m);
    }
  }
  for (; i < n; ++i, dst += 4, src += step) OverOne<Modulated>(dst, Load1(src), m);
}

// One row of a nearest-sampled draw: pixel i takes source pixel columns[i] of the row at `src`.
template <bool Modulated>
void StretchedRow(std::uint8_t* dst, const std::uint8_t* src, const int* columns, int n, Factors m) {
  int i = 0;
  for (; i + 4 <= n; i += 4, dst += sizeof(Pixels4)) {
    const Pixels4 s{Load1(src + 4 * columns[i]), Load1(src + 4 * columns[i + 1]), Load1(src + 4 * columns[i + 2]),
                    Load1(src + 4 * columns[i + 3])};
    OverFour<Modulated>(dst, s, m);
  }
  for (; i < n; ++i, dst += 4) OverOne<Modulated>(dst, Load1(src + 4 * columns[i]), m);
}

using UnscaledRowFn = void (*)(std::uint8_t*, const std::uint8_t*, int, Factors);

void BlendUnscaled(PixelTarget target, PixelRect area, PixelSource source, PixelRect part, PixelRect landing,
                   Modulation tint, bool flipX, bool flipY) {
  static constexpr UnscaledRowFn kRows[2][2] = {{UnscaledRow<false, false>, UnscaledRow<false, true>},
                                                {UnscaledRow<true, false>, UnscaledRow<true, true>}};
  const UnscaledRowFn row = kRows[flipX][!tint.None()];
  const Factors factors = StraightFactors(tint);
  const int kx = area.x - landing.x;
  const int sx = part.x + (flipX ? part.w - 1 - kx : kx);
  for (int y = area.y; y < area.y + area.h; ++y) {
    const int ky = y - landing.y;
    const int sy = part.y + (flipY ? part.h - 1 - ky : ky);
    row(PixelAt(target, area.x, y), PixelAt(source, sx, sy), area.w, factors);
  }
}

// Where a scaled draw's pixel k of n samples a part `size` pixels long: its centre mapped into the
// part, ((k + 0.5) · size / n − 0.5), in 256ths. The sample mixes pixel `first` with the next one;
// past the part's edge pixels it takes the edge pixel whole, so the next is never weighed.
struct Tap {
  int first;
  std::uint32_t weight;  // of the next pixel, 0-255
};
Tap TapAt(int k, int n, int size) {
  const std::int64_t at = FloorDiv(((2LL * k + 1) * size - n) * 256, 2LL * n);
  const int whole = static_cast<int>(at >> 8);
  if (whole < 0) return {0, 0};
  if (whole >= size - 1) return {size - 1, 0};
  return {whole, static_cast<std::uint32_t>(at & 255)};
}

// A row of premultiplied pixels and the columns [from, to) outside which it is all transparent.
struct Run {
  std::uint32_t* pixels;
  int from;
  int to;
  bool Empty() const { return from == to; }
};

// Buffers reused from draw to draw, so a frame of draws allocates nothing once they have grown.
struct Scratch {
  std::vector<int> columns;             // the first source pixel of each target column's tap
  std::vector<std::uint32_t> weights;   // its next pixel's weight, in both 16-bit halves
  std::vector<std::uint32_t> line;      // a source row premultiplied
  std::vector<std::uint32_t> resampled; // two source rows resampled to the target's columns
  std::vector<int> nearest;
  std::vector<std::uint32_t> gathered;  // a source row sampled at the nearest columns
};
Scratch& TheScratch() {
  thread_local Scratch scratch;
  return scratch;
}

// Opaque and clear pixels, most of a sprite's or a text's, premultiply to themselves and zero.
void PremultiplyRow(std::uint32_t* out, const std::uint8_t* src, int n) {
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    Pixels4 p = Load4(src + 4 * i);
    if (AllClear(p)) {
      p = Pixels4{};
    } else if (!AllOpaque(p)) {
      p = Premultiply(p);
    }
    std::memcpy(out + i, &p, sizeof p);
  }
  for (; i < n; ++i) out[i] = Premultiply(Load1(src + 4 * i));
}

// The pixels [from, to) of `n` straight-alpha pixels outside which all are transparent; from == to
// when all are.
void OpaqueSpan(const std::uint8_t* src, int n, int& from, int& to) {
  const auto clear16 = [src](int i) {
    return AllClear(Load4(src + 4 * i) | Load4(src + 4 * i + 16) | Load4(src + 4 * i + 32) | Load4(src + 4 * i + 48));
  };
  from = 0;
  while (from + 16 <= n && clear16(from)) from += 16;
  while (from < n && (Load1(src + 4 * from) >> 24) == 0) ++from;
  to = n;
  while (to - 16 >= from && clear16(to - 16)) to -= 16;
  while (to > from && (Load1(src + 4 * (to - 1)) >> 24) == 0) --to;
}

// Premultiplied samples over one row of the target; the caller gathers sample i of each group,
// asked for in order, so a gather may step along the row as it goes.
template <class Gather>
[[gnu::always_inline]] inline void BlendSamples(std::uint8_t* dst, int n, bool modulated, Factors m, Gather gather) {
  int i = 0;
  for (; i + 4 <= n; i += 4, dst += sizeof(Pixels4)) {
    Pixels4 p = gather.Four(i);
    if (AllClear(p)) continue;
    if (modulated) p = Modulate(p, m);
    Store4(dst, AllOpaque(p) ? p : OverPremultiplied(p, Load4(dst)));
  }
  for (; i < n; ++i, dst += 4) {
    std::uint32_t p = gather.One(i);
    if ((p >> 24) == 0) continue;
    if (modulated) p = Modulate(p, m);
    Store1(dst, OverPremultiplied(p, Load1(dst)));
  }
}

// Two neighbouring pixels at each of two places, {p0, q0, p1, q1}, in two 64-bit loads.
template <class T>
[[gnu::always_inline]] inline Pixels4 LoadPairs(const T* a, const T* b) {
  std::uint64_t x;
  std::uint64_t y;
  std::memcpy(&x, a, sizeof x);
  std::memcpy(&y, b, sizeof y);
  return reinterpret_cast<Pixels4>(Pairs2{x, y});
}
[[gnu::always_inline]] inline Pixels4 Firsts(Pixels4 lo, Pixels4 hi) { return __builtin_shufflevector(lo, hi, 0, 2, 4, 6); }
[[gnu::always_inline]] inline Pixels4 Seconds(Pixels4 lo, Pixels4 hi) { return __builtin_shufflevector(lo, hi, 1, 3, 5, 7); }

// Target columns [from, to) of `out` sampled horizontally from the premultiplied `line`; the
// caller has narrowed them to those whose taps reach its opaque pixels.
void ResampleRow(std::uint32_t* out, const std::uint32_t* line, const int* columns, const std::uint32_t* weights,
                 int from, int to) {
  int i = from;
  for (; i + 4 <= to; i += 4) {
    const Pixels4 lo = LoadPairs(line + columns[i], line + columns[i + 1]);
    const Pixels4 hi = LoadPairs(line + columns[i + 2], line + columns[i + 3]);
    Pixels4 p{};
    if (!AllClear(lo | hi)) {
      Pixels4 w;
      std::memcpy(&w, weights + i, sizeof w);
      p = LerpBoth(Firsts(lo, hi), Seconds(lo, hi), w);
    }
    std::memcpy(out + i, &p, sizeof p);
  }
  for (; i < to; ++i) out[i] = LerpBoth(line[columns[i]], line[columns[i] + 1], weights[i]);
}

// Samples already resampled, one row of them or two mixed.
struct RowGather {
  const std::uint32_t* row;
  [[gnu::always_inline]] Pixels4 Four(int i) const {
    Pixels4 p;
    std::memcpy(&p, row + i, sizeof p);
    return p;
  }
  std::uint32_t One(int i) const { return row[i]; }
};
struct MixGather {
  const std::uint32_t* above;
  const std::uint32_t* below;
  std::uint32_t weight;  // in both 16-bit halves
  [[gnu::always_inline]] Pixels4 Four(int i) const {
    Pixels4 p;
    Pixels4 q;
    std::memcpy(&p, above + i, sizeof p);
    std::memcpy(&q, below + i, sizeof q);
    return LerpBoth(p, q, Splat<Pixels4>(weight));
  }
  std::uint32_t One(int i) const { return LerpBoth(above[i], below[i], weight); }
};

// Bilinear in two passes: each source row a target row needs is premultiplied and resampled to
// the target's columns once, then every target row mixes its two resampled rows as it blends.
void BlendScaled(PixelTarget target, PixelRect area, PixelSource source, PixelRect part, PixelRect landing,
                 Modulation tint, bool flipX, bool flipY) {
  Scratch& scratch = TheScratch();
  const auto width = static_cast<std::size_t>(area.w);
  scratch.columns.resize(width);
  scratch.weights.resize(width);
  for (int i = 0; i < area.w; ++i) {
    const int k = area.x + i - landing.x;
    const Tap t = TapAt(flipX ? landing.w - 1 - k : k, landing.w, part.w);
    scratch.columns[static_cast<std::size_t>(i)] = t.first;
    scratch.weights[static_cast<std::size_t>(i)] = Both(t.weight);
  }
  // Only the source columns the taps reach are premultiplied; the line keeps a transparent pixel
  // past them for the edge taps, whose next pixel weighs nothing.
  const auto [lowest, highest] = std::minmax_element(scratch.columns.begin(), scratch.columns.end());
  const int low = *lowest;
  const int span = std::min(*highest + 1, part.w - 1) - low + 1;
  for (int& c : scratch.columns) c -= low;
  scratch.line.assign(static_cast<std::size_t>(span) + 1, 0u);
  scratch.resampled.assign(2 * width, 0u);
  const int* columns = scratch.columns.data();
  const std::uint32_t* weights = scratch.weights.data();
  std::uint32_t* line = scratch.line.data();

  int held[2] = {-1, -1};
  Run runs[2] = {{scratch.resampled.data(), 0, 0}, {scratch.resampled.data() + width, 0, 0}};
  const auto resampled = [&](int row, int other) -> const Run& {
    for (int slot = 0; slot < 2; ++slot) {
      if (held[slot] == row) return runs[slot];
    }
    const int slot = held[0] == other ? 1 : 0;
    held[slot] = row;
    Run& run = runs[slot];
    const std::uint8_t* src = PixelAt(source, part.x + low, part.y + row);
    int from;
    int to;
    OpaqueSpan(src, span, from, to);
    // Target columns whose taps touch [from, to): a contiguous run, as taps only ever grow (or,
    // mirrored, shrink) along the row.
    int a = 0;
    int b = 0;
    if (from < to) {
      const int* end = columns + area.w;
      const auto before = [from](int c) { return c + 1 < from; };
      const auto after = [to](int c) { return c >= to; };
      if (flipX) {
        a = static_cast<int>(std::partition_point(columns, end, after) - columns);
        b = static_cast<int>(std::partition_point(columns, end, std::not_fn(before)) - columns);
      } else {
        a = static_cast<int>(std::partition_point(columns, end, before) - columns);
        b = static_cast<int>(std::partition_point(columns, end, std::not_fn(after)) - columns);
      }
      if (b <= a) a = b = 0;
    }
    // What the row held before outside the new run goes back to transparent.
    std::fill(run.pixels + std::min(run.from, a), run.pixels + std::min(run.to, a), 0u);
    std::fill(run.pixels + std::max(run.from, b), run.pixels + std::max(run.to, b), 0u);
    if (a < b) {
      if (from > 0) line[from - 1] = 0;
      if (to < span) line[to] = 0;
      PremultiplyRow(line + from, src + 4 * static_cast<std::ptrdiff_t>(from), to - from);
      ResampleRow(run.pixels, line, columns, weights, a, b);
    }
    run.from = a;
    run.to = b;
    return run;
  };

  const bool modulated = !tint.None();
  const Factors factors = PremultipliedFactors(tint);
  for (int y = area.y; y < area.y + area.h; ++y) {
    const int k = y - landing.y;
    const Tap r = TapAt(flipY ? landing.h - 1 - k : k, landing.h, part.h);
    const Run& upper = resampled(r.first, r.weight != 0 ? r.first + 1 : -1);
    std::uint8_t* dst = PixelAt(target, area.x, y);
    if (r.weight == 0) {
      const Run run = upper;
      BlendSamples(dst + 4 * static_cast<std::ptrdiff_t>(run.from), run.to - run.from, modulated, factors,
                   RowGather{run.pixels + run.from});
      continue;
    }
    const Run above = upper;
    const Run below = resampled(r.first + 1, r.first);
    if (above.Empty() && below.Empty()) continue;
    const int from = above.Empty() ? below.from : below.Empty() ? above.from : std::min(above.from, below.from);
    const int to = std::max(above.to, below.to);  // an empty run ends at 0
    BlendSamples(dst + 4 * static_cast<std::ptrdiff_t>(from), to - from, modulated, factors,
                 MixGather{above.pixels + from, below.pixels + from, Both(r.weight)});
  }
}

// Narrows [first, last] to the x where lo ≤ base + x · step ≤ hi.
void Narrow(std::int64_t base, std::int64_t step, std::int64_t lo, std::int64_t hi, std::int64_t& first,
            std::int64_t& last) {
  if (step > 0) {
    first = std::max(first, CeilDiv(lo - base, step));
    last = std::min(last, FloorDiv(hi - base, step));
  } else if (step < 0) {
    first = std::max(first, CeilDiv(base - hi, -step));
    last = std::min(last, FloorDiv(base - lo, -step));
  } else if (base < lo || base > hi) {
    last = first - 1;
  }
}

// Source coordinates (16.16, relative to the part) of target pixel (x, y): base + x · dx + y · dy,
// the same integers wherever a row is entered.
struct Axis {
  std::int64_t base;
  std::int64_t dx;
  std::int64_t dy;
  std::int64_t At(std::int64_t x, std::int64_t y) const { return base + x * dx + y * dy; }
};
Axis FixedAxis(double base, double dx, double dy) {
  return {std::llround(base * kOne), std::llround(dx * kOne), std::llround(dy * kOne)};
}

// A turned row's samples read straight from the part and premultiplied as they are taken; the
// row is cut so that all four pixels under each sample lie inside the part.
struct TurnedGather {
  const std::uint8_t* part;
  std::ptrdiff_t pitch;
  std::int64_t u;  // at the next sample, relative to the part
  std::int64_t v;
  std::int64_t du;
  std::int64_t dv;
  // The low 32 bits of u and v at the next four samples, which hold their fractions, and their
  // step to the four after.
  Pixels4 u4;
  Pixels4 v4;
  Pixels4 du4;
  Pixels4 dv4;
  TurnedGather(const std::uint8_t* p, std::ptrdiff_t bytes, std::int64_t u0, std::int64_t v0, std::int64_t stepU,
               std::int64_t stepV)
      : part(p), pitch(bytes), u(u0), v(v0), du(stepU), dv(stepV) {
    const Pixels4 steps{0, 1, 2, 3};
    u4 = Splat<Pixels4>(static_cast<std::uint32_t>(u)) + steps * static_cast<std::uint32_t>(du);
    v4 = Splat<Pixels4>(static_cast<std::uint32_t>(v)) + steps * static_cast<std::uint32_t>(dv);
    du4 = Splat<Pixels4>(static_cast<std::uint32_t>(4 * du));
    dv4 = Splat<Pixels4>(static_cast<std::uint32_t>(4 * dv));
  }
  // The top left pixel under the next sample; u and v step on to the one after.
  [[gnu::always_inline]] const std::uint8_t* Next() {
    const std::uint8_t* at =
        part + static_cast<std::ptrdiff_t>(v >> 16) * pitch + static_cast<std::ptrdiff_t>(u >> 16) * 4;
    u += du;
    v += dv;
    return at;
  }
  [[gnu::always_inline]] Pixels4 Four(int) {
    const Pixels4 fu = Both((u4 >> 8) & 255u);
    const Pixels4 fv = Both((v4 >> 8) & 255u);
    u4 += du4;
    v4 += dv4;
    const std::uint8_t* r[4] = {Next(), Next(), Next(), Next()};
    Pixels4 topLo = LoadPairs(r[0], r[1]);
    Pixels4 topHi = LoadPairs(r[2], r[3]);
    Pixels4 bottomLo = LoadPairs(r[0] + pitch, r[1] + pitch);
    Pixels4 bottomHi = LoadPairs(r[2] + pitch, r[3] + pitch);
    if (AllClear(topLo | topHi | bottomLo | bottomHi)) return Pixels4{};
    if (!AllOpaque(topLo & topHi & bottomLo & bottomHi)) {
      topLo = Premultiply(topLo);
      topHi = Premultiply(topHi);
      bottomLo = Premultiply(bottomLo);
      bottomHi = Premultiply(bottomHi);
    }
    const Pixels4 top = LerpBoth(Firsts(topLo, topHi), Seconds(topLo, topHi), fu);
    const Pixels4 bottom = LerpBoth(Firsts(bottomLo, bottomHi), Seconds(bottomLo, bottomHi), fu);
    return LerpBoth(top, bottom, fv);
  }
  std::uint32_t One(int) {
    const std::uint32_t fu = Both(static_cast<std::uint32_t>((u >> 8) & 255));
    const std::uint32_t fv = Both(static_cast<std::uint32_t>((v >> 8) & 255));
    const std::uint8_t* r = Next();
    return LerpBoth(LerpBoth(Premultiply(Load1(r)), Premultiply(Load1(r + 4)), fu),
                    LerpBoth(Premultiply(Load1(r + pitch)), Premultiply(Load1(r + pitch + 4)), fu), fv);
  }
};

// The samples at a turned row's ends, where some of the four pixels lie outside the part and
// count as transparent.
struct EdgeGather {
  const std::uint8_t* part;
  std::ptrdiff_t pitch;
  int w;
  int h;
  std::int64_t u;
  std::int64_t v;
  std::int64_t du;
  std::int64_t dv;
  std::uint32_t Pixel(std::int64_t x, std::int64_t y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    return Load1(part + static_cast<std::ptrdiff_t>(y) * pitch + static_cast<std::ptrdiff_t>(x) * 4);
  }
  std::uint32_t One(int i) const {
    const std::int64_t su = u + i * du;
    const std::int64_t sv = v + i * dv;
    const std::int64_t x = su >> 16;
    const std::int64_t y = sv >> 16;
    const std::uint32_t fu = Both(static_cast<std::uint32_t>((su >> 8) & 255));
    const std::uint32_t fv = Both(static_cast<std::uint32_t>((sv >> 8) & 255));
    const Pixels4 p{Pixel(x, y), Pixel(x + 1, y), Pixel(x, y + 1), Pixel(x + 1, y + 1)};
    if (AllClear(p)) return 0;
    const Pixels4 q = Premultiply(p);
    return LerpBoth(LerpBoth(q[0], q[1], fu), LerpBoth(q[2], q[3], fu), fv);
  }
  Pixels4 Four(int i) const { return Pixels4{One(i), One(i + 1), One(i + 2), One(i + 3)}; }
};

}  // namespace

void BlendUpright(PixelTarget target, PixelRect clip, PixelSource source, PixelRect part, PixelRect landing,
                  Modulation tint, bool flipX, bool flipY) {
  if (target.pixels == nullptr || source.pixels == nullptr || tint.a == 0) return;
  part = part.Intersected({0, 0, source.width, source.height});
  if (part.Empty() || landing.Empty()) return;
  const PixelRect area = landing.Intersected(clip).Intersected({0, 0, target.width, target.height});
  if (area.Empty()) return;
  if (landing.w == part.w && landing.h == part.h) {
    BlendUnscaled(target, area, source, part, landing, tint, flipX, flipY);
  } else {
    BlendScaled(target, area, source, part, landing, tint, flipX, flipY);
  }
}

void BlendStretched(PixelTarget target, PixelRect clip, PixelSource source, PixelRect part, PixelRect landing,
                    Modulation tint) {
  if (target.pixels == nullptr || source.pixels == nullptr || tint.a == 0) return;
  part = part.Intersected({0, 0, source.width, source.height});
  if (part.Empty() || landing.Empty()) return;
  const PixelRect area = landing.Intersected(clip).Intersected({0, 0, target.width, target.height});
  if (area.Empty()) return;
  // The source pixel under each landing pixel's centre, relative to the part.
  const auto nearest = [](int k, int n, int size) { return static_cast<int>((2LL * k + 1) * size / (2LL * n)); };
  std::vector<int>& columns = TheScratch().nearest;
  columns.resize(static_cast<std::size_t>(area.w));
  for (int i = 0; i < area.w; ++i) columns[static_cast<std::size_t>(i)] = nearest(area.x + i - landing.x, landing.w, part.w);
  const bool modulated = !tint.None();
  const Factors factors = StraightFactors(tint);
  // A cell stretched taller than its source repeats each source row over several target rows: such
  // a row is sampled and tinted once, then blended as an unscaled untinted one (copied when it is
  // opaque), pixel for pixel what sampling and tinting it on every row gives. A row drawn once is
  // sampled as it is blended.
  std::vector<std::uint32_t>& gathered = TheScratch().gathered;
  const auto* line = reinterpret_cast<const std::uint8_t*>(gathered.data());
  int sampledRow = -1;
  bool sampledOpaque = false;  // the row is copied as it is
  for (int y = area.y; y < area.y + area.h; ++y) {
    const int sourceRow = part.y + nearest(y - landing.y, landing.h, part.h);
    const std::uint8_t* row = PixelAt(source, part.x, sourceRow);
    std::uint8_t* out = PixelAt(target, area.x, y);
    const bool repeats = y + 1 < area.y + area.h && part.y + nearest(y + 1 - landing.y, landing.h, part.h) == sourceRow;
    if (sourceRow != sampledRow && repeats) {
      gathered.resize(static_cast<std::size_t>(area.w));
      line = reinterpret_cast<const std::uint8_t*>(gathered.data());
      std::uint32_t alphas = 0xff000000u;
      for (int i = 0; i < area.w; ++i) {
        std::uint32_t pixel = Load1(row + 4 * columns[static_cast<std::size_t>(i)]);
        if (modulated) pixel = Modulate(pixel, factors);
        gathered[static_cast<std::size_t>(i)] = pixel;
        alphas &= pixel;
      }
      sampledRow = sourceRow;
      sampledOpaque = alphas == 0xff000000u;
    }
    if (sourceRow == sampledRow && sampledOpaque) {
      std::memcpy(out, line, static_cast<std::size_t>(area.w) * 4);
    } else if (sourceRow == sampledRow) {
      UnscaledRow<false, false>(out, line, area.w, factors);
    } else if (modulated) {
      StretchedRow<true>(out, row, columns.data(), area.w, factors);
    } else {
      StretchedRow<false>(out, row, columns.data(), area.w, factors);
    }
  }
}

void BlendTurned(PixelTarget target, PixelRect clip, PixelSource source, PixelRect part, float centerX,
                 float centerY, float width, float height, float degrees, bool flipX, bool flipY, Modulation tint) {
  if (target.pixels == nullptr || source.pixels == nullptr || tint.a == 0) return;
  part = part.Intersected({0, 0, source.width, source.height});
  if (part.Empty() || !(width > 0.0f) || !(height > 0.0f) || !std::isfinite(width) || !std::isfinite(height) ||
      !std::isfinite(centerX) || !std::isfinite(centerY) || !std::isfinite(degrees)) {
    return;
  }
  const double radians = static_cast<double>(degrees) * (3.14159265358979323846 / 180.0);
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  const double cx = centerX;
  const double cy = centerY;
  const double halfW = 0.5 * width;
  const double halfH = 0.5 * height;
  const double reachX = std::fabs(c) * halfW + std::fabs(s) * halfH;
  const double reachY = std::fabs(s) * halfW + std::fabs(c) * halfH;
  const auto bound = [](double v, int limit) { return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(limit))); };
  const int left = bound(std::floor(cx - reachX) - 1.0, target.width);
  const int top = bound(std::floor(cy - reachY) - 1.0, target.height);
  const int right = bound(std::ceil(cx + reachX) + 1.0, target.width);
  const int bottom = bound(std::ceil(cy + reachY) + 1.0, target.height);
  const PixelRect area = PixelRect{left, top, right - left, bottom - top}.Intersected(clip);
  if (area.Empty()) return;

  // A target pixel's centre, taken back about the centre, unmirrored and scaled into the part.
  const double mu = (flipX ? -1.0 : 1.0) * part.w / static_cast<double>(width);
  const double mv = (flipY ? -1.0 : 1.0) * part.h / static_cast<double>(height);
  const double ox = 0.5 - cx;
  const double oy = 0.5 - cy;
  const Axis u = FixedAxis((ox * c + oy * s) * mu + halfW * std::fabs(mu) - 0.5, c * mu, s * mu);
  const Axis v = FixedAxis((oy * c - ox * s) * mv + halfH * std::fabs(mv) - 0.5, -s * mv, c * mv);

  const bool modulated = !tint.None();
  const Factors factors = PremultipliedFactors(tint);
  const std::uint8_t* origin = PixelAt(source, part.x, part.y);
  for (int y = area.y; y < area.y + area.h; ++y) {
    const std::int64_t uRow = u.At(0, y);
    const std::int64_t vRow = v.At(0, y);
    // Samples from −1 to size − 1 (in whole pixels) touch the part; from 0 to size − 2 all four of
    // their pixels lie inside it.
    std::int64_t first = area.x;
    std::int64_t last = area.x + area.w - 1;
    Narrow(uRow, u.dx, -kOne, part.w * kOne - 1, first, last);
    Narrow(vRow, v.dx, -kOne, part.h * kOne - 1, first, last);
    if (first > last) continue;
    std::int64_t inFirst = first;
    std::int64_t inLast = last;
    Narrow(uRow, u.dx, 0, (part.w - 1) * kOne - 1, inFirst, inLast);
    Narrow(vRow, v.dx, 0, (part.h - 1) * kOne - 1, inFirst, inLast);
    if (inFirst > inLast) {
      inFirst = last + 1;
      inLast = last;
    }
    const auto edge = [&](std::int64_t from, std::int64_t to) {
      if (from > to) return;
      BlendSamples(PixelAt(target, static_cast<int>(from), y), static_cast<int>(to - from + 1), modulated, factors,
                   EdgeGather{origin, source.pitch, part.w, part.h, uRow + from * u.dx, vRow + from * v.dx, u.dx, v.dx});
    };
    edge(first, inFirst - 1);
    if (inFirst <= inLast) {
      BlendSamples(PixelAt(target, static_cast<int>(inFirst), y), static_cast<int>(inLast - inFirst + 1), modulated,
                   factors, TurnedGather{origin, source.pitch, uRow + inFirst * u.dx, vRow + inFirst * v.dx, u.dx, v.dx});
    }
    edge(inLast + 1, last);
  }
}

namespace {

// A solid colour over one pixel, or four: two channels a lane, 16-bit products.
struct ColourOver {
  std::uint32_t keep;        // 255 − a in both halves
  std::uint32_t redBlue;     // r·a and b·a
  std::uint32_t alphaGreen;  // 255·a and g·a
  explicit ColourOver(Modulation colour)
      : keep((255u - colour.a) * 0x00010001u),
        redBlue((std::uint32_t{colour.r} * colour.a) << 16 | (std::uint32_t{colour.b} * colour.a)),
        alphaGreen((255u * colour.a) << 16 | (std::uint32_t{colour.g} * colour.a)) {}
  template <class V>
  [[gnu::always_inline]] V operator()(V d) const {
    const V k = Splat<V>(keep);
    return Div255Lanes(Mul((d >> 8) & kLanes, k) + alphaGreen) << 8 | Div255Lanes(Mul(d & kLanes, k) + redBlue);
  }
};

}  // namespace

void BlendColour(PixelTarget target, PixelRect rect, Modulation colour) {
  rect = rect.Intersected({0, 0, target.width, target.height});
  if (target.pixels == nullptr || rect.Empty() || colour.a == 0) return;
  const ColourOver blend(colour);
  for (int y = rect.y; y < rect.y + rect.h; ++y) {
    std::uint8_t* p = PixelAt(target, rect.x, y);
    int i = 0;
    for (; i + 4 <= rect.w; i += 4, p += sizeof(Pixels4)) Store4(p, blend(Load4(p)));
    for (; i < rect.w; ++i, p += 4) Store1(p, blend(Load1(p)));
  }
}

void BlendColourFrom(PixelTarget target, PixelSource from, Modulation colour) {
  if (target.pixels == nullptr || from.pixels == nullptr) return;
  const int w = std::min(target.width, from.width);
  const int h = std::min(target.height, from.height);
  const ColourOver blend(colour);
  for (int y = 0; y < h; ++y) {
    std::uint8_t* p = PixelAt(target, 0, y);
    const std::uint8_t* q = PixelAt(from, 0, y);
    int i = 0;
    for (; i + 4 <= w; i += 4, p += sizeof(Pixels4), q += sizeof(Pixels4)) Store4(p, blend(Load4(q)));
    for (; i < w; ++i, p += 4, q += 4) Store1(p, blend(Load1(q)));
  }
}

}  // namespace Engine
