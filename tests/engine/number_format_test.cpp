/*
 * Checks the text FormatN0 makes of whole numbers, first with its default comma grouping, then
 * with a given separator and a minimum digit count for grouping.
 */
#include <gtest/gtest.h>

#include <limits>
#include <tuple>

#include "engine/ui/number_format.h"

namespace Engine {
namespace {

TEST(NumberFormat, GroupsDigitsInThreesWithCommas) {
  // The lowest 64-bit value has no positive counterpart, so simply negating it would overflow.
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

TEST(NumberFormat, GroupsWithTheLanguagesSeparator) {
  // With a minimum of 5, 1234 stays whole while 12345 is split.
  const std::tuple<std::int64_t, const char*, int, const char*> cases[] = {
      {1234567, ".", 4, "1.234.567"},
      {-1234567, "\u00a0", 4, "-1\u00a0234\u00a0567"},
      {1234, ".", 5, "1234"},
      {12345, ".", 5, "12.345"},
      {999, ".", 1, "999"},
  };
  for (const auto& [value, separator, minimum, text] : cases) {
    EXPECT_EQ(FormatN0(value, separator, minimum), text) << value;
  }
}

}  // namespace
}  // namespace Engine
