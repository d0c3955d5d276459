/*
 * Assembles the stage game's display on one canvas object that carries both the UIController and
 * the HudLayoutFollower. The section builders fill it through a shared HudBuildContext, and the
 * popups go onto a nested canvas with a higher sorting order. The three small functions at the end
 * start from the controller's owner, which is that same canvas object.
 */
#include "game_screen/game_hud_builder.h"

#include "core/signals.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game_screen/hud_build_context.h"
#include "widgets/toast.h"
#include "game_screen/ui_controller.h"
#include "menus/lose_popup_builder.h"
#include "menus/lose_popup_ui.h"
#include "menus/setting_popup_builder.h"
#include "menus/setting_popup_ui.h"
#include "menus/tutorial_tip_popup_builder.h"
#include "menus/tutorial_tip_popup_ui.h"
#include "profile/user_data.h"

namespace Tundrel {

UIController& BuildGameHud(Engine::Scene& scene, const UiKit& kit, const HudLayout& layout,
                           const GameHudOptions& options) {
  Engine::GameObject& canvas = kit.Canvas(scene, "GameHud", kHudSortingOrder);
  UIController& ui = canvas.AddComponent<UIController>();
  // The follower also gets the original tile's height divided by its width, so a later layout can
  // keep the tile's proportions.
  HudLayoutFollower& follower = canvas.AddComponent<HudLayoutFollower>(
      layout, layout.originalTileSize.y / layout.originalTileSize.x);
  // The context refers to the canvas, kit, follower and controller, so these must exist before the
  // sections are built.
  HudBuildContext context{canvas, kit, follower, ui};
  BuildHudTopPanel(context);
  BuildHudPowerupBar(context);
  BuildHudOverlays(context, options.colourPictures);

  // The popups draw above the whole display from a layer of their own.
  Engine::GameObject& popups = kit.Group(canvas, kPopupLayerName, {});
  popups.Rect()->Stretch();
  Engine::Canvas& layer = popups.AddComponent<Engine::Canvas>();
  layer.SetOverrideSorting(true);
  layer.SetSortingOrder(kPopupSortingOrder);
  ui.tutorialTipPopupUI = Engine::GameObject::HandleOf(BuildTutorialTipPopup(popups, kit));
  ui.losePopupUI = Engine::GameObject::HandleOf(BuildLosePopup(popups, kit));
  ui.settingPopupUI = Engine::GameObject::HandleOf(BuildSettingPopup(
      popups, kit, SettingPopupOptions{options.sharePicture, options.onQuit, true}));

  // The display lives in the scene and the kit outlives every scene.
  ui.showNotice = [&scene, &kit](const std::string& text) { ShowToast(scene, kit, text); };
  // Runs the handler once by hand, so the display does not wait for the first signal to be brought
  // up to date.
  ui.OnHighScoreUpdated(HighScoreUpdatedSignal());
  return ui;
}

void MoveAboveBoard(UIController& ui) { ui.Owner().SetAsLastSibling(); }

HudLayoutFollower* LayoutFollowerOf(UIController& ui) {
  return ui.Owner().GetComponent<HudLayoutFollower>();
}

// Finds the layer by the name it was created with, so both places must use kPopupLayerName.
Engine::GameObject* PopupLayerOf(UIController& ui) { return ui.Owner().FindChild(kPopupLayerName); }

}  // namespace Tundrel
