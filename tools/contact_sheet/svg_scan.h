#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Tundrel::ArtTools {

// One construct in an SVG file that the game's loader would skip or draw wrongly, without saying
// so: the line it is on and what is wrong with it.
struct SvgFinding {
  int line = 0;
  std::string what;
};

struct ViewBox {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

// The viewBox of the root <svg> element, or none when it has none or it is not four numbers.
std::optional<ViewBox> ReadViewBox(const std::string& svg);

// Scans SVG text for what the loader does not draw: elements other than shapes, groups and
// gradients, filter/mask/clip attributes, colours other than #hex, none, white and black, and
// gradient references that name no gradient of the file or one defined only later, and gradient
// coordinates on the shape given as plain numbers (the loader needs percentages there).
std::vector<SvgFinding> ScanSvg(const std::string& svg);

}  // namespace Tundrel::ArtTools
