/*
 * Checks that settings come back from their JSON file as they were saved, and that a file that
 * cannot be fully understood is never lost. Most tests put a file in place, construct Settings on
 * it, and look at the loaded values, the warnings and the copy kept under the .corrupt name. The
 * capture has to be open before the constructor runs, because loading and its warnings happen
 * there. Changes live in memory until Save, which reports failure by its result. The shared
 * instance is tested last, with resets around it to keep it apart from other tests.
 */
#include "engine/base/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Engine::Files;
using Engine::Log;
using Engine::LogLevel;
using Engine::Settings;

TEST(Settings, ValuesSurviveSaveAndLoad) {
  TempDir dir;
  const auto file = dir / "settings.json";
  {
    Settings settings(file);
    EXPECT_FALSE(settings.HasKey("TD_UserData"));
    settings.SetString("TD_UserData", R"({"coin":5})");
    settings.SetInt("BombSignal", 3);
    settings.SetInt("gone", 1);
    settings.DeleteKey("gone");
    ASSERT_TRUE(settings.Save());
  }
  // A second object on the same path, so the values below can have come from the file alone.
  Settings loaded(file);
  EXPECT_EQ(loaded.GetString("TD_UserData"), R"({"coin":5})");
  EXPECT_EQ(loaded.GetInt("BombSignal"), 3);
  EXPECT_FALSE(loaded.HasKey("gone"));
  // A value of the other kind reads as the fallback.
  EXPECT_EQ(loaded.GetInt("TD_UserData", -1), -1);
  EXPECT_EQ(loaded.GetString("BombSignal", "none"), "none");
  // Comparing parsed JSON ignores spacing and key order, yet still shows that the deleted key was
  // not written.
  EXPECT_EQ(nlohmann::json::parse(Files::ReadAll(file).value()),
            nlohmann::json({{"BombSignal", 3}, {"TD_UserData", R"({"coin":5})"}}));
}

TEST(Settings, MissingFileStartsEmptyWithoutAWord) {
  TempDir dir;
  Log::Capture capture;
  Settings settings(dir / "settings.json");
  EXPECT_FALSE(settings.HasKey("TD_UserData"));
  // A missing file is the normal first start, not damage, so nothing is logged.
  EXPECT_TRUE(capture.Entries().empty());
}

TEST(Settings, UnreadableFileIsKeptAsideAndTheNextSaveSparesIt) {
  // An object cut short, two valid JSON texts that are not objects, and an empty file; the last
  // must be treated as damage, unlike a missing file.
  const char* contents[] = {"{\"TD_UserData\": \"{\\\"coin\\\"", "[1, 2]", "\"text\"", ""};
  for (const char* bad : contents) {
    SCOPED_TRACE(bad);
    TempDir dir;
    const auto file = dir / "settings.json";
    const auto aside = dir / "settings.json.corrupt";
    ASSERT_TRUE(Files::WriteAtomic(file, bad));

    Log::Capture capture;
    Settings settings(file);
    EXPECT_FALSE(settings.HasKey("TD_UserData"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, aside.string()));
    EXPECT_EQ(Files::ReadAll(aside).value(), bad);

    settings.SetInt("x", 1);
    // The save puts a new file under the original name and must leave the copy kept aside
    // untouched.
    ASSERT_TRUE(settings.Save());
    EXPECT_EQ(Files::ReadAll(aside).value(), bad);
  }
}

TEST(Settings, ValuesOfOtherKindsAreSkippedAndTheOriginalKept) {
  TempDir dir;
  const auto file = dir / "settings.json";
  const std::string original =
      R"({"name":"cat","n":7,"big":99999999999,"f":1.5,"b":true,"o":{},"neg":-2})";
  ASSERT_TRUE(Files::WriteAtomic(file, original));
  Log::Capture capture;
  Settings settings(file);
  EXPECT_EQ(settings.GetString("name"), "cat");
  EXPECT_EQ(settings.GetInt("n"), 7);
  EXPECT_EQ(settings.GetInt("neg"), -2);
  // None of these fits a string or an int: 99999999999 is above 2147483647, and the others are a
  // fraction, a boolean and an object. Each is skipped with a warning that names its key, while
  // its neighbours still load.
  for (const char* key : {"big", "f", "b", "o"}) {
    EXPECT_FALSE(settings.HasKey(key)) << key;
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, std::string("\"") + key + "\"")) << key;
  }
  // The whole original is kept, not just the skipped values, so that a later save cannot lose
  // them.
  EXPECT_EQ(Files::ReadAll(dir / "settings.json.corrupt").value(), original);
}

TEST(Settings, DamagedFilesOfEveryKindAreKeptAsideNamedAndSpared) {
  // Each case makes one kind of damage and gives a piece of text that the warning must contain, so
  // a file refused for another reason fails the test.
  const struct {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* reason;
  } cases[] = {
      {"an overflowing number", [](const fs::path& f) { Files::WriteAtomic(f, R"({"a":"x","n":1e400})"); }, "overflow"},
      {"nesting far too deep",
       [](const fs::path& f) { Files::WriteAtomic(f, std::string(100000, '[') + std::string(100000, ']')); },
       "nests deeper"},
      {"a bad word as long as the file",
       [](const fs::path& f) { Files::WriteAtomic(f, "{\"a\":t" + std::string(100000, 'r') + "}"); }, "syntax error"},
      {"a FIFO", [](const fs::path& f) { mkfifo(f.c_str(), 0644); }, "not a regular file"},
      {"a link to an endless device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, "not a regular file"},
      {"a folder", [](const fs::path& f) { fs::create_directory(f); }, "not a regular file"},
      {"a huge file",
       [](const fs::path& f) { Files::WriteAtomic(f, "{\"a\":\"" + std::string(Files::kMaxStoredBytes, 'x') + "\"}"); },
       "bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto file = dir / "settings.json";
    c.make(file);
    Log::Capture capture;
    Settings settings(file);
    EXPECT_FALSE(settings.HasKey("a"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, file.string()));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, c.reason));
    // A JSON parse error can quote the text it stopped at, here up to 100000 characters, so the
    // warnings have to be cut to a bounded length.
    for (const Engine::LogEntry& entry : capture.Entries()) EXPECT_LT(entry.text.size(), 600u);
    // symlink_status looks at the name without following it, so the link case checks the link that
    // was moved and not the device behind it.
    EXPECT_TRUE(fs::exists(fs::symlink_status(dir / "settings.json.corrupt")));
    settings.SetInt("x", 1);
    // The save succeeds even where a folder or FIFO stood, because the name is free after the
    // move.
    EXPECT_TRUE(settings.Save());
  }
}

TEST(Settings, NumbersOutOfRangeAndRepeatedKeysAreNeverWrapped) {
  TempDir dir;
  const auto file = dir / "settings.json";
  // The first number is 2^64 - 1, which would become -1 if cut down to an int; the second is one
  // below the smallest int and would become 2147483647.
  const std::string original = R"({"max":18446744073709551615,"low":-2147483649,"n":4,"n":5})";
  ASSERT_TRUE(Files::WriteAtomic(file, original));
  Log::Capture capture;
  Settings settings(file);
  EXPECT_FALSE(settings.HasKey("max"));
  EXPECT_FALSE(settings.HasKey("low"));
  // The last of the repeated keys wins, but the repeat is still reported and the original kept, as
  // the 4 would otherwise vanish.
  EXPECT_EQ(settings.GetInt("n"), 5);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "\"n\" appears more than once"));
  EXPECT_EQ(Files::ReadAll(dir / "settings.json.corrupt").value(), original);
}

TEST(Settings, FailedSaveLeavesThePreviousFileWhole) {
  TempDir dir;
  const auto file = dir / "settings.json";
  Settings settings(file);
  settings.SetInt("coins", 10);
  ASSERT_TRUE(settings.Save());
  const std::string saved = Files::ReadAll(file).value();

  fs::path temp = file;
  temp += ".tmp-" + std::to_string(getpid());
  fs::create_directory(temp);  // the write cannot create its temporary file
  settings.SetInt("coins", 20);
  Log::Capture capture;
  // The value in memory is already 20, but the file must keep the exact bytes of the earlier save.
  EXPECT_FALSE(settings.Save());
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, file.string()));
  EXPECT_EQ(Files::ReadAll(file).value(), saved);
}

TEST(Settings, StoredLivesInTheDataFolderUntilReset) {
  TempDir dir;
  Files::SetDataDir(dir.Path());
  // Drops an instance that an earlier test may have loaded, so that the next Stored call uses the
  // folder just set.
  Settings::ResetStored();
  Settings& stored = Settings::Stored();
  EXPECT_EQ(stored.File(), dir / "settings.json");
  EXPECT_EQ(&Settings::Stored(), &stored);
  stored.SetInt("k", 4);
  ASSERT_TRUE(stored.Save());
  Settings::ResetStored();
  // The instance is new after the reset, so the 4 shows that it was read back from the file. The
  // earlier reference is not used past the reset.
  EXPECT_EQ(Settings::Stored().GetInt("k"), 4);
  // Leaves no instance behind that still holds values from this test's folder.
  Settings::ResetStored();
}

}  // namespace
