/*
 * Assembles the Classic screen around one controller: first the card under the board and the
 * controller itself, then the display canvas with its buttons, panel and texts, then a popup layer
 * holding the two dialogs. Each finished part is handed to the controller as a handle, and the
 * buttons reach back to it through a handle too, so neither side keeps a bare reference to the
 * other. Most parts of the display are created without a place and get one from the onRelayout
 * function. The controller is opened last, when all of this is wired.
 */
#include "game_screen/classic_screen_builder.h"

#include <stdexcept>

#include "core/locator.h"
#include "core/screen/camera_auto_size.h"
#include "engine/base/translation.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/focus_ring.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game_screen/classic_game_controller.h"
#include "game_screen/game_hud_builder.h"
#include "game_screen/hud_build_context.h"
#include "menus/setting_popup_builder.h"
#include "menus/setting_popup_ui.h"
#include "presentation/board_templates.h"
#include "presentation/tile_renderer_config.h"
#include "widgets/base_popup_ui.h"
#include "widgets/popup_frame.h"

namespace Tundrel {

namespace {

// Below the display's order 0, so the card is drawn behind it.
constexpr int kClassicCardOrder = -10;
constexpr float kClassicRoundButtonWidth = 140.0f;
constexpr float kClassicRoundButtonGap = 20.0f;
constexpr float kClassicCaptionSize = 40.0f;
constexpr float kClassicValueSize = 70.0f;
constexpr float kClassicSmallScoreSize = 0.55f;
constexpr float kClassicLargeScoreSize = 1.0f;

// T is deduced from the argument's declared type, so the handle has exactly that type and not a
// base class's.
template <class T>
Engine::Handle<T> ClassicHandleTo(T& component) {
  return Engine::GameObject::HandleOf(component);
}

// Runs a controller operation while the controller is alive.
std::function<void()> ClassicCall(const Engine::Handle<ClassicGameController>& controller,
                           void (ClassicGameController::*action)()) {
  // The handle is copied into the closure and looked up at each press: once the controller is
  // gone, the button does nothing.
  return [controller, action] {
    if (ClassicGameController* target = controller.Get()) (target->*action)();
  };
}

// Places `object` in the display's canvas for a layout.
void ClassicPut(Engine::GameObject& object, const Place& where) {
  // The rect is used without a check, so the object must be one that has a RectTransform, as the
  // canvas's children do.
  Engine::RectTransform& rect = *object.Rect();
  rect.SetAnchor(where.anchor);
  rect.SetPivot(where.pivot);
  rect.SetAnchoredPosition(where.position);
  rect.SetSizeDelta(where.size);
}

// One column of the score panel: a small caption over its read-out, a third of the panel wide.
Engine::Text& ClassicReadOut(const UiKit& kit, Engine::GameObject& panel, const std::string& name, std::string caption,
                      float anchorX) {
  // The caption hangs from the panel's top and the read-out stands on its bottom, so the two stay
  // apart only while the panel is tall enough. At the layout's 230 units the caption spans 146 to
  // 196 from the bottom and the read-out 40 to 140.
  kit.Label(panel, name + "Caption", std::move(caption), kClassicCaptionSize, {{anchorX, 1}, {0.5f, 1}, {0, -34}, {300, 50}},
            UiKit::kMuted);
  return kit.Label(panel, name, "0", kClassicValueSize, {{anchorX, 0}, {0.5f, 0}, {0, 40}, {300, 100}},
                   Engine::Color::Hex(0x5a3296));
}

void ClassicBuildResultPopup(Engine::GameObject& layer, const UiKit& kit, ClassicGameController& controller) {
  const Engine::Handle<ClassicGameController> self = ClassicHandleTo(controller);
  PopupFrame frame = BuildPopupFrame(layer, kit, "ClassicResultPopup", {900, 820});
  Engine::Text& title = kit.Label(frame.panel, "textClassicResultTitle", "", 80, {{0.5f, 1}, {0.5f, 1}, {0, -60}, {800, 120}});
  Engine::Text& detail = kit.Label(frame.panel, "textClassicResultScore", "", 60, {{0.5f, 1}, {0.5f, 1}, {0, -210}, {800, 90}},
                                   UiKit::kMuted);
  Engine::Text& best = kit.Label(frame.panel, "textClassicResultBest", "", 60, {{0.5f, 1}, {0.5f, 1}, {0, -320}, {800, 90}},
                                 UiKit::kScore);
  // The buttons are 350 wide and centred 205 to either side of the middle, which leaves 60 units
  // between them and 70 to each edge of the 900 unit panel. Of the two, Menu is marked as the
  // cancel choice.
  kit.TextButton(frame.panel, "buttonClassicMenu", "blue", Engine::Tr("MENU"), {{0.5f, 0}, {0.5f, 0}, {-205, 70}, {350, 150}},
                 ClassicCall(self, &ClassicGameController::OnResultMenuPressed))
      .SetCancel(true);
  kit.TextButton(frame.panel, "buttonClassicAgain", "green", Engine::Tr("PLAY AGAIN"),
                 {{0.5f, 0}, {0.5f, 0}, {205, 70}, {350, 150}}, ClassicCall(self, &ClassicGameController::OnPlayAgainPressed));
  BasePopupUI& popup = frame.root.AddComponent<BasePopupUI>();
  popup._imgCover = ClassicHandleTo(frame.cover);
  popup._transformPanel = frame.panel.Handle();
  // Hidden until there is a result to show; the handles taken below refer to the inactive dialog's
  // parts.
  frame.root.SetActive(false);
  controller._resultPopup = ClassicHandleTo(popup);
  controller._textResultTitle = ClassicHandleTo(title);
  controller._textResultDetail = ClassicHandleTo(detail);
  controller._textResultBest = ClassicHandleTo(best);
}

}  // namespace

ClassicGameController& BuildClassicScreen(Engine::Scene& scene, const ClassicScreenParts& parts) {
  // Both requirements are checked before the first object is created, so a throw leaves the scene
  // as it was.
  const auto& fitter = GameCore::Locator<GameCore::CameraAutoSize>::Instance();
  if (fitter == nullptr) throw std::logic_error("The Classic screen needs the scene's camera fitter; add the camera first");
  if (parts.board.tiles == nullptr) throw std::logic_error("The Classic screen needs the tile pictures; load tiles.json first");
  const UiKit& kit = parts.kit;

  Engine::GameObject& board = scene.CreateObject("ClassicBoard");
  auto& card = board.AddChild("BoardCard").AddComponent<Engine::SpriteRenderer>(parts.board.boardCard);
  // Sliced drawing keeps the card's corners in shape while it is stretched to boards of different
  // sizes.
  card.SetSliced(true);
  card.SetColor(Engine::Color::White().WithAlpha(0.85f));
  card.SetSortingOrder(kClassicCardOrder);
  ClassicGameController& controller = scene.CreateObject("ClassicGameController")
                                          .AddComponent<ClassicGameController>(parts.input, ClassicHandleTo(*fitter),
                                                                               parts.board.tiles, parts.board.captions);
  const Engine::Handle<ClassicGameController> self = ClassicHandleTo(controller);
  controller._boardCard = ClassicHandleTo(card);
  controller._tileTemplate = BoardTemplates::TileView(*parts.board.tiles);
  controller._scoreTemplate = BoardTemplates::TextScore("TextScoreClassic", kClassicSmallScoreSize);
  controller._cursorPicture = parts.cursor;
  controller._focus = ClassicHandleTo(parts.focus);
  // The ring must not read the keyboard by itself: the controller sees each key first and passes
  // on those it does not use, so one press is not handled twice.
  parts.focus.SetReadsKeys(false);

  Engine::GameObject& canvas = kit.Canvas(scene, "ClassicHud", kHudSortingOrder);
  Engine::Button& menu = kit.IconButton(canvas, "buttonMenu", "blue", "icon_menu", {},
                                        ClassicCall(self, &ClassicGameController::OnMenuPressed));
  Engine::Button& hint = kit.IconButton(canvas, "buttonHint", "orange", "icon_hint", {},
                                        ClassicCall(self, &ClassicGameController::ShowHint));
  Engine::Text& mode = kit.Label(canvas, "textClassicMode", "", 46, {}, UiKit::kInk);
  mode.SetAlignment(Engine::HorizontalAlign::Right, Engine::VerticalAlign::Middle);
  Engine::Image& panel = kit.Picture(canvas, "panelClassicScore", "panel_card", {});
  // The panel is only a background, so it lets touches through.
  panel.SetCatchesTouches(false);
  // The anchors are the middles of three equal columns: on a panel 900 wide they fall at 150, 450
  // and 750, so the 300 unit labels meet without overlapping.
  Engine::Text& score = ClassicReadOut(kit, panel.Owner(), "textClassicScore", Engine::Tr("SCORE"), 0.5f);
  Engine::Text& best = ClassicReadOut(kit, panel.Owner(), "textClassicBest", Engine::Tr("BEST"), 1.0f / 6.0f);
  Engine::Text& left = ClassicReadOut(kit, panel.Owner(), "textClassicLeft", Engine::Tr("CATS LEFT"), 5.0f / 6.0f);
  Engine::Text& caption = kit.Label(canvas, "textClassicCaption", "", 130, {}, UiKit::kPaper);
  caption.SetOutline(Engine::Color::Hex(0x7a3b8f), 8.0f);
  caption.Owner().SetActive(false);
  controller._textMode = ClassicHandleTo(mode);
  controller._textScore = ClassicHandleTo(score);
  controller._textBest = ClassicHandleTo(best);
  controller._textLeft = ClassicHandleTo(left);
  controller._textCaption = ClassicHandleTo(caption);

  const Engine::ObjectHandle menuObject = menu.Owner().Handle();
  const Engine::ObjectHandle hintObject = hint.Owner().Handle();
  const Engine::ObjectHandle modeObject = mode.Owner().Handle();
  const Engine::ObjectHandle panelObject = panel.Owner().Handle();
  const Engine::ObjectHandle captionObject = caption.Owner().Handle();
  // Captures handles by value because the function outlives this call; a part that no longer
  // exists is skipped. The rectangles come from the layout in canvas units.
  controller.onRelayout = [menuObject, hintObject, modeObject, panelObject, captionObject](const ClassicLayout& layout) {
    const HudRect& row = layout.statusRow;
    if (Engine::GameObject* object = menuObject.Get()) ClassicPut(*object, PlaceOf({row.x, row.y + 5, kClassicRoundButtonWidth, row.height - 10}));
    if (Engine::GameObject* object = hintObject.Get()) {
      ClassicPut(*object, PlaceOf({row.x + kClassicRoundButtonWidth + kClassicRoundButtonGap, row.y + 5, kClassicRoundButtonWidth, row.height - 10}));
    }
    // The mode text starts after both buttons and their gaps, 2 * (140 + 20) = 320 units into the
    // row, and runs to the row's right edge, where its right alignment puts the words.
    const float modeLeft = row.x + 2 * (kClassicRoundButtonWidth + kClassicRoundButtonGap);
    if (Engine::GameObject* object = modeObject.Get()) ClassicPut(*object, PlaceOf({modeLeft, row.y, row.Right() - modeLeft, row.height}));
    if (Engine::GameObject* object = panelObject.Get()) ClassicPut(*object, PlaceOf(layout.scorePanel));
    if (Engine::GameObject* object = captionObject.Get()) {
      // The caption is centred on the board and as wide as it, whatever the board's size.
      ClassicPut(*object, PlaceAt({layout.board.CentreX(), layout.board.CentreY()}, {layout.board.width, 200}));
    }
  };

  // The dialogs draw above the whole display from a layer of their own.
  Engine::GameObject& popups = kit.Group(canvas, kPopupLayerName, {});
  // The layer covers the whole canvas, so dialogs placed inside it are measured against the full
  // screen.
  popups.Rect()->Stretch();
  Engine::Canvas& layer = popups.AddComponent<Engine::Canvas>();
  layer.SetOverrideSorting(true);
  layer.SetSortingOrder(kPopupSortingOrder);
  ClassicBuildResultPopup(popups, kit, controller);
  SettingPopupUI& settings = BuildSettingPopup(popups, kit, SettingPopupOptions{parts.sharePicture, parts.onQuit, true});
  // The controller's field holds a BasePopupUI handle, so this one is made from the base pointer
  // and the dialog's own life instead of through ClassicHandleTo.
  controller._settingPopup = Engine::Handle<BasePopupUI>(&settings, settings.Life());
  // Must stay last: opening uses the handles, templates and onRelayout set above.
  controller.Open();
  return controller;
}

}  // namespace Tundrel
