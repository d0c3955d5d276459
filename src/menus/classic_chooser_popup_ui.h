#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/render/sprite.h"
#include "engine/scene/game_object.h"
#include "profile/classic_choice.h"
#include "profile/classic_records.h"
#include "widgets/base_popup_ui.h"

namespace Engine {
class Image;
class Button;
class Text;
}  // namespace Engine

namespace Tundrel {

// The Classic mode's chooser: board size, colours, goal and whether the board is built so that
// it can always be cleared, with the best result of the chosen size, colours and goal. It opens
// on the choice last played (or a normal board of five colours for the highest score). Play
// closes it and hands the choice on; the close button only closes it. Choosing a goal sets the
// clearable switch to that goal's usual value (on for "Clear the board").
class ClassicChooserPopupUI : public BasePopupUI {
 public:
  enum Option {
    kSmall,
    kNormal,
    kLarge,
    kColours3,
    kColours4,
    kColours5,
    kGoalScore,
    kGoalClear,
    kOptionCount
  };

  using BasePopupUI::Show;
  void Show(ClassicRecords records, std::function<void(const ClassicChoice&)> onPlay);

  const ClassicChoice& Choice() const { return _choice; }
  void Choose(Option option);
  void OnClearablePressed();
  void OnPlayPressed();
  void OnClosePressed() { Hide(); }

  // What the best-result line says for a choice's best (none: nothing finished yet).
  static std::string BestText(const ClassicChoice& choice,
                              const std::optional<ClassicRecords::Best>& best);

  // Wired by the builder: each option's button face, the clearable switch's label, the best line,
  // and the faces an option shows chosen and not.
  std::array<Engine::Handle<Engine::Image>, kOptionCount> _optionFaces;
  std::array<Engine::Handle<Engine::Button>, kOptionCount> _optionButtons;
  Engine::Handle<Engine::Text> _clearableLabel;
  Engine::Handle<Engine::Text> _bestLabel;
  Engine::SpritePtr _chosenFace, _chosenPressed, _otherFace, _otherPressed;

 private:
  bool IsChosen(Option option) const;
  void Refresh();

  ClassicChoice _choice;
  ClassicRecords _records;
  std::function<void(const ClassicChoice&)> _onPlay;
};

}  // namespace Tundrel
