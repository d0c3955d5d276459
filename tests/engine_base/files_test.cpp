/*
 * Checks the file layer against a real file system, with a fresh temporary folder for nearly every
 * test. The tests put something awkward in place first, such as a folder, FIFO, link or damaged
 * file, then call Files and look at three things: the result, the logged warning and what is left
 * on disk. A recurring rule is that a failed write leaves the earlier contents whole. Others cover
 * setting damaged files aside, bounded reads, and how the data and cache folders are chosen from
 * the environment.
 */
#include "engine/base/files.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "aside_names.h"
#include "engine/base/log.h"
#include "engine/base/regular_files.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Engine::Files;
using Engine::Log;
using Engine::LogLevel;

// Must match the name WriteAtomic gives its temporary: the target's name, ".tmp-" and this
// process's id. Tests use it to block that name beforehand or to see that nothing was left there,
// so a different scheme would make those checks pass or fail for the wrong reason.
fs::path TempNameOf(const fs::path& file) {
  fs::path temp = file;
  temp += ".tmp-" + std::to_string(getpid());
  return temp;
}

TEST(Files, WriteAtomicRoundTripsAnyBytesAndReplacesTheOldFile) {
  TempDir dir;
  const auto file = dir / "SaveGame.data";
  // The length is given because the bytes contain a NUL; without it the string would end after
  // "a".
  const std::string bytes("a\0b\nc\xff", 6);
  ASSERT_TRUE(Files::WriteAtomic(file, "old contents that are longer"));
  ASSERT_TRUE(Files::WriteAtomic(file, bytes));
  EXPECT_EQ(Files::ReadAll(file).value(), bytes);
  EXPECT_FALSE(fs::exists(TempNameOf(file)));
  ASSERT_TRUE(Files::WriteAtomic(file, ""));
  // An empty file is a value holding "", distinct from the none that a missing file gives; value()
  // would throw on none.
  EXPECT_EQ(Files::ReadAll(file).value(), "");
}

TEST(Files, ReadAllGivesNoneForWhatIsNotAReadableFile) {
  TempDir dir;
  EXPECT_FALSE(Files::ReadAll(dir / "missing").has_value());
  // A folder can be opened on some systems though not read as a file, so it has its own check.
  EXPECT_FALSE(Files::ReadAll(dir.Path()).has_value());
}

// Each case makes the write fail in a way that also holds when the tests run as root.
TEST(Files, FailedWriteReportsFalseWarnsAndLeavesThePreviousFileWhole) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, since the lambdas below capture nothing.
    void (*arrange)(const fs::path& file);
  };
  const Case cases[] = {
      {"temporary name taken by a folder",
       [](const fs::path& file) { fs::create_directory(TempNameOf(file)); }},
      {"target is a folder",
       [](const fs::path& file) {
         // The folder is given a file inside, so the test can also show that the failed write did
         // not disturb what the folder holds.
         fs::remove(file);
         fs::create_directory(file);
         Files::WriteAtomic(file / "inside", "kept");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto file = dir / "settings.json";
    ASSERT_TRUE(Files::WriteAtomic(file, "previous"));
    c.arrange(file);
    // Starts after the arrangement, so a warning found here comes from the failing write and not
    // from the setup.
    Log::Capture capture;
    EXPECT_FALSE(Files::WriteAtomic(file, "next"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, file.string()));
    // Tells the two cases apart by what now lies at the target. The temporary's name is checked
    // only here, because in the other case the test itself put a folder there.
    if (fs::is_directory(file)) {
      EXPECT_EQ(Files::ReadAll(file / "inside").value(), "kept");
      EXPECT_FALSE(fs::exists(TempNameOf(file)));
    } else {
      EXPECT_EQ(Files::ReadAll(file).value(), "previous");
    }
  }
}

TEST(Files, WriteIntoAMissingFolderFailsWithoutCreatingIt) {
  TempDir dir;
  const auto file = dir / "no-such-folder" / "settings.json";
  Log::Capture capture;
  EXPECT_FALSE(Files::WriteAtomic(file, "x"));
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, file.string()));
  EXPECT_FALSE(fs::exists(file.parent_path()));
}

TEST(Files, WriteIntoAReadOnlyFolderFails) {
  // Root is not held back by permission bits, so the write would succeed and the test would prove
  // nothing.
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  TempDir dir;
  const auto file = dir / "settings.json";
  ASSERT_TRUE(Files::WriteAtomic(file, "previous"));
  // Mode 0555 takes away the right to create entries in the folder, which the temporary needs; the
  // old file can still be read.
  chmod(dir.Path().c_str(), 0555);
  Log::Capture capture;
  EXPECT_FALSE(Files::WriteAtomic(file, "next"));
  EXPECT_EQ(Files::ReadAll(file).value(), "previous");
}

TEST(Files, KeepAsideTakesTheNextFreeGenerationAndWarnsWithBothPaths) {
  TempDir dir;
  const auto file = dir / "profile.json";
  ASSERT_TRUE(Files::WriteAtomic(dir / "profile.json.corrupt", "older"));
  fs::create_directory(dir / "profile.json.corrupt.1");  // a name taken by a folder is skipped
  ASSERT_TRUE(Files::WriteAtomic(file, "{broken"));
  Log::Capture capture;
  // ".corrupt" is a file and ".corrupt.1" a folder, so the first free name is ".corrupt.2". The
  // older kept file must not be replaced.
  EXPECT_TRUE(Files::KeepAside(file, "not valid JSON"));
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(Files::ReadAll(dir / "profile.json.corrupt").value(), "older");
  EXPECT_EQ(Files::ReadAll(dir / "profile.json.corrupt.2").value(), "{broken");
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "profile.json.corrupt.2"));
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "not valid JSON"));
}

TEST(Files, AFileThatCannotBeKeptAsideIsNeverWrittenOverUntilItCanBe) {
  TempDir dir;
  const auto file = dir / "SaveGame.data";
  ASSERT_TRUE(Files::WriteAtomic(file, "{unreadable"));
  // Every name it could be kept under is taken.
  TakeEveryAsideName(file, [](const fs::path& name) { fs::create_symlink("taken", name); });
  // The links point at nothing, yet they occupy their names; a check that followed links would
  // wrongly call them free.
  ASSERT_FALSE(Files::FreeAsideName(file));
  Log::Capture capture;
  EXPECT_FALSE(Files::KeepAside(file, "not valid JSON"));
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "stays where it is"));
  // After the failed KeepAside both writing and removing are refused, because either would destroy
  // the only copy.
  EXPECT_FALSE(Files::WriteAtomic(file, "{}"));
  EXPECT_FALSE(Files::Remove(file));
  EXPECT_EQ(Files::ReadAll(file).value(), "{unreadable");

  // Once a name is free again, the next write keeps the original aside first.
  fs::remove(dir / "SaveGame.data.corrupt.7");
  // Generation 7 is now the only free name, so the refused write from before goes through and the
  // damaged original turns up there.
  ASSERT_TRUE(Files::WriteAtomic(file, "{}"));
  EXPECT_EQ(Files::ReadAll(dir / "SaveGame.data.corrupt.7").value(), "{unreadable");
  EXPECT_EQ(Files::ReadAll(file).value(), "{}");
}

TEST(Files, ReadStoredRefusesWhatIsNotASmallRegularFileWithoutBlocking) {
  TempDir dir;
  EXPECT_EQ(Files::ReadStored(dir / "missing").status, Engine::StoredRead::Status::Missing);
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
  // Three ways a plain read could go wrong: opening a FIFO with no writer blocks, /dev/zero never
  // ends, and "big" is 2048 bytes against a limit of 1024.
  fs::create_symlink("/dev/zero", dir / "zero");
  ASSERT_TRUE(Files::WriteAtomic(dir / "big", std::string(2048, ' ')));
  for (const char* name : {"fifo", "zero", "big"}) {
    const Engine::StoredRead read = Files::ReadStored(dir / name, 1024);
    EXPECT_EQ(read.status, Engine::StoredRead::Status::Unreadable) << name;
    EXPECT_FALSE(read.problem.empty()) << name;
  }
  // The limit is inclusive: 2048 bytes are read whole when exactly 2048 are allowed.
  EXPECT_EQ(Files::ReadStored(dir / "big", 2048).contents.size(), 2048u);
}

// The folder the game picks with no --data-dir, for each state of the environment. A relative
// value would move with the folder the game is started from, so only absolute ones count.
TEST(Files, PerUserFoldersFollowTheXdgRuleAndFallBackToThePasswordDatabase) {
  struct passwd* entry = getpwuid(getuid());
  ASSERT_NE(entry, nullptr);
  // Copied into a path at once, because getpwuid may reuse its storage on a later call.
  const fs::path home = entry->pw_dir;
  struct Case {
    const char* name;
    // A null pointer means the variable is unset, while "" means it is set but empty; the rule has
    // to handle both.
    const char* xdgData;
    const char* xdgCache;
    const char* homeVar;
    fs::path data;
    fs::path cache;
  };
  const Case cases[] = {
      {"absolute XDG folders", "/x/data", "/x/cache", "/h", "/x/data/tundrel", "/x/cache/tundrel"},
      {"relative XDG folders are ignored", "rel", "rel", "/h", "/h/.local/share/tundrel", "/h/.cache/tundrel"},
      {"empty XDG folders are ignored", "", "", "/h", "/h/.local/share/tundrel", "/h/.cache/tundrel"},
      {"no HOME: the password database", nullptr, nullptr, nullptr, home / ".local/share/tundrel", home / ".cache/tundrel"},
      {"a relative HOME: the password database", "rel", nullptr, "somewhere", home / ".local/share/tundrel",
       home / ".cache/tundrel"},
  };
  // Null needs its own branch, as setenv requires a real string. The 1 makes setenv replace an
  // existing value.
  const auto set = [](const char* variable, const char* value) {
    if (value != nullptr) {
      setenv(variable, value, 1);
    } else {
      unsetenv(variable);
    }
  };
  // All three variables are set or unset in each round, so no case sees a value left by the one
  // before.
  for (const Case& c : cases) {
    set("XDG_DATA_HOME", c.xdgData);
    set("XDG_CACHE_HOME", c.xdgCache);
    set("HOME", c.homeVar);
    EXPECT_EQ(Files::UserDataDir(), c.data) << c.name;
    EXPECT_EQ(Files::UserCacheDir(), c.cache) << c.name;
  }
}

TEST(Files, ADataFolderThatCannotBeOneSaysWhatIsWrong) {
  TempDir dir;
  fs::create_symlink(dir / "nowhere", dir / "dangling");
  std::ofstream(dir / "plain") << "x";
  // The result is the text of the problem, or none when the folder can be used.
  const auto dangling = Files::DataDirProblem(dir / "dangling");
  ASSERT_TRUE(dangling);
  EXPECT_NE(dangling->find("is a symbolic link to " + (dir / "nowhere").string() + ", which does not exist"), std::string::npos)
      << *dangling;
  EXPECT_NE(dangling->find("--data-dir"), std::string::npos);
  EXPECT_EQ(Files::DataDirProblem(dir / "plain"),
            "the data folder " + (dir / "plain").string() + " is a regular file, not a folder; pass a folder with --data-dir");
  // A missing folder is no problem: the call creates it, along with its missing parent "new".
  EXPECT_FALSE(Files::DataDirProblem(dir / "new" / "data"));
  EXPECT_TRUE(fs::is_directory(dir / "new" / "data"));
  fs::create_directory(dir / "real");
  fs::create_symlink(dir / "real", dir / "link");
  EXPECT_FALSE(Files::DataDirProblem(dir / "link")) << "a link to a folder is a folder";
}

// A file named by a script (a dump) is never written into or over anything but a regular file;
// the stored files are not renamed over a FIFO or a device either.
TEST(Files, WritesNeverReplaceOrWaitOnSpecialFiles) {
  TempDir dir;
  std::ofstream(dir / "victim") << "keep";
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
  fs::create_symlink(dir / "victim", dir / "link");
  fs::create_symlink("/dev/null", dir / "device");
  // "link" leads to a regular file and is refused all the same, since the entry itself is judged
  // and not its target.
  for (const char* name : {"fifo", "link", "device"}) {
    const auto problem = Files::WriteOutput(dir / name, "dump");
    ASSERT_TRUE(problem) << name;
    EXPECT_NE(problem->find("not a regular file"), std::string::npos) << *problem;
  }
  EXPECT_EQ(Engine::KindOf(dir / "fifo"), Engine::FileKind::Fifo);
  EXPECT_EQ(Engine::KindOf(dir / "link"), Engine::FileKind::SymbolicLink);
  // WriteOutput returns a problem text, so false means success here, the reverse of WriteAtomic.
  EXPECT_FALSE(Files::WriteOutput(dir / "new.json", "dump"));
  EXPECT_EQ(Files::ReadAll(dir / "new.json"), "dump");
  {
    Log::Capture log;
    EXPECT_FALSE(Files::WriteAtomic(dir / "fifo", "save"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "it is a FIFO, not a regular file"));
  }
  // A FIFO or a link left at the temporary's name is neither waited on nor written through.
  ASSERT_EQ(mkfifo(TempNameOf(dir / "SaveGame.data").c_str(), 0644), 0);
  fs::create_symlink(dir / "victim", TempNameOf(dir / "settings.json"));
  EXPECT_TRUE(Files::WriteAtomic(dir / "SaveGame.data", "match"));
  EXPECT_TRUE(Files::WriteAtomic(dir / "settings.json", "settings"));
  EXPECT_EQ(Files::ReadAll(dir / "SaveGame.data"), "match");
  // Had the temporary been opened through the link, "victim" would now hold "settings".
  EXPECT_EQ(Files::ReadAll(dir / "victim"), "keep");
}

TEST(Files, DataDirIsCreatedOnFirstUse) {
  TempDir dir;
  const auto data = dir / "a" / "b";
  Files::SetDataDir(data);
  // By the time DataDir has returned, both missing levels, "a" and "b", exist.
  EXPECT_EQ(Files::DataDir(), data);
  EXPECT_TRUE(fs::is_directory(data));
  Files::SetAssetsDir(dir / "assets");
  EXPECT_EQ(Files::AssetsDir(), dir / "assets");
}

}  // namespace
