/*
 * Keeps one Classic choice while the player edits it and hands it to the caller's callback on
 * play. Show must run first, as it supplies the records, the callback and the starting choice.
 * Each press then changes the choice and calls Refresh, which repaints the buttons and texts from
 * it, so no button keeps a state of its own.
 */
#include "menus/classic_chooser_popup_ui.h"

#include "engine/base/translation.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/number_format.h"
#include "engine/ui/text.h"

namespace Tundrel {

void ClassicChooserPopupUI::Show(ClassicRecords records,
                                 std::function<void(const ClassicChoice&)> onPlay) {
  _records = std::move(records);
  _onPlay = std::move(onPlay);
  // Starts from the last recorded choice, or from a default one when there is none. It reads the
  // member because the parameter has been moved from.
  _choice = _records.LastChoice().value_or(ClassicChoice{});
  // Painted before the popup is shown, so it opens with the right buttons marked.
  Refresh();
  BasePopupUI::Show();
}

void ClassicChooserPopupUI::Choose(Option option) {
  switch (option) {
    case kSmall:
      _choice.size = ClassicSize::Small;
      break;
    case kNormal:
      _choice.size = ClassicSize::Normal;
      break;
    case kLarge:
      _choice.size = ClassicSize::Large;
      break;
    case kColours3:
      _choice.colours = 3;
      break;
    case kColours4:
      _choice.colours = 4;
      break;
    case kColours5:
      _choice.colours = 5;
      break;
    case kGoalScore:
      // A goal press rebuilds the whole choice from its size and colours. The clearable switch is
      // not passed on, so a setting made by hand gives way to what For returns, even when the goal
      // was already chosen.
      _choice = ClassicChoice::For(_choice.size, _choice.colours, ClassicGoal::HighestScore);
      break;
    case kGoalClear:
      _choice = ClassicChoice::For(_choice.size, _choice.colours, ClassicGoal::ClearBoard);
      break;
    case kOptionCount:
      break;
  }
  Refresh();
}

void ClassicChooserPopupUI::OnClearablePressed() {
  _choice.clearable = !_choice.clearable;
  Refresh();
}

void ClassicChooserPopupUI::OnPlayPressed() {
  Hide();
  // The callback receives a reference to the member, so it must copy the choice to keep it.
  if (_onPlay) _onPlay(_choice);
}

std::string ClassicChooserPopupUI::BestText(const ClassicChoice& choice,
                                            const std::optional<ClassicRecords::Best>& best) {
  if (!best) return Engine::Tr("No best result yet");
  const ClassicResult& result = best->result;
  // The goal decides what counts as best: under the score goal the points show even if the board
  // was cleared.
  if (choice.goal == ClassicGoal::HighestScore)
    return Engine::FormatText(Engine::Tr("Best: {0} points"), {Engine::FormatN0(result.score)});
  if (result.Cleared())
    return Engine::FormatText(Engine::Tr("Best: board cleared, {0} points"), {Engine::FormatN0(result.score)});
  // The count picks the wording as well as the number: 1 gives "1 cat left", 7 gives "7 cats
  // left".
  return Engine::FormatText(Engine::TrN("Best: {0} cat left", "Best: {0} cats left", result.tilesLeft),
                            {Engine::FormatN0(result.tilesLeft)});
}

// Derived from the choice, so at most one option per row is marked. A colour count outside 3 to 5
// marks none.
bool ClassicChooserPopupUI::IsChosen(Option option) const {
  switch (option) {
    case kSmall:
      return _choice.size == ClassicSize::Small;
    case kNormal:
      return _choice.size == ClassicSize::Normal;
    case kLarge:
      return _choice.size == ClassicSize::Large;
    case kColours3:
      return _choice.colours == 3;
    case kColours4:
      return _choice.colours == 4;
    case kColours5:
      return _choice.colours == 5;
    case kGoalScore:
      return _choice.goal == ClassicGoal::HighestScore;
    case kGoalClear:
      return _choice.goal == ClassicGoal::ClearBoard;
    case kOptionCount:
      break;
  }
  return false;
}

void ClassicChooserPopupUI::Refresh() {
  for (int k = 0; k < kOptionCount; ++k) {
    const bool chosen = IsChosen(static_cast<Option>(k));
    if (Engine::Image* face = _optionFaces[static_cast<std::size_t>(k)].Get())
      face->SetSprite(chosen ? _chosenFace : _otherFace);
    if (Engine::Button* button = _optionButtons[static_cast<std::size_t>(k)].Get()) {
      // Changed along with the face, or a press would flash the other state's colour.
      button->SetPressedSprite(chosen ? _chosenPressed : _otherPressed);
    }
  }
  if (Engine::Text* label = _clearableLabel.Get()) {
    label->SetText(_choice.clearable ? Engine::Tr("Always clearable: On") : Engine::Tr("Always clearable: Off"));
  }
  if (Engine::Text* label = _bestLabel.Get())
    label->SetText(BestText(_choice, _records.BestFor(_choice)));
}

}  // namespace Tundrel
