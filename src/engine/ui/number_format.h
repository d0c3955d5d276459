#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

// The "N0" number format: digit groups of three, no decimals, in the current language's way
// ("1,234,567" in English, "1.234.567" in German, "1 234 567" in French, where the space does not
// break). Whole numbers only; the most negative 64-bit value is handled too.
std::string FormatN0(std::int64_t value);
// The same with a given separator; numbers of fewer than `minimumGroupingDigits` digits stay whole.
std::string FormatN0(std::int64_t value, std::string_view separator, int minimumGroupingDigits = 4);

}  // namespace Engine
