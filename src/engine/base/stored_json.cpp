/*
 * Parsing runs with a callback that watches nesting and keys while the library builds the value,
 * and a failure ends as a null value with a problem text. The number helpers narrow in two steps:
 * JsonToInt lets JsonToInt64 reject what is not a whole number, then checks the smaller range.
 */
#include "engine/base/stored_json.h"

#include <limits>
#include <set>

namespace Engine {

namespace {

using Json = nlohmann::json;

// Thrown from the callback to abandon the parse at once; its own type keeps it apart from the
// library's exceptions.
struct TooDeep {};

}  // namespace

StoredJson ParseStoredJson(std::string_view text) {
  StoredJson result;
  // The keys seen so far in each object still open.
  std::vector<std::set<std::string>> openObjects;
  const Json::parser_callback_t watch = [&](int depth, Json::parse_event_t event, Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start:
      case Json::parse_event_t::array_start:
        // The outermost container starts at depth 0, so 32 levels pass and the 33rd, at depth 32,
        // throws.
        if (depth >= kMaxStoredJsonDepth) throw TooDeep{};
        if (event == Json::parse_event_t::object_start) openObjects.emplace_back();
        break;
      case Json::parse_event_t::key:
        // Only the innermost open object is checked, so a parent may use the same key. A key given
        // three times is listed twice.
        if (!openObjects.empty() && !openObjects.back().insert(parsed.get<std::string>()).second) {
          result.repeatedKeys.push_back(parsed.get<std::string>());
        }
        break;
      case Json::parse_event_t::object_end:
        if (!openObjects.empty()) openObjects.pop_back();
        break;
      default:
        break;
    }
    return true;
  };
  try {
    result.value = Json::parse(text.begin(), text.end(), watch);
  } catch (const TooDeep&) {
    result.value = nullptr;
    result.problem = "it nests deeper than " + std::to_string(kMaxStoredJsonDepth) + " levels";
  } catch (const Json::exception& error) {
    result.value = nullptr;
    // The library quotes the token it stopped at, which may be as long as the file.
    std::string what = error.what();
    if (what.size() > 2 * kMaxQuotedLength) what = what.substr(0, 2 * kMaxQuotedLength) + "...";
    result.problem = "it is not JSON that can be read: " + what;
  }
  return result;
}

std::optional<std::int64_t> JsonToInt64(const Json& value) {
  // Tested first because is_number_integer is true for unsigned values as well, and reading
  // 9223372036854775808 as signed would wrap it.
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(number);
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  return std::nullopt;
}

std::optional<int> JsonToInt(const Json& value) {
  const std::optional<std::int64_t> number = JsonToInt64(value);
  if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(*number);
}

std::string QuoteJson(const Json& value) {
  // Invalid UTF-8 is replaced; the default handler would throw while a warning is being built.
  std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (text.size() > kMaxQuotedLength) {
    text.resize(kMaxQuotedLength);
    text += "...";
  }
  return text;
}

}  // namespace Engine
