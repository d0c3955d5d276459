#pragma once

#include <filesystem>
#include <string>

#include "engine/platform/analytics_service.h"

namespace Engine {

// Analytics of the desktop build: every event is appended as one JSON line to a file in the data
// folder, {"event": name, "parameters": {...}, "country": "US", "value": 1.5}, with the country
// only when asked for and known, and the value only when given. A failed write is logged once and
// the event is dropped; the game never stops for it.
class FileAnalyticsService final : public IAnalyticsService {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  // `country` is a two-letter region code, or empty when unknown.
  FileAnalyticsService(std::filesystem::path file, std::string country);

  void LogEvent(const std::string& name, const Parameters& parameters, bool addCountry,
                std::optional<double> value) override;

  const std::filesystem::path& File() const { return _file; }

  // The region of a locale name such as "en_US.UTF-8" or "pt-BR" ("US", "BR"); empty for "C",
  // "POSIX" and names without one.
  static std::string CountryOfLocale(const std::string& locale);
  // The player's country: from LC_ALL or else LANG, or when that names none from the system's
  // preferred locales; empty when
  // none names one.
  static std::string SystemCountry();

 private:
  std::filesystem::path _file;
  std::string _country;
  bool _failureLogged = false;
};

}  // namespace Engine
