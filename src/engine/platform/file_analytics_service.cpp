/*
 * Appends analytics events to a file, one JSON object per line, and works out the player's
 * country. LogEvent opens and closes the file for each event, so between calls the object holds
 * only the path, the country and whether a failure was logged. SystemCountry is independent of any
 * object: it asks the environment, then SDL, and passes both answers through CountryOfLocale.
 */
#include "engine/platform/file_analytics_service.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/base/log.h"

namespace Engine {

FileAnalyticsService::FileAnalyticsService(std::filesystem::path file, std::string country)
    : _file(std::move(file)), _country(std::move(country)) {}

void FileAnalyticsService::LogEvent(const std::string& name, const Parameters& parameters, bool addCountry,
                                    std::optional<double> value) {
  // The ordered type writes keys in the order they are added, so "event" comes first in each line.
  nlohmann::ordered_json line;
  line["event"] = name;
  line["parameters"] = nlohmann::ordered_json::object();
  for (const auto& [key, text] : parameters) line["parameters"][key] = text;
  if (addCountry && !_country.empty()) line["country"] = _country;
  if (value) line["value"] = *value;
  // Invalid UTF-8 in a parameter is replaced rather than stopping the game.
  const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  // Binary mode keeps the line end a single "\n" on Windows too. Appending creates a missing file
  // but not a missing folder.
  std::ofstream out(_file, std::ios::app | std::ios::binary);
  out << text;
  // Pushes the text out now, so that a full disk shows in the stream's state before it is tested.
  out.flush();
  if (!out && !_failureLogged) {
    _failureLogged = true;
    Log::Warning("Analytics events cannot be written to " + _file.string() + "; they are dropped");
  }
}

std::string FileAnalyticsService::CountryOfLocale(const std::string& locale) {
  // language[_REGION][.codeset][@modifier], or language-REGION.
  const std::size_t end = locale.find_first_of(".@");
  const std::string base = locale.substr(0, end);
  const std::size_t separator = base.find_first_of("_-");
  if (separator == std::string::npos) return {};
  const std::string region = base.substr(separator + 1);
  // Only two letters pass: "es_419" and "zh_Hans_CN" (whose region here is "Hans_CN") give an
  // empty result.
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
    // Stops even without a country: with LC_ALL "C" and LANG "de_DE", LANG is not read and SDL is
    // asked next.
    break;
  }
  std::string country;
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    // SDL ends the list with an entry whose language is null.
    for (const SDL_Locale* locale = locales; locale->language != nullptr; ++locale) {
      if (locale->country != nullptr && *locale->country != '\0') {
        // The made-up language lets CountryOfLocale check and capitalise the region: "us" becomes
        // "xx_us" and then "US".
        country = CountryOfLocale(std::string("xx_") + locale->country);
        break;
      }
    }
    SDL_free(locales);
  }
  return country;
}

}  // namespace Engine
