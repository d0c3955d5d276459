#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform/analytics_service.h"

namespace Engine {

// Analytics of the desktop build: every event is appended as one JSON line to a file in the data
// folder, {"event": name, "parameters": {...}, "country": "US", "value": 1.5}, with the country
// only when asked for and known, and the value only when given. The file is opened only when it
// is a regular file, never through a symbolic link and never waiting (a FIFO is refused at once).
// When it would grow beyond its cap it becomes "<file>.1" (replacing the one before) and a new file
// starts, so the events take at most two caps of disk; on a nearly full disk nothing is written, so
// the saves keep the space. A failed write is logged once and the event is dropped; the game never
// stops for it.
class FileAnalyticsService final : public IAnalyticsService {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr std::uint64_t kMaxFileBytes = 1024 * 1024;

  // `country` is a two-letter region code, or empty when unknown.
  FileAnalyticsService(std::filesystem::path file, std::string country, std::uint64_t maxFileBytes = kMaxFileBytes);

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
  // Appends the line, rotating the file first when it would pass the cap; the reason when it could not.
  std::optional<std::string> Append(const std::string& line);
  // Moves the full file to "<file>.1" (or drops one far beyond the cap); the reason when it cannot.
  std::optional<std::string> Rotate(std::uint64_t size);

  std::filesystem::path _file;
  std::string _country;
  std::uint64_t _maxFileBytes;
  bool _failureLogged = false;
};

}  // namespace Engine
