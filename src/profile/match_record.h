#pragma once

#include <memory>

#include "engine/base/saturating.h"

namespace Tundrel {

// The stage and score one match reached, and whether it is the match kept in the match file that
// can be resumed. Records are shared: the profile's list, the memory cache and a restart request
// hold the same record, so marking it as playing marks the profile's own entry.
class MatchRecord {
 public:
  int stage = 0;
  int score = 0;
  bool isPlaying = false;

  // The coins a restart of this match from its stage costs: 2 + 2 per stage, held at the top of
  // the coin range, so no stage (a stored record holds any number) makes the price wrap to nothing
  // or below.
  int RestartPrice() const { return Engine::SaturatingAdd(Engine::SaturatingAdd(stage, stage), 2); }
};

using MatchRecordPtr = std::shared_ptr<MatchRecord>;

}  // namespace Tundrel
