#include "engine/render/text_fit.h"

#include <gtest/gtest.h>

#include <tuple>
#include <utility>

namespace Engine {
namespace {

TEST(TextFit, ALineTooWideShrinksToItsBoxDownToTheFloor) {
  const std::tuple<int, int, int, int> cases[] = {
      // width, size, box, fitted size
      {100, 40, 120, 40},  // fits
      {200, 40, 100, 24},  // half as wide would be 20: the floor is 60 %
      {150, 40, 120, 32},
      {150, 40, 0, 40},    // no box
  };
  for (const auto& [width, size, box, fitted] : cases) EXPECT_EQ(FittedPixelSize(width, size, box), fitted) << width;
}

// The wrapped texts' shrinking stops at the same floor as a single line's.
TEST(TextFit, TheFloorRoundsUpAndNeverReachesNothing) {
  const std::pair<int, int> cases[] = {{40, 24}, {41, 25}, {10, 6}, {2, 2}, {1, 1}, {0, 1}};
  for (const auto& [size, floor] : cases) EXPECT_EQ(TextFitFloor(size), floor) << size;
  EXPECT_EQ(FittedPixelSize(1000, 41, 10), 25) << "a line far too wide stops at the floor";
}

}  // namespace
}  // namespace Engine
