#pragma once

#include <array>

#include "engine/scene/game_object.h"
#include "profile/classic_records.h"

namespace Engine {
class Text;
}

namespace Tundrel {

class UiKit;

// The Classic part of the records popup: one row per board size and colour count, with the best
// result of each goal ("Highest score": the best score; "Clear the board": cleared, or the fewest
// cats left) and a dash where no match of that kind was finished. Cells that are gone are skipped.
class ClassicRecordsSection : public Engine::Component {
 public:
  static constexpr int kSizes = 3;
  static constexpr int kColourCounts = ClassicChoice::kMaxColours - ClassicChoice::kMinColours + 1;
  static constexpr int kRows = kSizes * kColourCounts;

  void Show(const ClassicRecords& records);

  // What a cell says for a goal's best result (none: nothing finished yet).
  static std::string CellText(ClassicGoal goal, const std::optional<ClassicRecords::Best>& best);
  // The choice a row stands for (sizes from small to large, colours from three to five).
  static ClassicChoice RowChoice(int row, ClassicGoal goal);

  std::array<Engine::Handle<Engine::Text>, kRows> _scoreCells;
  std::array<Engine::Handle<Engine::Text>, kRows> _clearCells;
};

// Builds the section "ClassicRecords" under `parent` (a group filling the popup's panel below its
// tabs): the column heads and a row per size and colour count, with the cells
// "textClassicRecordN_Score" and "textClassicRecordN_Clear".
ClassicRecordsSection& BuildClassicRecordsSection(const UiKit& kit, Engine::GameObject& parent);

}  // namespace Tundrel
