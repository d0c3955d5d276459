#pragma once

#include <array>
#include <string>

namespace Tundrel::ArtTools {

// A colour in linear-light sRGB, each channel 0..1.
struct LinearRgb {
  double r = 0.0;
  double g = 0.0;
  double b = 0.0;
};

// CIE L*a*b* under D65.
struct Lab {
  double l = 0.0;
  double a = 0.0;
  double b = 0.0;
};

// How a colour is seen: normal vision, the three complete dichromacies (Machado, Oliveira and
// Fernandes 2009, severity 1.0, applied in linear RGB) and greyscale (relative luminance only).
enum class Vision { Normal, Deuteranopia, Protanopia, Tritanopia, Greyscale };
inline constexpr std::array<Vision, 5> kAllVisions = {Vision::Normal, Vision::Deuteranopia, Vision::Protanopia,
                                                      Vision::Tritanopia, Vision::Greyscale};

std::string VisionName(Vision vision);

double SrgbToLinear(double encoded);
double LinearToSrgb(double linear);

// The colour as someone with this vision sees it, clamped to the displayable range.
LinearRgb Simulate(Vision vision, const LinearRgb& colour);

Lab ToLab(const LinearRgb& colour);

// The CIEDE2000 colour difference (Sharma, Wu and Dalal 2005 formulation; kL = kC = kH = 1).
double DeltaE2000(const Lab& first, const Lab& second);

}  // namespace Tundrel::ArtTools
