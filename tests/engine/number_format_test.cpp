/*
 * Checks that FormatN0 puts commas between groups of three digits, with the sign kept apart.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/ui/number_format.h"

namespace Engine {
namespace {

TEST(NumberFormat, GroupsDigitsInThreesWithCommas) {
  // The lowest 64-bit value has no positive counterpart, so plain negation would overflow.
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {-999, "-999"},
      {-1234567, "-1,234,567"},
      {100000, "100,000"},
      {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(FormatN0(value), text) << value;
}

}  // namespace
}  // namespace Engine
