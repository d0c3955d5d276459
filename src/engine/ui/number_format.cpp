/*
 * Builds the digits of a whole number backwards, lowest first, so groups of three count from the
 * right, then reverses the whole string once.
 */
#include "engine/ui/number_format.h"

#include <algorithm>

#include "engine/base/translation.h"

namespace Engine {

std::string FormatN0(std::int64_t value, std::string_view separator, int minimumGroupingDigits) {
  // Work on the magnitude as unsigned so the most negative value does not overflow.
  std::uint64_t magnitude = value < 0 ? static_cast<std::uint64_t>(-(value + 1)) + 1 : static_cast<std::uint64_t>(value);
  std::string digits;
  // Runs at least once, so zero gives "0" and not an empty string.
  do {
    digits.push_back(static_cast<char>('0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude > 0);
  const bool grouped = static_cast<int>(digits.size()) >= minimumGroupingDigits;
  // Reversed beforehand because the final reverse flips it back; otherwise a separator of several
  // bytes would come out with its bytes swapped.
  std::string reversedSeparator(separator);
  std::reverse(reversedSeparator.begin(), reversedSeparator.end());
  std::string reversed;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (grouped && i > 0 && i % 3 == 0) reversed += reversedSeparator;
    reversed.push_back(digits[i]);
  }
  if (value < 0) reversed.push_back('-');
  std::reverse(reversed.begin(), reversed.end());
  return reversed;
}

std::string FormatN0(std::int64_t value) {
  const Language& language = Translation::Current();
  return FormatN0(value, language.groupSeparator, language.minimumGroupingDigits);
}

}  // namespace Engine
