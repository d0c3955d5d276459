/*
 * Plays generated Classic matches through ClassicSession against a temporary folder and checks
 * what is left on disk after the pops. The fixture takes a clearing solution from the board
 * generator, and both tests replay it up to its last pop, which ends the match. The first test
 * follows the stored match and the records through normal play, and the second repeats the ending
 * pop with the process stopped at its file writes. Both also compare the stage game's files with
 * their starting text.
 */
#include "rules/classic_session.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/base/files.h"
#include "engine/base/write_batch.h"
#include "engine_base/temp_dir.h"
#include "engine_base/write_stops.h"
#include "rules/classic_board_generator.h"

namespace Tundrel {
namespace {

const ClassicChoice kClear = ClassicChoice::For(ClassicSize::Small, 4, ClassicGoal::ClearBoard);
constexpr std::uint64_t kSeed = 12;

std::optional<std::string> Stored(const TempDir& dir, const char* name) {
  return Engine::Files::ReadAll(dir / name);
}

class ClassicSessionTest : public ::testing::Test {
 protected:
  // The solution fits only the board it was generated with, so size, 4 and kSeed must agree with
  // kClear and the seed given to Start.
  ClassicSessionTest() : solution(ClassicBoardGenerator(8, 8, 4).Clearable(kSeed).solution) {
    // The stage game's match and profile, which a Classic match must leave byte for byte.
    std::ofstream(dir / "SaveGame.data") << "{\"stage\":3}";
    std::ofstream(dir / "UserData.data") << "{\"coin\":7}";
  }
  void ExpectStageFilesUntouched() {
    // An empty optional never equals a string, so a deleted file fails here just as a changed one
    // does.
    EXPECT_EQ(Stored(dir, "SaveGame.data"), "{\"stage\":3}");
    EXPECT_EQ(Stored(dir, "UserData.data"), "{\"coin\":7}");
  }

  TempDir dir;
  std::vector<TilePos> solution;
};

TEST_F(ClassicSessionTest, EveryPopIsStoredAndTheEndIsRecordedOnce) {
  ClassicSession session = ClassicSession::Start(kClear, kSeed, dir.Path());
  EXPECT_TRUE(ClassicSession::HasStoredMatch(dir.Path()));
  EXPECT_EQ(ClassicRecords::Load(dir.Path()).LastChoice(), kClear);
  // Leaves the last pop for later: with 3 pops, k takes 0 and 1. Writing k + 1 on the left also
  // avoids size() - 1 wrapping round on an empty solution.
  for (std::size_t k = 0; k + 1 < solution.size(); ++k) {
    ASSERT_GE(session.Pop(solution[k].col, solution[k].row).outcome.tiles, 2);
    const std::optional<ClassicSession> resumed = ClassicSession::Resume(dir.Path());
    ASSERT_TRUE(resumed) << "after pop " << k;
    ASSERT_EQ(resumed->Match().ToJson(), session.Match().ToJson()) << "after pop " << k;
  }
  EXPECT_EQ(session.Pop(-1, -1).outcome.tiles, 0);
  const ClassicSession::Turn last = session.Pop(solution.back().col, solution.back().row);
  EXPECT_TRUE(last.outcome.ended);
  EXPECT_TRUE(last.newBest);
  EXPECT_FALSE(ClassicSession::HasStoredMatch(dir.Path()))
      << "a finished match is not offered to continue";
  const auto best = ClassicRecords::Load(dir.Path()).BestFor(kClear);
  ASSERT_TRUE(best);
  EXPECT_EQ(best->result, session.Match().Result());
  EXPECT_EQ(best->finished, 1);
  ExpectStageFilesUntouched();

  // A worse match of the same board counts, but keeps the best.
  ClassicSession second = ClassicSession::Start(
      ClassicChoice{ClassicSize::Small, 4, ClassicGoal::ClearBoard, false}, 3, dir.Path());
  ClassicSession::Turn turn;
  while (!second.Match().Ended()) {
    for (int col = 0; col < 8 && !second.Match().Ended(); ++col) {
      // Ended() is tested again after each pop, so turn still holds the ending pop's result when
      // the loops finish.
      for (int row = 0; row < 8 && !second.Match().Ended(); ++row) turn = second.Pop(col, row);
    }
  }
  EXPECT_EQ(turn.newBest, second.Match().Result().Cleared());
  EXPECT_EQ(ClassicRecords::Load(dir.Path()).BestFor(kClear)->finished, 2);
  ExpectStageFilesUntouched();
}

// Stopped at every file write of the ending pop, the next start finds either the match before
// that pop and no result, or no match and the result counted once.
TEST_F(ClassicSessionTest, AKillAtTheEndingPopLosesNothingAndCountsNothingTwice) {
  {
    ClassicSession session = ClassicSession::Start(kClear, kSeed, dir.Path());
    for (std::size_t k = 0; k + 1 < solution.size(); ++k)
      session.Pop(solution[k].col, solution[k].row);
  }
  const std::string match = *Stored(dir, ClassicMatch::kFileName);
  const std::string records = *Stored(dir, ClassicRecords::kFileName);
  const int stops = Engine::Testing::StopAtEveryWrite(
      [&](int writes) {
        // A journal left by the previous stop would otherwise be finished on the next read, over
        // the files restored below.
        std::filesystem::remove(dir / Engine::WriteBatch::kJournalName);
        std::ofstream(dir / ClassicMatch::kFileName) << match;
        std::ofstream(dir / ClassicRecords::kFileName) << records;
        std::optional<ClassicSession> session = ClassicSession::Resume(dir.Path());
        if (!session) ::_exit(3);
        // Set only after Resume, so that just the writes of the ending pop are counted.
        Engine::Files::StopAfterWrites(writes);
        session->Pop(solution.back().col, solution.back().row);
        Engine::Files::StopAfterWrites(0);
      },
      [&](int writes) {
        // The records first: reading them finishes a batch the stop cut short, as the match does.
        const auto best = ClassicRecords::Load(dir.Path()).BestFor(kClear);
        const std::optional<ClassicSession> resumed = ClassicSession::Resume(dir.Path());
        if (resumed) {
          // Comparing with the exact text from before the pop also catches a half-applied one.
          EXPECT_EQ(resumed->Match().ToJson().dump(), match) << "after write " << writes;
          EXPECT_FALSE(best) << "after write " << writes;
        } else {
          ASSERT_TRUE(best) << "after write " << writes;
          EXPECT_EQ(best->finished, 1);
          EXPECT_TRUE(best->result.Cleared());
        }
        ExpectStageFilesUntouched();
      });
  EXPECT_GE(stops, 1);
}

}  // namespace
}  // namespace Tundrel
