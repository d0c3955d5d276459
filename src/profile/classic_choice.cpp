/*
 * Turns a Classic choice into the names and record key that are stored, reads names back, and
 * ranks two results under a goal.
 */
#include "profile/classic_choice.h"

namespace Tundrel {

// Leaves out clearable, so boards with and without it share one record.
std::string ClassicChoice::RecordKey() const {
  std::string key(ClassicSizeName(size));
  key += '-';
  key += std::to_string(colours);
  key += '-';
  key += ClassicGoalName(goal);
  return key;
}

std::string_view ClassicSizeName(ClassicSize size) {
  switch (size) {
    case ClassicSize::Small:
      return "small";
    case ClassicSize::Large:
      return "large";
    case ClassicSize::Normal:
      break;
  }
  return "normal";
}

std::string_view ClassicGoalName(ClassicGoal goal) {
  return goal == ClassicGoal::ClearBoard ? "clear" : "score";
}

// Searches through ClassicSizeName, so each spelling stands in one place; the match is exact, case
// included.
std::optional<ClassicSize> ClassicSizeNamed(std::string_view name) {
  for (const ClassicSize size : {ClassicSize::Small, ClassicSize::Normal, ClassicSize::Large}) {
    if (ClassicSizeName(size) == name) return size;
  }
  return std::nullopt;
}

std::optional<ClassicGoal> ClassicGoalNamed(std::string_view name) {
  for (const ClassicGoal goal : {ClassicGoal::HighestScore, ClassicGoal::ClearBoard}) {
    if (ClassicGoalName(goal) == name) return goal;
  }
  return std::nullopt;
}

// For ClearBoard, 3 left with 100 points beats 5 left with 900. A full tie beats nothing.
bool ClassicResult::Beats(const ClassicResult& other, ClassicGoal goal) const {
  if (goal == ClassicGoal::ClearBoard && tilesLeft != other.tilesLeft)
    return tilesLeft < other.tilesLeft;
  return score > other.score;
}

}  // namespace Tundrel
