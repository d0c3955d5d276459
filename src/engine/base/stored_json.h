#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Engine {

// JSON text read back from a stored file: the value, or why it cannot be used. Keys given twice
// in one object are listed (the last one counts); whether that makes the text unusable is the
// reader's call.
struct StoredJson {
  nlohmann::json value;
  std::string problem;
  std::vector<std::string> repeatedKeys;

  bool Ok() const { return problem.empty(); }
};

// Our stored files nest five levels at most; far deeper text is damage, and would cost the stack
// of everything that walks it.
inline constexpr int kMaxStoredJsonDepth = 32;
// How much of a bad value a warning quotes.
inline constexpr std::size_t kMaxQuotedLength = 80;

// Parses stored text. Never throws: every failure of the JSON library (a syntax error, a number
// too large for any kind, text that is not UTF-8) and nesting deeper than kMaxStoredJsonDepth
// come back as the problem.
StoredJson ParseStoredJson(std::string_view text);

// A whole number that fits the kind exactly; none for anything else (a fraction, text, or a
// number outside the range, which is never wrapped).
std::optional<int> JsonToInt(const nlohmann::json& value);
std::optional<std::int64_t> JsonToInt64(const nlohmann::json& value);

// The value as compact JSON for a warning, cut to kMaxQuotedLength characters.
std::string QuoteJson(const nlohmann::json& value);

}  // namespace Engine
