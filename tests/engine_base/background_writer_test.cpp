#include "engine/base/background_writer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/write_batch.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Engine::BackgroundWriter;
using Engine::Files;
using Engine::Log;
using Engine::LogLevel;
using Engine::WriteBatch;

// The writer on for one test, and off (everything written) after it whatever happened.
struct WriterOn {
  WriterOn() { BackgroundWriter::SetEnabled(true); }
  ~WriterOn() { BackgroundWriter::SetEnabled(false); }
  WriterOn(const WriterOn&) = delete;
  WriterOn& operator=(const WriterOn&) = delete;
};

TEST(BackgroundWriter, AClosedBatchIsWrittenLaterYetEveryLaterFileCallSeesIt) {
  TempDir dir;
  WriterOn writer;
  // The writer is held up, so the batch below can only be queued behind it.
  std::promise<void> release;
  BackgroundWriter::Run([held = release.get_future().share()] { held.wait(); }, {dir.Path()});
  {
    WriteBatch batch;
    EXPECT_TRUE(Files::WriteAtomic(dir / "SaveGame.data", "match"));
    EXPECT_TRUE(Files::WriteAtomic(dir / "settings.json", "profile"));
  }
  EXPECT_FALSE(fs::exists(dir / "SaveGame.data")) << "the closing frame did not wait for the disk";
  // A read in another folder (an asset) does not wait for the saves.
  TempDir assets;
  std::ofstream(assets / "borders.json") << "{}";
  auto read = std::async(std::launch::async, [&assets] { return Files::ReadAll(assets / "borders.json"); });
  const bool readAtOnce = read.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  release.set_value();
  EXPECT_TRUE(readAtOnce);
  EXPECT_EQ(read.get().value_or("<missing>"), "{}");
  EXPECT_EQ(Files::ReadAll(dir / "SaveGame.data").value_or("<missing>"), "match");
  EXPECT_EQ(Files::ReadAll(dir / "settings.json").value_or("<missing>"), "profile");
  EXPECT_FALSE(fs::exists(dir / WriteBatch::kJournalName)) << "the journal went once both were in place";
  // A write outside any batch is in place when it returns, after what was queued before it.
  BackgroundWriter::Run([&dir] { Files::WriteAtomicNow(dir / "order", "queued"); }, {dir.Path()});
  EXPECT_TRUE(Files::WriteAtomic(dir / "order", "now"));
  EXPECT_EQ(Files::ReadAll(dir / "order").value_or("<missing>"), "now");
}

TEST(BackgroundWriter, JobsRunInOrderAndAThrowingOneIsReportedWithoutStoppingTheRest) {
  TempDir dir;
  Log::Capture capture;
  std::vector<int> ran;
  {
    WriterOn writer;
    // A job's own file calls do not wait for the job itself.
    BackgroundWriter::Run(
        [&] {
          ran.push_back(1);
          Files::WriteAtomic(dir / "first", "1");
        },
        {dir.Path()});
    BackgroundWriter::Run([] { throw std::runtime_error("the disk is full"); }, {dir.Path()});
    BackgroundWriter::Run([&] { ran.push_back(3); }, {});
    BackgroundWriter::WaitAll();
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
  }
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "the disk is full"));
  EXPECT_EQ(Files::ReadAll(dir / "first").value_or("<missing>"), "1");
}

TEST(BackgroundWriter, OffItRunsEachJobAtOnceOnTheCallersThread) {
  ASSERT_FALSE(BackgroundWriter::Enabled());
  std::thread::id ranOn;
  BackgroundWriter::Run([&ranOn] { ranOn = std::this_thread::get_id(); }, {});
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

}  // namespace
