/*
 * Assembles the new game question from the shared popup frame: a title, a warning and two buttons
 * side by side. The press handlers are tied to the frame's object first, and the component they
 * call is added to that object afterwards, then given the cover and the panel it works with.
 */
#include "menus/new_game_confirm_popup_builder.h"

#include "engine/base/translation.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "widgets/ui_kit.h"
#include "menus/new_game_confirm_popup_ui.h"
#include "widgets/popup_frame.h"

namespace Tundrel {

NewGameConfirmPopupUI& BuildNewGameConfirmPopup(Engine::GameObject& canvas, const UiKit& kit) {
  PopupFrame frame = BuildPopupFrame(canvas, kit, "newGameConfirmPopupUI", {860, 640});
  const Engine::ObjectHandle popup = frame.root.Handle();
  using P = NewGameConfirmPopupUI;
  kit.Label(frame.panel, "textNewGameTitle", Engine::Tr("NEW GAME?"), 80,
            {{0.5f, 1}, {0.5f, 1}, {0, -50}, {760, 110}});
  Engine::Text& text =
      kit.Label(frame.panel, "textNewGameWarning", Engine::Tr("Your saved game will be lost."), 50,
                {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {720, 150}}, UiKit::kMuted);
  text.SetWrap(true);
  // No and Yes stand mirrored about the panel's middle: 320 wide and centred at -190 and 190, they
  // span -350 to -30 and 30 to 350, leaving 60 between them.
  kit.TextButton(frame.panel, "buttonNo", "grey", Engine::Tr("No"),
                 {{0.5f, 0}, {0.5f, 0}, {-190, 60}, {320, 140}}, CallOn<P>(popup, &P::OnNoPressed))
      .SetCancel(true);
  kit.TextButton(frame.panel, "buttonYes", "green", Engine::Tr("Yes"),
                 {{0.5f, 0}, {0.5f, 0}, {190, 60}, {320, 140}}, CallOn<P>(popup, &P::OnYesPressed));
  P& confirm = frame.root.AddComponent<P>();
  confirm._imgCover = Engine::GameObject::HandleOf(frame.cover);
  confirm._transformPanel = frame.panel.Handle();
  frame.root.SetActive(false);
  return confirm;
}

}  // namespace Tundrel
