#include "engine/render/text_direction.h"

#include <algorithm>
#include <vector>

namespace Engine {

namespace {

bool Strong(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The length of a separator that may sit inside a run at `at` (0 when none).
std::size_t SeparatorAt(std::string_view text, std::size_t at) {
  if (text.substr(at, 2) == "\xc2\xa0") return 2;
  const char c = text[at];
  return c == ',' || c == '.' || c == ':' || c == '/' ? 1 : 0;
}

}  // namespace

std::string LeftToRightRunsReversed(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    // A sign or currency belongs to the number it leads ("+30", "-20", "$0.99").
    const bool sign = (text[i] == '+' || text[i] == '-' || text[i] == '$') && i + 1 < text.size() && text[i + 1] >= '0' &&
                      text[i + 1] <= '9';
    if (!Strong(text[i]) && !sign) {
      out.push_back(text[i++]);
      continue;
    }
    // A run, as a list of pieces (a character, or a two-byte separator) to reverse whole.
    std::vector<std::string_view> pieces;
    if (sign) pieces.push_back(text.substr(i++, 1));
    while (i < text.size()) {
      if (Strong(text[i])) {
        pieces.push_back(text.substr(i++, 1));
        continue;
      }
      const std::size_t separator = SeparatorAt(text, i);
      if (separator > 0 && i + separator < text.size() && Strong(text[i + separator])) {
        pieces.push_back(text.substr(i, separator));
        i += separator;
        continue;
      }
      break;
    }
    // So does a percent sign it ends with ("20%").
    if (i < text.size() && text[i] == '%' && text[i - 1] >= '0' && text[i - 1] <= '9') pieces.push_back(text.substr(i++, 1));
    std::reverse(pieces.begin(), pieces.end());
    for (std::string_view piece : pieces) out.append(piece);
  }
  return out;
}

bool HasRightToLeftLetters(std::string_view text) {
  // Their two-byte UTF-8 sequences lead with 0xD6 to 0xDF.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead >= 0xD6 && lead <= 0xDF && (lead > 0xD6 || static_cast<unsigned char>(text[i + 1]) >= 0x90)) return true;
  }
  return false;
}

}  // namespace Engine
