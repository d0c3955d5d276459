/*
 * Checks and unpacks single values from JSON configuration objects. `Whole` and `Word` both fetch
 * through `Field`, then test the type and the value, and throw a `std::runtime_error` that quotes
 * the offending value.
 */
#include "menus/menu_config_fields.h"

#include <stdexcept>


namespace Tundrel::MenuConfigFields {

// The returned reference points into `object`, so `object` must outlive it.
const nlohmann::json& Field(const nlohmann::json& object, const std::string& field, const std::string& where) {
  if (!object.is_object()) throw std::runtime_error(where + " must be a JSON object");
  const auto found = object.find(field);
  if (found == object.end()) throw std::runtime_error(where + ": field \"" + field + "\" is missing");
  return *found;
}

std::int64_t Whole(const nlohmann::json& object, const std::string& field, const std::string& where,
                   std::int64_t min, std::int64_t max) {
  const nlohmann::json& value = Field(object, field, where);
  // The type test comes first so that a text or null gets this message and not the library's own
  // exception from `get`. Both bounds are allowed, and 5.0 is refused because it is stored as a
  // float.
  if (!value.is_number_integer() || value.get<std::int64_t>() < min || value.get<std::int64_t>() > max) {
    throw std::runtime_error(where + ": field \"" + field + "\" must be a whole number from " + std::to_string(min) +
                             " to " + std::to_string(max) + ", not " + value.dump());
  }
  return value.get<std::int64_t>();
}

std::string Word(const nlohmann::json& object, const std::string& field, const std::string& where) {
  const nlohmann::json& value = Field(object, field, where);
  if (!value.is_string() || value.get<std::string>().empty()) {
    throw std::runtime_error(where + ": field \"" + field + "\" must be a text that is not empty, not " + value.dump());
  }
  return value.get<std::string>();
}

}  // namespace Tundrel::MenuConfigFields
