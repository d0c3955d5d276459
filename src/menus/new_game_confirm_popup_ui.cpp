/*
 * Keeps the yes action between showing and answering; each `Show` with an action replaces the
 * previous one.
 */
#include "menus/new_game_confirm_popup_ui.h"

namespace Tundrel {

void NewGameConfirmPopupUI::Show(std::function<void()> onYes) {
  _onYes = std::move(onYes);
  BasePopupUI::Show();
}

void NewGameConfirmPopupUI::OnYesPressed() {
  Hide();
  if (_onYes) _onYes();
}

void NewGameConfirmPopupUI::OnNoPressed() { Hide(); }

}  // namespace Tundrel
