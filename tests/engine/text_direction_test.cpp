/*
 * Runs tables of UTF-8 texts through two functions: one reverses the left-to-right runs of a text
 * ahead of right-to-left shaping, the other tells whether a text has right-to-left letters.
 */
#include "engine/render/text_direction.h"

#include <gtest/gtest.h>

#include <utility>

namespace Engine {
namespace {

TEST(TextDirection, LeftToRightRunsAreReversedForRightToLeftShaping) {
  // A comma between digits belongs to its run, so 1,250 becomes 052,1, while the one before a
  // space in "a, b" leaves both letters in place.
  const std::pair<const char*, const char*> cases[] = {
      {"المرحلة 12", "المرحلة 21"},
      {"الهدف 1,250 نقطة", "الهدف 052,1 نقطة"},
      {"+30", "03+"},
      {"$0.99 - 20%", "99.0$ - %02"},
      {"a+b", "a+b"},
      {"خصم 20٪", "خصم 02٪"},
      {"العب Tundrel!", "العب lerdnuT!"},
      {"1\u00a0234", "432\u00a01"},
      {"a, b", "a, b"},
      {"بقيت قطة", "بقيت قطة"},
      {"", ""},
  };
  for (const auto& [text, shaped] : cases) EXPECT_EQ(LeftToRightRunsReversed(text), shaped) << text;
}

TEST(TextDirection, TellsRightToLeftLettersFromNumbersAndLatin) {
  const std::pair<const char*, bool> cases[] = {
      {"بدل 100", true}, {"שלום", true}, {"1,234", false}, {"Привет", false}, {"日本語", false}, {"Ünü", false}, {"", false}};
  for (const auto& [text, rtl] : cases) EXPECT_EQ(HasRightToLeftLetters(text), rtl) << text;
}

}  // namespace
}  // namespace Engine
