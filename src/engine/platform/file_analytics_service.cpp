/*
 * Writes analytics events as JSON lines to a size-capped file and works out the player's
 * two-letter country code. LogEvent builds the line and hands it to Append, which opens the file,
 * checks the disk space, makes room through Rotate and writes. Append and Rotate return a text
 * when something fails and nullopt on success, and LogEvent logs the first such text. The country
 * is found by static functions that share no state with the writing.
 */
#include "engine/platform/file_analytics_service.h"

#include <SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/base/regular_files.h"

namespace Engine {

FileAnalyticsService::FileAnalyticsService(std::filesystem::path file, std::string country, std::uint64_t maxFileBytes)
    : _file(std::move(file)), _country(std::move(country)), _maxFileBytes(maxFileBytes) {}

void FileAnalyticsService::LogEvent(const std::string& name, const Parameters& parameters, bool addCountry,
                                    std::optional<double> value) {
  nlohmann::ordered_json line;
  line["event"] = name;
  // Set up as an object first, so that an event without parameters still writes {} here.
  line["parameters"] = nlohmann::ordered_json::object();
  for (const auto& [key, text] : parameters) line["parameters"][key] = text;
  if (addCountry && !_country.empty()) line["country"] = _country;
  if (value) line["value"] = *value;
  // Invalid UTF-8 in a parameter is replaced rather than stopping the game.
  const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  if (const auto problem = Append(text); problem && !_failureLogged) {
    _failureLogged = true;
    Log::Warning("Analytics events cannot be written to " + _file.string() + " (" + *problem + "); they are dropped");
  }
}

std::optional<std::string> FileAnalyticsService::Append(const std::string& line) {
  const std::filesystem::path folder = _file.parent_path().empty() ? std::filesystem::path(".") : _file.parent_path();
  OpenedFile file = OpenRegular(_file, O_WRONLY | O_APPEND | O_CREAT);
  if (!file.handle.Valid()) return file.problem;
  if (LowOnSpace(folder, line.size())) return "the disk is nearly full and the saves come first";
  // With a cap of 1000, a file of 950 bytes and a line of 60 make 1010, so the file is rotated
  // first. An empty file takes a line of any length, since rotating it would gain nothing.
  if (file.size + line.size() > _maxFileBytes && file.size > 0) {
    // Given up before the move: a descriptor follows its file through a rename, so writing to it
    // would add the line to the ".1" file.
    file.handle = FileHandle();
    if (auto problem = Rotate(file.size)) return problem;
    file = OpenRegular(_file, O_WRONLY | O_APPEND | O_CREAT);
  }
  if (!file.handle.Valid()) return file.problem;
  if (!WriteAll(file.handle.Fd(), line.data(), line.size())) return std::string("writing failed: ") + std::strerror(errno);
  return std::nullopt;
}

std::optional<std::string> FileAnalyticsService::Rotate(std::uint64_t size) {
  std::filesystem::path older = _file;
  older += ".1";
  // A file far beyond the cap was not written by this rotation; keeping it would keep its size.
  if (size > 2 * _maxFileBytes) {
    if (::unlink(_file.c_str()) != 0 && errno != ENOENT) {
      return std::string("it is over its size cap and cannot be removed: ") + std::strerror(errno);
    }
    Log::Line("Removed " + _file.string() + ", " + std::to_string(size) + " bytes, far beyond its cap of " +
              std::to_string(_maxFileBytes));
    return std::nullopt;
  }
  if (::rename(_file.c_str(), older.c_str()) != 0) {
    return "it is full and cannot be moved to " + older.string() + ": " + std::strerror(errno);
  }
  return std::nullopt;
}

std::string FileAnalyticsService::CountryOfLocale(const std::string& locale) {
  // language[_REGION][.codeset][@modifier], or language-REGION.
  const std::size_t end = locale.find_first_of(".@");
  // "en_US.UTF-8" is cut at index 5 to "en_US", which leaves "US" after the separator. Without a
  // dot or @ the whole name is kept.
  const std::string base = locale.substr(0, end);
  const std::size_t separator = base.find_first_of("_-");
  if (separator == std::string::npos) return {};
  const std::string region = base.substr(separator + 1);
  // "zh_Hant_TW" leaves "Hant_TW" here, which is not two letters, so it gives no country.
  if (region.size() != 2 || !std::isalpha(static_cast<unsigned char>(region[0])) ||
      !std::isalpha(static_cast<unsigned char>(region[1]))) {
    return {};
  }
  std::string upper;
  for (char c : region) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

std::string FileAnalyticsService::SystemCountry() {
  for (const char* variable : {"LC_ALL", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    // The first set variable wins, as it does for the C library; "C" names no country.
    const std::string country = CountryOfLocale(value);
    if (!country.empty()) return country;
    // LC_ALL=C ends the search even when LANG is de_DE, and the system's list decides instead.
    break;
  }
  std::string country;
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    for (const SDL_Locale* locale = locales; locale->language != nullptr; ++locale) {
      if (locale->country != nullptr && *locale->country != '\0') {
        // The made-up language lets a bare country pass the same check: "de" becomes "xx_de" and
        // then "DE". The first locale with a country ends the loop, even when its code is refused.
        country = CountryOfLocale(std::string("xx_") + locale->country);
        break;
      }
    }
    SDL_free(locales);
  }
  return country;
}

}  // namespace Engine
