/*
 * Sorts its own copy of the frame times and formats the median, 95th percentile and worst as one
 * line.
 */
#include "app/frame_times.h"

#include <algorithm>
#include <cstdio>

namespace Tundrel {

std::string FrameTimesLine(std::vector<double> times, int width, int height, std::string_view label) {
  const std::string of = label.empty() ? std::string() : " of " + std::string(label);
  // Must come before the sorting and picking: with no times, size() - 1 would wrap around.
  if (times.empty()) return "No frame was drawn" + (label.empty() ? std::string() : " in " + std::string(label)) + "\n";
  std::sort(times.begin(), times.end());
  // Takes the lower rank without interpolating: of 10 times, 0.5 * 9 = 4.5 picks index 4 and 0.95
  // * 9 = 8.55 picks index 8.
  const auto at = [&times](double share) { return times[static_cast<std::size_t>(share * static_cast<double>(times.size() - 1))]; };
  char figures[160];
  std::snprintf(figures, sizeof figures, " at %dx%d over %zu drawn frames: median %.2f ms, 95th %.2f ms, worst %.2f ms\n", width,
                height, times.size(), at(0.5), at(0.95), times.back());
  return "Frame CPU" + of + figures;
}

}  // namespace Tundrel
