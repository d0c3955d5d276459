/*
 * Keeps a running match and its stored files in step: Start or Resume builds the session, then
 * each Pop changes the match in memory first, and the outcome decides whether the match file is
 * rewritten or removed.
 */
#include "rules/classic_session.h"

#include <system_error>

#include "engine/base/write_batch.h"

namespace Tundrel {

ClassicSession ClassicSession::Start(const ClassicChoice& choice, std::uint64_t seed,
                                     std::filesystem::path dataDir) {
  // Loaded first because the next line moves dataDir away.
  ClassicRecords records = ClassicRecords::Load(dataDir);
  ClassicSession session(ClassicMatch(choice, seed), std::move(records), std::move(dataDir));
  session._records.SetLastChoice(choice);
  const Engine::WriteBatch batch;
  session._records.Save(session._dataDir);
  // A board without a single pair is over before it starts; it is not kept to continue.
  if (session._match.Ended()) {
    // Also drops the file of an earlier match, which Resume would otherwise bring back.
    ClassicMatch::RemoveFile(session._dataDir);
  } else {
    session._match.Save(session._dataDir);
  }
  return session;
}

std::optional<ClassicSession> ClassicSession::Resume(std::filesystem::path dataDir) {
  std::optional<ClassicMatch> match = ClassicMatch::Load(dataDir);
  if (!match) return std::nullopt;
  ClassicRecords records = ClassicRecords::Load(dataDir);
  return ClassicSession(std::move(*match), std::move(records), std::move(dataDir));
}

// Checks only that the file exists, so Resume may still return none; a failed lookup reads as
// false instead of throwing.
bool ClassicSession::HasStoredMatch(const std::filesystem::path& dataDir) {
  std::error_code error;
  return std::filesystem::is_regular_file(dataDir / ClassicMatch::kFileName, error);
}

ClassicSession::Turn ClassicSession::Pop(int col, int row) {
  Turn turn;
  turn.outcome = _match.Pop(col, row);
  // Pops on an ended match stop here too, so its result is not recorded again.
  if (turn.outcome.tiles == 0) return turn;
  if (!turn.outcome.ended) {
    _match.Save(_dataDir);
    return turn;
  }
  turn.newBest = _records.Record(_match.Choice(), _match.Result());
  const Engine::WriteBatch batch;
  _records.Save(_dataDir);
  ClassicMatch::RemoveFile(_dataDir);
  return turn;
}

}  // namespace Tundrel
