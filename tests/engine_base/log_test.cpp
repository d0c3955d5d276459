/*
 * Checks where a logged text ends up: in captures held by a test, in a log file and on the
 * console. The file and the verbose switch are settings of the whole process, so each test that
 * changes one puts it back before it ends. Captures nest, and an outer one also receives what is
 * logged while an inner one is open.
 */
#include "engine/base/log.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/base/files.h"
#include "temp_dir.h"

namespace {

using Engine::Log;
using Engine::LogLevel;

TEST(Log, CaptureRecordsLevelsAndExactTextsInNestedCaptures) {
  Log::Capture outer;
  Log::Line("v3 \nboard");
  {
    Log::Capture inner;
    Log::Warning("Type Foo is already registered");
    Log::Error("Something is wrong!");
    ASSERT_EQ(inner.Entries().size(), 2u);
    EXPECT_EQ(inner.Entries()[0].level, LogLevel::Warning);
  }
  // One line from before the inner capture and two from during it make three.
  ASSERT_EQ(outer.Entries().size(), 3u);
  EXPECT_EQ(outer.Entries()[0].text, "v3 \nboard");
  EXPECT_TRUE(outer.Contains(LogLevel::Error, "Something is wrong!"));
  EXPECT_FALSE(outer.Contains(LogLevel::Line, "Something is wrong!"));
}

TEST(Log, FileGetsEveryLevelWithItsPrefix) {
  TempDir dir;
  const auto file = dir / "game.log";
  Log::Capture quiet;
  Log::SetFile(file);
  Log::Line("one");
  Log::Warning("two");
  Log::Error("three");
  // An empty path ends logging to the file, so the next line must not show up in it.
  Log::SetFile({});
  Log::Line("not in the file");
  EXPECT_EQ(Engine::Files::ReadAll(file).value(), "[info] one\n[warning] two\n[error] three\n");
}

TEST(Log, ConsoleShowsLinesOnlyWhenVerboseWhileTheFileGetsThemAll) {
  TempDir dir;
  const auto file = dir / "game.log";
  Log::SetFile(file);
  testing::internal::CaptureStderr();
  Log::Line("v1 \nboard");
  Log::Warning("real warning");
  Log::SetVerbose(true);
  Log::Line("verbose line");
  // Switched off again so that the later tests do not print their lines.
  Log::SetVerbose(false);
  const std::string console = testing::internal::GetCapturedStderr();
  Log::SetFile({});
  EXPECT_EQ(console, "[warning] real warning\n[info] verbose line\n");
  EXPECT_EQ(Engine::Files::ReadAll(file).value(), "[info] v1 \nboard\n[warning] real warning\n[info] verbose line\n");
}

TEST(Log, UnopenableFileIsSkippedAndLoggingGoesOn) {
  TempDir dir;
  Log::Capture capture;
  Log::SetFile(dir.Path());  // a folder cannot be opened as a file
  Log::Line("still logged");
  Log::SetFile({});
  EXPECT_TRUE(capture.Contains(LogLevel::Line, "still logged"));
}

TEST(Log, LinesFromSeveralThreadsAreAllKept) {
  Log::Capture capture;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([] {
      for (int i = 0; i < 250; ++i) Log::Line("worker line");
    });
  }
  // The entries may be counted only after the threads have ended: 4 threads with 250 lines each
  // make 1000.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(capture.Entries().size(), 1000u);
}

}  // namespace
