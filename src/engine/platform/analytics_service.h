#pragma once

#include <map>
#include <optional>
#include <string>

namespace Engine {

// Usage events with a name and string parameters; the desktop build appends them as JSON lines to
// a file in the data folder. A failed write is logged once and never stops the game.
class IAnalyticsService {
 public:
  using Parameters = std::map<std::string, std::string>;
  virtual ~IAnalyticsService() = default;
  // `addCountry` adds the player's country (from the system's locale); `value` is an optional sum.
  virtual void LogEvent(const std::string& name, const Parameters& parameters, bool addCountry,
                        std::optional<double> value) = 0;
};

}  // namespace Engine
