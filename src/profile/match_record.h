#pragma once

#include <memory>

namespace Tundrel {

// The stage and score one match reached, and whether it is the match kept in the match file that
// can be resumed. Records are shared: the profile's list, the memory cache and a restart request
// hold the same record, so marking it as playing marks the profile's own entry.
class MatchRecord {
 public:
  int stage = 0;
  int score = 0;
  bool isPlaying = false;

  // The coins a restart of this match from its stage costs.
  int RestartPrice() const { return 2 * stage + 2; }
};

using MatchRecordPtr = std::shared_ptr<MatchRecord>;

}  // namespace Tundrel
