/*
 * Fills the Classic table of the records popup, where a row number stands for a pair of board size
 * and colour count. RowChoice turns that number into a choice, and both the builder and Show go
 * through it, so a row's caption and its two results speak of the same board. The builder runs
 * once and stores a handle to each cell; Show may run any number of times and rewrites only the
 * cell texts, through CellText.
 */
#include "menus/classic_records_section.h"

#include <string>

#include "engine/base/translation.h"
#include "engine/ui/image.h"
#include "engine/ui/number_format.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "widgets/ui_kit.h"

namespace Tundrel {

namespace {

// Distances are from the top of the group downwards; a step of 98 with a height of 88 leaves a gap
// of 10 between rows.
constexpr float kRecordsTop = 50.0f;
constexpr float kRecordsHeadSize = 38.0f;
constexpr float kRecordsRowStep = 98.0f;
constexpr float kRecordsRowHeight = 88.0f;

// The order here is the order of the rows, and RowChoice indexes the list by size, so it needs
// kSizes entries.
const ClassicSize kRecordSizes[] = {ClassicSize::Small, ClassicSize::Normal, ClassicSize::Large};

}  // namespace

// The quotient picks the size and the remainder the colours. With three colour counts, row 5 gives
// 5 / 3 = 1, the normal board, and 5 % 3 = 2, two colours above the minimum. The row must lie in
// 0..kRows - 1, since nothing here checks it.
ClassicChoice ClassicRecordsSection::RowChoice(int row, ClassicGoal goal) {
  return ClassicChoice::For(kRecordSizes[row / kColourCounts], ClassicChoice::kMinColours + row % kColourCounts, goal);
}

std::string ClassicRecordsSection::CellText(ClassicGoal goal, const std::optional<ClassicRecords::Best>& best) {
  if (!best) return "–";
  const ClassicResult& result = best->result;
  if (goal == ClassicGoal::HighestScore) return Engine::FormatN0(result.score);
  if (result.Cleared()) return Engine::Tr("Cleared");
  // The count is passed twice: as a number to choose the singular or plural wording, and as
  // formatted text to fill {0}.
  return Engine::FormatText(Engine::TrN("{0} cat left", "{0} cats left", result.tilesLeft),
                            {Engine::FormatN0(result.tilesLeft)});
}

// The records are read during the call and not kept, so a later result appears only after another
// Show.
void ClassicRecordsSection::Show(const ClassicRecords& records) {
  for (int row = 0; row < kRows; ++row) {
    const auto index = static_cast<std::size_t>(row);
    if (Engine::Text* cell = _scoreCells[index].Get()) {
      cell->SetText(CellText(ClassicGoal::HighestScore, records.BestFor(RowChoice(row, ClassicGoal::HighestScore))));
    }
    if (Engine::Text* cell = _clearCells[index].Get()) {
      cell->SetText(CellText(ClassicGoal::ClearBoard, records.BestFor(RowChoice(row, ClassicGoal::ClearBoard))));
    }
  }
}

ClassicRecordsSection& BuildClassicRecordsSection(const UiKit& kit, Engine::GameObject& parent) {
  Engine::GameObject& group = kit.Group(parent, "ClassicRecords", Place{});
  group.Rect()->Stretch();
  ClassicRecordsSection& section = group.AddComponent<ClassicRecordsSection>();
  const Engine::Vector2 top{0.5f, 1.0f};
  // The column heads take two lines where a language needs them.
  kit.Label(group, "textClassicRecordsBoard", Engine::Tr("Board"), kRecordsHeadSize, {top, top, {-236, -kRecordsTop}, {360, 96}},
            UiKit::kMuted);
  kit.Label(group, "textClassicRecordsScore", Engine::Tr("Highest score"), kRecordsHeadSize,
            {top, top, {60, -kRecordsTop}, {250, 96}}, UiKit::kMuted)
      .SetWrap(true);
  kit.Label(group, "textClassicRecordsClear", Engine::Tr("Clear the board"), kRecordsHeadSize,
            {top, top, {310, -kRecordsTop}, {250, 96}}, UiKit::kMuted)
      .SetWrap(true);
  // Cells start as dashes and keep them until Show runs.
  for (int row = 0; row < ClassicRecordsSection::kRows; ++row) {
    // The goal given here does not matter to the caption, which uses only the width, height and
    // colours.
    const ClassicChoice choice = ClassicRecordsSection::RowChoice(row, ClassicGoal::HighestScore);
    const std::string prefix = "textClassicRecord" + std::to_string(row);
    // Row 0 sits at -50 - 100 = -150, below the column heads, and row 2 at -150 - 2 * 98 = -346.
    const float y = -kRecordsTop - 100.0f - static_cast<float>(row) * kRecordsRowStep;
    Engine::Image& card = kit.Picture(group, prefix, "panel_card", {top, top, {0, y}, {880, kRecordsRowHeight}});
    card.SetCatchesTouches(false);
    const std::string board = Engine::FormatText(
        Engine::TrN("{0} × {1}, {2} colour", "{0} × {1}, {2} colours", choice.colours),
        {std::to_string(choice.Width()), std::to_string(choice.Height()), std::to_string(choice.colours)});
    kit.Label(card.Owner(), prefix + "Board", board, 42, {{0, 0.5f}, {0, 0.5f}, {24, 0}, {360, 80}}, UiKit::kInk,
              Engine::HorizontalAlign::Left);
    // The card is centred in the group, so the offsets 60 and 310 put the two cells under the
    // column heads placed at the same offsets.
    Engine::Text& score = kit.Label(card.Owner(), prefix + "_Score", "–", 46, {kCentre, kCentre, {60, 0}, {240, 80}},
                                    Engine::Color::Hex(0x5a3296));
    Engine::Text& clear = kit.Label(card.Owner(), prefix + "_Clear", "–", 42, {kCentre, kCentre, {310, 0}, {240, 80}},
                                    Engine::Color::Hex(0x5a3296));
    section._scoreCells[static_cast<std::size_t>(row)] = Engine::GameObject::HandleOf(score);
    section._clearCells[static_cast<std::size_t>(row)] = Engine::GameObject::HandleOf(clear);
  }
  return section;
}

}  // namespace Tundrel
