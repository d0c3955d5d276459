/*
 * Exercises the file-backed analytics service through what it leaves on disk: events are logged
 * into a fresh temporary folder and read back as JSON, one value a line. The locale cases need no
 * file and call the static country reader directly.
 */
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/platform/file_analytics_service.h"
#include "engine_base/temp_dir.h"

namespace Engine {
namespace {

std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<nlohmann::json> lines;
  // Each line must be a whole JSON value: anything else makes parse throw and fails the test. A
  // file that cannot be opened gives an empty list, which the size check catches before any
  // indexing.
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

TEST(FileAnalyticsService, AppendsOneJsonLinePerEventWithTheCountryWhenAsked) {
  TempDir dir;
  FileAnalyticsService analytics(dir / FileAnalyticsService::kFileName, "DE");
  analytics.LogEvent("level_completed", {{"level", "3"}}, true, std::nullopt);
  analytics.LogEvent("click_buy", {{"name", "small"}, {"id", "id.small"}}, false, 0.99);
  const auto lines = Lines(dir / FileAnalyticsService::kFileName);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"event":"level_completed","parameters":{"level":"3"},"country":"DE"})"));
  // The key has to be absent, not merely null or empty.
  EXPECT_FALSE(lines[1].contains("country"));
  EXPECT_EQ(lines[1]["parameters"]["id"], "id.small");
  EXPECT_DOUBLE_EQ(lines[1]["value"].get<double>(), 0.99);
}

TEST(FileAnalyticsService, AFolderThatCannotBeWrittenDropsEventsWithoutStopping) {
  TempDir dir;
  FileAnalyticsService analytics(dir / "missing" / FileAnalyticsService::kFileName, "");
  analytics.LogEvent("x", {}, true, std::nullopt);
  // The second event shows that the first failed write leaves the service usable.
  analytics.LogEvent("y", {}, true, std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

TEST(FileAnalyticsService, ReadsTheCountryFromLocaleNames) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"en_US.UTF-8", "US"}, {"pt-br", "BR"}, {"de_DE@euro", "DE"}, {"C.UTF-8", ""},
      {"POSIX", ""},         {"en", ""},      {"es_419", ""},       {"", ""},
  };
  // A region counts only as two letters here, so "es_419" gives no country, while "pt-br" is
  // raised to "BR".
  for (const auto& [locale, country] : cases) {
    EXPECT_EQ(FileAnalyticsService::CountryOfLocale(locale), country) << locale;
  }
}

}  // namespace
}  // namespace Engine
