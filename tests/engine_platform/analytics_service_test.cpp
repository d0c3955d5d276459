/*
 * Checks the analytics service that appends events to a local file, one JSON object per line. The
 * tests log events and read the file back with Lines, or put something else in the file's place
 * and look at the warnings. Across them runs one rule: trouble with the file may lose events but
 * must not stop or delay the caller. The rotation test passes a small cap so that a hundred events
 * exceed it several times over.
 */
#include <sys/stat.h>

#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/platform/file_analytics_service.h"
#include "engine_base/temp_dir.h"

namespace Engine {
namespace {

// Parsing throws on a partial line, so reading a file this way also proves that its lines are
// whole. A file that cannot be opened gives an empty list.
std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

TEST(FileAnalyticsService, AppendsOneJsonLinePerEventWithTheCountryWhenAsked) {
  TempDir dir;
  FileAnalyticsService analytics(dir / FileAnalyticsService::kFileName, "DE");
  // The third argument asks for the country, and the last is an optional value.
  analytics.LogEvent("level_completed", {{"level", "3"}}, true, std::nullopt);
  analytics.LogEvent("click_buy", {{"name", "small"}, {"id", "id.small"}}, false, 0.99);
  const auto lines = Lines(dir / FileAnalyticsService::kFileName);
  ASSERT_EQ(lines.size(), 2u);
  // Comparing the whole object also shows that an event without a value gets no "value" key.
  EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"event":"level_completed","parameters":{"level":"3"},"country":"DE"})"));
  EXPECT_FALSE(lines[1].contains("country"));
  EXPECT_EQ(lines[1]["parameters"]["id"], "id.small");
  EXPECT_DOUBLE_EQ(lines[1]["value"].get<double>(), 0.99);
}

TEST(FileAnalyticsService, AFolderThatCannotBeWrittenDropsEventsWithoutStopping) {
  TempDir dir;
  FileAnalyticsService analytics(dir / "missing" / FileAnalyticsService::kFileName, "");
  analytics.LogEvent("x", {}, true, std::nullopt);
  // The second event goes through the service after its first failure, which must not have left it
  // unusable.
  analytics.LogEvent("y", {}, true, std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

// The events file as something else: a FIFO (which used to freeze play at the first event), a
// link to another file (which got the events), a device, a folder. Each event returns at once,
// nothing is written through, one warning says why, and the game goes on.
TEST(FileAnalyticsService, WritesOnlyIntoARegularFileAndNeverWaits) {
  // The setup is a plain function pointer, so the lambdas cannot capture and are handed the folder
  // and the path. They return void, which ASSERT_EQ needs.
  struct Case {
    const char* name;
    void (*make)(const TempDir& dir, const std::filesystem::path& at);
  };
  // Opening a FIFO for writing normally waits for a reader. /dev/full can be opened but refuses
  // each write for lack of space, so the expected warning has to come from looking at the kind of
  // file and not from a failed write.
  const Case cases[] = {
      {"FIFO", [](const TempDir&, const std::filesystem::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
      {"link to another file",
       [](const TempDir& dir, const std::filesystem::path& at) {
         std::ofstream(dir / "victim") << "keep\n";
         std::filesystem::create_symlink(dir / "victim", at);
       }},
      {"dangling link",
       [](const TempDir& dir, const std::filesystem::path& at) { std::filesystem::create_symlink(dir / "victim", at); }},
      {"link to a device", [](const TempDir&, const std::filesystem::path& at) { std::filesystem::create_symlink("/dev/full", at); }},
      {"folder", [](const TempDir&, const std::filesystem::path& at) { std::filesystem::create_directory(at); }},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const auto file = dir / FileAnalyticsService::kFileName;
    // The obstacle must be there before the service is made and the first event is logged.
    c.make(dir, file);
    FileAnalyticsService analytics(file, "");
    Log::Capture log;
    analytics.LogEvent("x", {}, false, std::nullopt);
    analytics.LogEvent("y", {}, false, std::nullopt);
    // Two events but one warning: a lasting fault is not reported again for each event.
    EXPECT_EQ(log.Entries().size(), 1u) << c.name;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not a regular file")) << c.name;
    // This holds for the link to an existing file, whose text must be unchanged. If a dangling
    // link had created its target, that file would land here too and fail for lacking "keep".
    if (std::filesystem::exists(dir / "victim")) {
      std::ifstream in(dir / "victim");
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep\n") << c.name;
    } else {
      EXPECT_FALSE(std::filesystem::exists(dir / "victim")) << c.name << ": nothing is created through a link";
    }
  }
}

TEST(FileAnalyticsService, RotatesAtItsCapKeepingTwoFilesOfWholeLines) {
  TempDir dir;
  const auto file = dir / FileAnalyticsService::kFileName;
  const auto older = dir / (std::string(FileAnalyticsService::kFileName) + ".1");
  constexpr std::uint64_t kCap = 1000;
  FileAnalyticsService analytics(file, "", kCap);
  // A line takes about 41 bytes, so 100 events come to some 4,000 bytes, four times the cap. The
  // file must rotate more than once, and the oldest events are lost.
  for (int i = 0; i < 100; ++i) analytics.LogEvent("turn", {{"n", std::to_string(i)}}, false, std::nullopt);
  ASSERT_TRUE(std::filesystem::exists(older));
  EXPECT_LE(std::filesystem::file_size(file), kCap);
  EXPECT_LE(std::filesystem::file_size(older), kCap);
  // The newest events are all there, in order, across the two files.
  std::vector<nlohmann::json> lines = Lines(older);
  // The older file goes first, so the numbers run on across the join.
  for (const auto& line : Lines(file)) lines.push_back(line);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back()["parameters"]["n"], "99");
  // Each number must be one more than the last, so rotation neither drops nor repeats an event
  // between the two files. The first number need not be 0.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    EXPECT_EQ(std::stoi(lines[i]["parameters"]["n"].get<std::string>()),
              std::stoi(lines[i - 1]["parameters"]["n"].get<std::string>()) + 1);
  }
  // A log found far beyond the cap (an old unbounded one) is not kept as the older file.
  std::ofstream(file, std::ios::trunc) << std::string(5 * kCap, 'x');
  analytics.LogEvent("after", {}, false, std::nullopt);
  // The 5,000 bytes are gone and the new event stands alone; the check on the older file shows
  // they were not moved there.
  ASSERT_EQ(Lines(file).size(), 1u);
  EXPECT_EQ(Lines(file)[0]["event"], "after");
  EXPECT_LE(std::filesystem::file_size(older), kCap);
}

TEST(FileAnalyticsService, ReadsTheCountryFromLocaleNames) {
  // The country is the two letters after "_" or "-", in capitals, without encoding or modifier:
  // "pt-br" gives BR. A region of digits, as in es_419, gives none, nor does a name without a
  // region.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"en_US.UTF-8", "US"}, {"pt-br", "BR"}, {"de_DE@euro", "DE"}, {"C.UTF-8", ""},
      {"POSIX", ""},         {"en", ""},      {"es_419", ""},       {"", ""},
  };
  for (const auto& [locale, country] : cases) {
    EXPECT_EQ(FileAnalyticsService::CountryOfLocale(locale), country) << locale;
  }
}

}  // namespace
}  // namespace Engine
