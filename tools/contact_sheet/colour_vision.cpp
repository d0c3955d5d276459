/*
 * Predicts how colours look under different kinds of vision and measures how far apart two colours
 * appear. The usual path is SrgbToLinear, then Simulate, then ToLab on each colour, and finally
 * DeltaE2000 on the two results. Simulation and Lab conversion work on linear light, so encoded
 * sRGB values must be decoded first. The functions are pure and keep no state between calls.
 */
#include "colour_vision.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tundrel::ArtTools {

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Machado et al. 2009, table of simulation matrices at severity 1.0.
constexpr Matrix kProtanopia = {{{0.152286, 1.052583, -0.204868},
                                 {0.114503, 0.786281, 0.099216},
                                 {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeuteranopia = {{{0.367322, 0.860646, -0.227968},
                                   {0.280085, 0.672501, 0.047413},
                                   {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritanopia = {{{1.255528, -0.076749, -0.178779},
                                 {-0.078411, 0.930809, 0.147602},
                                 {0.004733, 0.691367, 0.303900}}};

// Each matrix row sums to about 1, so greys pass through almost unchanged. Saturated colours can
// leave the range: pure green under kProtanopia gives red 1.052583, which is clamped to 1.
LinearRgb Apply(const Matrix& m, const LinearRgb& c) {
  const auto clamp = [](double v) { return std::clamp(v, 0.0, 1.0); };
  return {clamp(m[0][0] * c.r + m[0][1] * c.g + m[0][2] * c.b),
          clamp(m[1][0] * c.r + m[1][1] * c.g + m[1][2] * c.b),
          clamp(m[2][0] * c.r + m[2][1] * c.g + m[2][2] * c.b)};
}

double Luminance(const LinearRgb& c) { return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; }

double Degrees(double radians) { return radians * 180.0 / std::numbers::pi; }
double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

}  // namespace

std::string VisionName(Vision vision) {
  switch (vision) {
    case Vision::Normal: return "normal";
    case Vision::Deuteranopia: return "deuteranopia";
    case Vision::Protanopia: return "protanopia";
    case Vision::Tritanopia: return "tritanopia";
    case Vision::Greyscale: return "greyscale";
  }
  return "?";
}

double SrgbToLinear(double encoded) {
  // Near black the sRGB curve is a straight line, and the power curve takes over above the
  // threshold. LinearToSrgb is the inverse for values from 0 to 1.
  return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

double LinearToSrgb(double linear) {
  linear = std::clamp(linear, 0.0, 1.0);
  return linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}

LinearRgb Simulate(Vision vision, const LinearRgb& colour) {
  switch (vision) {
    case Vision::Normal: return colour;
    case Vision::Deuteranopia: return Apply(kDeuteranopia, colour);
    case Vision::Protanopia: return Apply(kProtanopia, colour);
    case Vision::Tritanopia: return Apply(kTritanopia, colour);
    case Vision::Greyscale: {
      // Equal channels make a neutral grey that keeps the luminance and drops hue and saturation.
      const double y = std::clamp(Luminance(colour), 0.0, 1.0);
      return {y, y, y};
    }
  }
  return colour;
}

Lab ToLab(const LinearRgb& c) {
  // sRGB primaries to XYZ, normalised to the D65 white.
  const double x = (0.4124564 * c.r + 0.3575761 * c.g + 0.1804375 * c.b) / 0.95047;
  const double y = 0.2126729 * c.r + 0.7151522 * c.g + 0.0721750 * c.b;
  const double z = (0.0193339 * c.r + 0.1191920 * c.g + 0.9503041 * c.b) / 1.08883;
  const auto f = [](double t) {
    constexpr double kEpsilon = 216.0 / 24389.0;
    constexpr double kKappa = 24389.0 / 27.0;
    // The cube root is infinitely steep at zero, so small values use a straight line instead. At t
    // = 0 it gives 16 / 116, which makes L exactly 0 for black.
    return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16.0) / 116.0;
  };
  return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

double DeltaE2000(const Lab& p, const Lab& q) {
  const double c1 = std::hypot(p.a, p.b);
  const double c2 = std::hypot(q.a, q.b);
  const double cMean7 = std::pow((c1 + c2) / 2.0, 7.0);
  // Stretches the a axis for dull colours: g is 0.5 when both are grey and falls towards 0 as
  // chroma grows.
  const double g = 0.5 * (1.0 - std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7.0))));
  const double a1 = (1.0 + g) * p.a;
  const double a2 = (1.0 + g) * q.a;
  const double c1p = std::hypot(a1, p.b);
  const double c2p = std::hypot(a2, q.b);
  // Returns degrees from 0 up to 360. A pure grey has no hue and gets 0, which the mean hue below
  // relies on.
  const auto hue = [](double b, double a) {
    if (a == 0.0 && b == 0.0) return 0.0;
    const double h = Degrees(std::atan2(b, a));
    return h < 0.0 ? h + 360.0 : h;
  };
  const double h1 = hue(p.b, a1);
  const double h2 = hue(q.b, a2);

  const double dL = q.l - p.l;
  const double dC = c2p - c1p;
  double dh = 0.0;
  // Takes the short way round the hue circle: from 350 to 10 the raw difference is -340, which
  // becomes 20. If either colour is grey, the hue difference stays 0.
  if (c1p * c2p != 0.0) {
    dh = h2 - h1;
    if (dh > 180.0) dh -= 360.0;
    if (dh < -180.0) dh += 360.0;
  }
  const double dH = 2.0 * std::sqrt(c1p * c2p) * std::sin(Radians(dh / 2.0));

  const double lMean = (p.l + q.l) / 2.0;
  const double cMean = (c1p + c2p) / 2.0;
  // If one colour is grey its hue is 0, so the plain sum is already the other's hue and must not
  // be halved.
  double hMean = h1 + h2;
  if (c1p * c2p != 0.0) {
    if (std::abs(h1 - h2) <= 180.0) {
      hMean /= 2.0;
    } else {
      // Hues more than 180 apart are averaged across the 0/360 seam: 350 and 10 give 0, not 180,
      // and 350 and 5 give 357.5.
      hMean = (h1 + h2 < 360.0) ? (h1 + h2 + 360.0) / 2.0 : (h1 + h2 - 360.0) / 2.0;
    }
  }
  const double t = 1.0 - 0.17 * std::cos(Radians(hMean - 30.0)) + 0.24 * std::cos(Radians(2.0 * hMean)) +
                   0.32 * std::cos(Radians(3.0 * hMean + 6.0)) - 0.20 * std::cos(Radians(4.0 * hMean - 63.0));
  // Peaks at 30 degrees for a mean hue of 275, in the blues, and fades quickly on both sides. It
  // feeds rt, so the coupling of chroma and hue differences matters mainly there.
  const double dTheta = 30.0 * std::exp(-std::pow((hMean - 275.0) / 25.0, 2.0));
  const double cMeanP7 = std::pow(cMean, 7.0);
  const double rc = 2.0 * std::sqrt(cMeanP7 / (cMeanP7 + std::pow(25.0, 7.0)));
  const double sl = 1.0 + 0.015 * std::pow(lMean - 50.0, 2.0) / std::sqrt(20.0 + std::pow(lMean - 50.0, 2.0));
  const double sc = 1.0 + 0.045 * cMean;
  const double sh = 1.0 + 0.015 * cMean * t;
  const double rt = -std::sin(Radians(2.0 * dTheta)) * rc;
  const double l = dL / sl;
  const double c = dC / sc;
  const double h = dH / sh;
  return std::sqrt(l * l + c * c + h * h + rt * c * h);
}

}  // namespace Tundrel::ArtTools
