/*
 * Checks that file changes made inside a WriteBatch reach the disk as one unit, through a journal
 * kept in the same folder. Writes and removals go through Files as usual; an open batch holds them
 * back until the outermost one closes. The failure tests block one temporary file to stop the work
 * at a chosen step, then look at which files and whether the journal remain. The observer is
 * shared by all batches and has to be cleared by the test that sets it.
 */
#include "engine/base/write_batch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Engine::Files;
using Engine::Log;
using Engine::LogLevel;
using Engine::WriteBatch;

// A file that cannot be read gives a marker text, so a comparison fails with a readable message.
std::string Read(const fs::path& path) { return Files::ReadAll(path).value_or("<missing>"); }

// A folder where the atomic write of `file` cannot create its temporary file.
fs::path BlockWritesOf(const fs::path& file) {
  fs::path temp = file;
  // The name must match the one the atomic write picks, process id included. A folder in its place
  // cannot be opened for writing, even by root, which permission bits would not ensure.
  temp += ".tmp-" + std::to_string(getpid());
  fs::create_directory(temp);
  return temp;
}

// The inner batch closes before the checks that the disk is untouched, so they also show that
// closing it writes nothing.
TEST(WriteBatch, ChangesReachTheDiskTogetherWhenTheOutermostBatchCloses) {
  TempDir dir;
  ASSERT_TRUE(Files::WriteAtomic(dir / "gone", "old"));
  {
    WriteBatch outer;
    {
      WriteBatch inner;
      EXPECT_TRUE(Files::WriteAtomic(dir / "settings.json", "first"));
      EXPECT_TRUE(Files::Remove(dir / "gone"));
    }
    // Replaces the inner batch's text for the same file; "first" never reaches the disk.
    EXPECT_TRUE(Files::WriteAtomic(dir / "settings.json", "second"));
    EXPECT_TRUE(Files::WriteAtomic(dir / "SaveGame.data", "match"));
    EXPECT_FALSE(fs::exists(dir / "settings.json"));
    EXPECT_TRUE(fs::exists(dir / "gone"));
  }
  EXPECT_EQ(Read(dir / "settings.json"), "second");
  EXPECT_EQ(Read(dir / "SaveGame.data"), "match");
  EXPECT_FALSE(fs::exists(dir / "gone"));
  EXPECT_FALSE(fs::exists(dir / WriteBatch::kJournalName));
}

TEST(WriteBatch, TheObserverIsToldOfEachUnitOnceWithWhatItChanges) {
  TempDir dir;
  std::vector<std::vector<WriteBatch::Change>> units;
  // The observer holds a reference to the local vector, so it must be unset before this test
  // returns.
  WriteBatch::SetObserver([&units](const std::vector<WriteBatch::Change>& unit) { units.push_back(unit); });
  ASSERT_TRUE(Files::WriteAtomic(dir / "gone", "old"));
  {
    WriteBatch outer;
    {
      WriteBatch inner;
      Files::WriteAtomic(dir / "settings.json", "first");
    }
    // The one unit so far is the write of "gone", made outside any batch.
    EXPECT_EQ(units.size(), 1u) << "an inner batch is not a unit of its own";
    Files::WriteAtomic(dir / "settings.json", "second");
    Files::Remove(dir / "gone");
  }
  { WriteBatch empty; }
  Files::Remove(dir / "never-there");
  WriteBatch::SetObserver(nullptr);
  Files::WriteAtomic(dir / "unseen", "x");

  using Change = WriteBatch::Change;
  // A missing text stands for a removal. The batch lists settings.json once, with its last text,
  // the empty batch reports nothing, and removing a file that was never there is still a unit.
  const std::vector<std::vector<Change>> expected = {
      {Change(dir / "gone", "old")},
      {Change(dir / "settings.json", "second"), Change(dir / "gone", std::nullopt)},
      {Change(dir / "never-there", std::nullopt)},
  };
  EXPECT_EQ(units, expected);
}

TEST(WriteBatch, RecoverFinishesAJournalAndRefusesOneThatReachesOutOfItsFolder) {
  // In the second case the entry for "a" is sound but "../b" is not, and "a" must still keep its
  // old text: the whole journal has to be judged before the first change is made.
  const struct {
    const char* journal;
    bool applied;
  } cases[] = {
      {R"({"files":[{"name":"a","text":"1"},{"name":"b","remove":true}]})", true},
      {R"({"files":[{"name":"a","text":"1"},{"name":"../b","remove":true}]})", false},
      {R"({"files":[{"name":"/tmp/a","text":"1"}]})", false},
      {R"({"files":[{"name":"a"}]})", false},
      {R"({"files":[{"name":"a","text":"1"})", false},
      {R"({"files":5})", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.journal);
    TempDir dir;
    ASSERT_TRUE(Files::WriteAtomic(dir / "a", "0"));
    ASSERT_TRUE(Files::WriteAtomic(dir / "b", "0"));
    // Planted last, because a later write into the folder could itself finish the journal.
    ASSERT_TRUE(Files::WriteAtomic(dir / WriteBatch::kJournalName, c.journal));
    Log::Capture capture;
    WriteBatch::Recover(dir.Path());
    EXPECT_EQ(Read(dir / "a"), c.applied ? "1" : "0");
    EXPECT_EQ(fs::exists(dir / "b"), !c.applied);
    EXPECT_FALSE(fs::exists(dir / WriteBatch::kJournalName));
    // A refused journal is moved aside under another name, so its content is kept but it is not
    // tried again.
    EXPECT_EQ(fs::exists(dir / (std::string(WriteBatch::kJournalName) + ".corrupt")), !c.applied);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, WriteBatch::kJournalName));
  }
}

TEST(WriteBatch, WithoutRoomForTheJournalNothingOfTheBatchIsWritten) {
  TempDir dir;
  ASSERT_TRUE(Files::WriteAtomic(dir / "settings.json", "old settings"));
  ASSERT_TRUE(Files::WriteAtomic(dir / "SaveGame.data", "old match"));
  // The journal is written before the files it covers, so blocking it must leave both with their
  // old text.
  const fs::path blocker = BlockWritesOf(dir / WriteBatch::kJournalName);
  // Captures before the batch opens, because the work and its warning come when the batch closes.
  Log::Capture capture;
  {
    WriteBatch batch;
    Files::WriteAtomic(dir / "settings.json", "new settings");
    Files::WriteAtomic(dir / "SaveGame.data", "new match");
  }
  EXPECT_EQ(Read(dir / "settings.json"), "old settings");
  EXPECT_EQ(Read(dir / "SaveGame.data"), "old match");
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "stay in step"));
  fs::remove(blocker);
}

TEST(WriteBatch, AChangeThatFailsKeepsTheJournalUntilTheNextWriteFinishesIt) {
  TempDir dir;
  // The journal and settings.json can still be written, so the batch stops halfway with one of its
  // two changes in place.
  const fs::path blocker = BlockWritesOf(dir / "SaveGame.data");
  Log::Capture capture;
  {
    WriteBatch batch;
    Files::WriteAtomic(dir / "settings.json", "turn settings");
    Files::WriteAtomic(dir / "SaveGame.data", "turn match");
  }
  EXPECT_EQ(Read(dir / "settings.json"), "turn settings");
  EXPECT_FALSE(fs::exists(dir / "SaveGame.data"));
  EXPECT_TRUE(fs::exists(dir / WriteBatch::kJournalName));

  // A later save of the settings alone first puts the whole turn in place, then itself.
  fs::remove(blocker);
  ASSERT_TRUE(Files::WriteAtomic(dir / "settings.json", "later settings"));
  // The later write did not mention this file, so its text can only come from the journal.
  EXPECT_EQ(Read(dir / "SaveGame.data"), "turn match");
  // The journal has to be finished before the new write; the other way round, "turn settings"
  // would replace the newer text.
  EXPECT_EQ(Read(dir / "settings.json"), "later settings");
  EXPECT_FALSE(fs::exists(dir / WriteBatch::kJournalName));
}

}  // namespace
