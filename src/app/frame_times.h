#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Tundrel {

// The line a run with --frame-times prints for CPU times of drawn frames (milliseconds): median,
// 95th percentile and worst, at the given screen size, named `label` when it has one (a script's
// frame_times mark). No times give a line saying no frame was drawn.
std::string FrameTimesLine(std::vector<double> times, int width, int height, std::string_view label = {});

}  // namespace Tundrel
