#pragma once

#include <functional>

#include "widgets/base_popup_ui.h"

namespace Tundrel {

// Asks before a new match replaces the saved one. Yes closes the popup and runs the stored action
// at once; no only closes it (the action stays stored, uncalled). Shown without an action, yes only
// closes it too.
class NewGameConfirmPopupUI : public BasePopupUI {
 public:
  using BasePopupUI::Show;
  void Show(std::function<void()> onYes);
  void OnYesPressed();
  void OnNoPressed();

 private:
  std::function<void()> _onYes;
};

}  // namespace Tundrel
