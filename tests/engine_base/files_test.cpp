/*
 * Exercises the file calls on real folders, with the stress on what survives when something goes
 * wrong. A write goes through a temporary name beside the target, so several tests block that name
 * or the folder and then check that the old contents are still whole. Damaged files are moved to a
 * numbered aside name, and while none is free the original may be neither replaced nor removed.
 * Log captures are opened after the setup, so the warnings they hold come from the call under
 * test.
 */
#include "engine/base/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "aside_names.h"
#include "engine/base/log.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Engine::Files;
using Engine::Log;
using Engine::LogLevel;

// Must match the name that the atomic write uses for its temporary file, process id included. The
// tests put a folder there to make a write fail, and look there for leftovers.
fs::path TempNameOf(const fs::path& file) {
  fs::path temp = file;
  temp += ".tmp-" + std::to_string(getpid());
  return temp;
}

TEST(Files, WriteAtomicRoundTripsAnyBytesAndReplacesTheOldFile) {
  TempDir dir;
  const auto file = dir / "SaveGame.data";
  // The length is given because the bytes contain a zero, where a plain C string would end: a, 0,
  // b, newline, c and 0xff make 6.
  const std::string bytes("a\0b\nc\xff", 6);
  ASSERT_TRUE(Files::WriteAtomic(file, "old contents that are longer"));
  ASSERT_TRUE(Files::WriteAtomic(file, bytes));
  EXPECT_EQ(Files::ReadAll(file).value(), bytes);
  EXPECT_FALSE(fs::exists(TempNameOf(file)));
  ASSERT_TRUE(Files::WriteAtomic(file, ""));
  EXPECT_EQ(Files::ReadAll(file).value(), "");
}

TEST(Files, ReadAllGivesNoneForWhatIsNotAReadableFile) {
  TempDir dir;
  EXPECT_FALSE(Files::ReadAll(dir / "missing").has_value());
  EXPECT_FALSE(Files::ReadAll(dir.Path()).has_value());
}

// Each case makes the write fail in a way that also holds when the tests run as root.
TEST(Files, FailedWriteReportsFalseWarnsAndLeavesThePreviousFileWhole) {
  struct Case {
    const char* name;
    void (*arrange)(const fs::path& file);
  };
  const Case cases[] = {
      {"temporary name taken by a folder",
       [](const fs::path& file) { fs::create_directory(TempNameOf(file)); }},
      {"target is a folder",
       [](const fs::path& file) {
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
    // Comes after the first write, which needs the temporary name free and the target to be a
    // file.
    c.arrange(file);
    Log::Capture capture;
    EXPECT_FALSE(Files::WriteAtomic(file, "next"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, file.string()));
    // In the second case the target itself has become a folder, so its inner file is checked
    // instead. The leftover check belongs here alone, as in the first case the test's own folder
    // occupies the temporary name.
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
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  TempDir dir;
  const auto file = dir / "settings.json";
  ASSERT_TRUE(Files::WriteAtomic(file, "previous"));
  // Without write permission on the folder no new name can be made in it, though the file can
  // still be read. TempDir gives the permission back before it deletes the folder.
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
  // .corrupt and .corrupt.1 are both taken, so the file must land on .corrupt.2 and leave the
  // older copy as it was.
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
  // The links point at a file that does not exist, so a name has to count as taken because of the
  // link itself, whatever its target.
  ASSERT_FALSE(Files::FreeAsideName(file));
  Log::Capture capture;
  EXPECT_FALSE(Files::KeepAside(file, "not valid JSON"));
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "stays where it is"));
  // Writing and removing are both refused, since either would destroy the one copy of the damaged
  // contents.
  EXPECT_FALSE(Files::WriteAtomic(file, "{}"));
  EXPECT_FALSE(Files::Remove(file));
  EXPECT_EQ(Files::ReadAll(file).value(), "{unreadable");

  // Once a name is free again, the next write keeps the original aside first.
  fs::remove(dir / "SaveGame.data.corrupt.7");
  // Generation 7 is the one free name, so the original goes there before the new contents take its
  // place.
  ASSERT_TRUE(Files::WriteAtomic(file, "{}"));
  EXPECT_EQ(Files::ReadAll(dir / "SaveGame.data.corrupt.7").value(), "{unreadable");
  EXPECT_EQ(Files::ReadAll(file).value(), "{}");
}

TEST(Files, ReadStoredRefusesWhatIsNotASmallRegularFileWithoutBlocking) {
  TempDir dir;
  EXPECT_EQ(Files::ReadStored(dir / "missing").status, Engine::StoredRead::Status::Missing);
  // Nobody writes to this FIFO, so a plain blocking open for reading would hang the test.
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
  // Reading through this link would never reach an end, so the refusal cannot depend on having
  // read it to the end.
  fs::create_symlink("/dev/zero", dir / "zero");
  ASSERT_TRUE(Files::WriteAtomic(dir / "big", std::string(2048, ' ')));
  for (const char* name : {"fifo", "zero", "big"}) {
    const Engine::StoredRead read = Files::ReadStored(dir / name, 1024);
    EXPECT_EQ(read.status, Engine::StoredRead::Status::Unreadable) << name;
    EXPECT_FALSE(read.problem.empty()) << name;
  }
  // The limit is inclusive: 2048 bytes pass a limit of 2048, while the same file was refused at
  // 1024.
  EXPECT_EQ(Files::ReadStored(dir / "big", 2048).contents.size(), 2048u);
}

TEST(Files, DataDirIsCreatedOnFirstUse) {
  TempDir dir;
  const auto data = dir / "a" / "b";
  // Neither "a" nor "a/b" exists yet, so the missing parent has to be created as well.
  Files::SetDataDir(data);
  EXPECT_EQ(Files::DataDir(), data);
  EXPECT_TRUE(fs::is_directory(data));
  Files::SetAssetsDir(dir / "assets");
  EXPECT_EQ(Files::AssetsDir(), dir / "assets");
}

}  // namespace
