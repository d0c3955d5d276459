/*
 * Checks how a share service turns its configuration and the player's text into mail URLs, log
 * lines and on-screen notices, and which configuration files it refuses to load. The service tests
 * build it from one fixed configuration with the flag false, so links are logged rather than
 * opened. Results are then read back through a log capture or a notice handler that fills a
 * vector.
 */
#include "engine/platform/desktop_share_service.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/base/log.h"
#include "engine_base/temp_dir.h"

namespace Engine {
namespace {

ShareConfig Config() {
  return {"Tundrel", "https://example.com/get", "help@example.com", "https://example.com/rate"};
}

// The checked address is written as it is (an encoded "@" leaves a mail program no address); the
// other fields are encoded.
TEST(DesktopShare, MailFieldsAreEncodedSoTheyCannotChangeTheUrl) {
  const DesktopShareService service(Config(), false);
  // Empty fields add no parameter, and with none left there is no "?" either.
  EXPECT_EQ(service.SupportMailUrl("", "", "", ""), "mailto:help@example.com");
  // The body is passed first but follows the subject in the URL. Its "&" and "=" become %26 and
  // %3D, so "c=d" stays text instead of becoming a parameter.
  EXPECT_EQ(service.SupportMailUrl("a b&c=d\n", "Hi?", "x@y.z", ""),
            "mailto:help@example.com?subject=Hi%3F&body=a%20b%26c%3Dd%0A&cc=x%40y.z");
  // "é" is two UTF-8 bytes, each escaped on its own.
  EXPECT_EQ(PercentEncode("é~_.-"), "%C3%A9~_.-");
}

TEST(DesktopShare, HeadlessRunsLogWhatWouldOpenInsteadOfOpeningIt) {
  DesktopShareService service(Config(), false);
  Log::Capture log;
  service.OpenRatingPage();
  service.OpenSupportMail("", "", "", "");
  EXPECT_TRUE(log.Contains(LogLevel::Line, "Would open https://example.com/rate"));
  EXPECT_TRUE(log.Contains(LogLevel::Line, "Would open mailto:help@example.com"));
}

TEST(DesktopShare, SharingTellsThePlayerWhatHappened) {
  DesktopShareService service(Config(), false);
  std::vector<std::string> notices;
  service.SetNoticeHandler([&notices](const std::string& text) { notices.push_back(text); });
  Log::Capture log;
  service.ShareNative("/tmp/picture.png", "Join me", "", "");
  // Stops the test here if there is no notice, since the next line reads the first one.
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_FALSE(notices[0].empty());
  EXPECT_TRUE(log.Contains(LogLevel::Line, "/tmp/picture.png"));
}

// A share the page finishes later: a share sheet needs no notice, the clipboard and a failure do,
// with the same texts as a desktop's.
TEST(DesktopShare, AShareFinishedLaterTellsThePlayerWhatBecameOfTheMessage) {
  DesktopShareService service(Config(), false);
  std::vector<std::string> notices;
  service.SetNoticeHandler([&notices](const std::string& text) { notices.push_back(text); });
  service.ShareFinished(ShareOutcome::Shared);
  EXPECT_TRUE(notices.empty());
  service.ShareFinished(ShareOutcome::Copied);
  service.ShareFinished(ShareOutcome::Unavailable);
  EXPECT_EQ(notices, (std::vector<std::string>{"Message copied - paste it to share", "Sharing is not available here"}));
}

TEST(DesktopShare, ConfigurationThatCouldOpenSomethingElseIsRefused) {
  TempDir dir;
  // The unnamed stream is destroyed at the end of its statement, so the text is on disk before the
  // path is returned. Each call overwrites the same file.
  const auto write = [&dir](const std::string& text) {
    std::ofstream(dir / "share.json") << text;
    return dir / "share.json";
  };
  const std::string good = R"({"gameName": "Tundrel", "storeLink": "https://a.example/get",
                                "supportAddress": "help@a.example", "ratingPage": "https://a.example/rate"})";
  // Loading the good text first shows that the refusals below come from what was changed in it.
  EXPECT_EQ(ShareConfig::Load(write(good)).supportAddress, "help@a.example");
  // The first four each spoil one field: a query in the address, a file: link, a space in a link,
  // an empty name. The last two are an array and cut-off JSON.
  const char* bad[] = {
      R"({"gameName": "Tundrel", "storeLink": "https://a.example/get", "supportAddress": "help@a.example?bcc=x@y.z", "ratingPage": "https://a.example/rate"})",
      R"({"gameName": "Tundrel", "storeLink": "https://a.example/get", "supportAddress": "help@a.example", "ratingPage": "file:///etc/passwd"})",
      R"({"gameName": "Tundrel", "storeLink": "https://a.example/get x", "supportAddress": "help@a.example", "ratingPage": "https://a.example/rate"})",
      R"({"gameName": "", "storeLink": "https://a.example/get", "supportAddress": "help@a.example", "ratingPage": "https://a.example/rate"})",
      R"(["not", "an", "object"])",
      "{",
  };
  for (const char* text : bad)
    EXPECT_THROW(ShareConfig::Load(write(text)), std::runtime_error) << text;
  EXPECT_THROW(ShareConfig::Load(dir / "missing.json"), std::runtime_error);
}

}  // namespace
}  // namespace Engine
