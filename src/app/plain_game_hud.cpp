/*
 * Builds the widgets of the game's heads-up display in code and stores handles to them in a
 * UIController on the canvas. Each Build function adds one region and fills its own fields of the
 * controller; compound widgets first collect their handles in a Parts value, which is then moved
 * into their component. Overlays, panels and popups are created up front and left inactive, so
 * showing one later means activating it, not building it.
 */
#include "app/plain_game_hud.h"

#include <string>

#include "engine/render/sprite_library.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game_screen/change_tile_color_ui.h"
#include "game_screen/powerup_cell_ui.h"
#include "game_screen/powerup_description_ui.h"
#include "game_screen/ui_controller.h"
#include "game_screen/ui_kit.h"
#include "menus/lose_popup_ui.h"
#include "menus/unlock_item_popup_ui.h"

namespace Tundrel {

namespace {

using Engine::Vector2;

// Points as fractions of a rectangle, from {0, 0} at the bottom left to {1, 1} at the top right. A
// placement below lists the anchor in the parent, the widget's own pivot, the offset between them
// and the size.
constexpr Vector2 kTop{0.5f, 1.0f};
constexpr Vector2 kBottom{0.5f, 0.0f};
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Engine::Color kOutline = Engine::Color::Hex(0x3b2a3f, 0.7f);
constexpr Engine::Color kScore = Engine::Color::Hex(0xff7a3d);

template <class T>
Engine::Handle<T> HandleOf(T& component) {
  return Engine::GameObject::HandleOf(component);
}

// Returns the text it was given, so the call can sit between creating a label and taking its
// handle.
Engine::Text& Outlined(Engine::Text& text, float width) {
  text.SetOutline(kOutline, width);
  return text;
}

// One row describes a powerup for both its cell and its line in the description panel. The name is
// also the prefix of the cell's child objects, such as powerupBombIcon.
struct PowerupLook {
  const char* name;
  const char* icon;
  PowerupType type;
  const char* description;
};

// The order of the rows is the order of the cells on screen, from left to right.
constexpr PowerupLook kPowerups[] = {
    {"powerupChangeColor", "powerup_change_color", PowerupType::ChangeColor, "Tap a cat to give it a new colour"},
    {"powerupShuffle", "powerup_shuffle", PowerupType::Shuffle, "Tap the board to shuffle every cat"},
    {"powerupRocket", "powerup_rocket", PowerupType::Rocket, "Tap a column to launch a rocket up it"},
    {"powerupBomb", "powerup_bomb", PowerupType::Bomb, "Tap a cat to blow up the cats around it"},
};

// Builds one powerup button, its centre x units from the middle of the canvas and its lower edge
// 40 above the bottom.
Engine::Handle<PowerupCellUI> Cell(const UiKit& kit, Engine::GameObject& canvas, const PowerupLook& look, float x) {
  Engine::Image& face = kit.Picture(canvas, look.name, "button_blue", {kBottom, kBottom, {x, 40}, {220, 220}});
  Engine::GameObject& object = face.Owner();
  Engine::Button& button = object.AddComponent<Engine::Button>();
  button.SetPressedSprite(kit.Sprites().Get("button_blue_pressed"));
  PowerupCellUI::Parts parts;
  auto& nested = object.AddComponent<Engine::Canvas>();
  parts.canvas = HandleOf(nested);
  parts.button = HandleOf(button);
  Engine::Image& icon = kit.Picture(object, std::string(look.name) + "Icon", look.icon, {kCentre, kCentre, {0, 12}, {150, 150}});
  // The icon, lock, badge and glow let touches through, so that a press anywhere on the cell
  // reaches the button's face.
  icon.SetCatchesTouches(false);
  parts.imgIcon = HandleOf(icon);
  Engine::Image& lock = kit.Picture(object, std::string(look.name) + "Lock", "lock", {kCentre, kCentre, {0, 0}, {120, 120}});
  lock.SetCatchesTouches(false);
  parts.imgLock = HandleOf(lock);
  Engine::Image& add = kit.Picture(object, std::string(look.name) + "Add", "badge_add", {{1, 1}, kCentre, {-24, -24}, {90, 90}});
  add.SetCatchesTouches(false);
  parts.imgAdd = HandleOf(add);
  // Shares the top right corner with the add badge, their centres 4 units apart on each axis, so
  // the two overlap when both are visible.
  Engine::Text& count = kit.Label(object, std::string(look.name) + "Count", "0", 60, {{1, 1}, kCentre, {-28, -28}, {110, 90}}, UiKit::kPaper);
  parts.textQuantities.push_back(HandleOf(Outlined(count, 6.0f)));
  Engine::Image& glow = kit.Picture(object, std::string(look.name) + "Glow", "sale_burst", {kCentre, kCentre, {0, 0}, {260, 260}});
  glow.SetCatchesTouches(false);
  // Created last but made the cell's first child, ahead of the icon, lock and badges. At 260 units
  // against the face's 220, it reaches 20 past each edge.
  glow.Owner().SetSiblingIndex(0);
  glow.Owner().SetActive(false);
  parts.particle = glow.Owner().Handle();
  // Added after the other pieces because the component takes over the finished set of handles.
  return HandleOf(object.AddComponent<PowerupCellUI>(std::move(parts)));
}

void BuildTop(UIController& ui, const UiKit& kit, Engine::GameObject& canvas) {
  Engine::GameObject& top = kit.Picture(canvas, "panelTop", "panel_card", {kTop, kTop, {0, -24}, {1032, 380}}).Owner();
  // A pointer is taken so that the button's callback can copy it; a reference to this local would
  // dangle once the function returns.
  Engine::SceneManager* scenes = &canvas.OwnerScene().Manager();
  kit.TextButton(top, "buttonMenu", "blue", "Menu", {{0, 0}, {0, 0}, {24, 24}, {190, 96}}, [scenes] { scenes->LoadScene("MainMenu"); });
  ui.textStage = HandleOf(kit.Label(top, "textStage", "1", 60, {{0, 1}, {0, 1}, {300, -36}, {200, 96}}, UiKit::kInk,
                                    Engine::HorizontalAlign::Left));
  // Covers 150 to 300 units from the panel's left edge and so ends exactly where the stage number
  // begins.
  kit.Label(top, "labelStage", "Stage", 44, {{0, 1}, {0, 1}, {150, -36}, {150, 96}}, Engine::Color::Hex(0x7a5c85),
            Engine::HorizontalAlign::Left);
  kit.Label(top, "labelTarget", "Target", 44, {{1, 1}, {1, 1}, {-250, -36}, {200, 96}}, Engine::Color::Hex(0x7a5c85),
            Engine::HorizontalAlign::Right);
  ui.textTarget = HandleOf(kit.Label(top, "textTarget", "0", 60, {{1, 1}, {1, 1}, {-36, -36}, {220, 96}}, UiKit::kInk,
                                     Engine::HorizontalAlign::Right));
  // The score's shadow: the same size of text, created before the score and placed 5 right of it
  // and 10 below. It is a separate text, so a change to the score has to be written to both.
  Engine::Text& under = kit.Label(top, "textScoreUnder", "0", 130, {kCentre, kCentre, {5, -30}, {960, 160}},
                                  Engine::Color::Hex(0x3b2a3f, 0.3f));
  ui.textScoreUnder = HandleOf(under);
  ui.textScore = HandleOf(Outlined(kit.Label(top, "textScore", "0", 130, {kCentre, kCentre, {0, -20}, {960, 160}}, kScore), 4.0f));
  // The caption's right edge is 10 left of the panel's middle and the number's left edge 10 right
  // of it, which keeps a gap of 20 however long the number gets.
  kit.Label(top, "labelHighScore", "Best", 46, {kBottom, {1, 0}, {-10, 26}, {200, 70}}, Engine::Color::Hex(0x7a5c85),
            Engine::HorizontalAlign::Right);
  ui.textHighScore = HandleOf(kit.Label(top, "textHighScore", "0", 46, {kBottom, {0, 0}, {10, 26}, {300, 70}},
                                        Engine::Color::Hex(0x7a5c85), Engine::HorizontalAlign::Left));
  // A child of the canvas, not of the panel. The panel ends 404 units below the top edge, so this
  // line starts 36 beneath it.
  ui.textScoreDesc = HandleOf(Outlined(kit.Label(canvas, "textScoreDesc", "", 64, {kTop, kTop, {0, -440}, {960, 90}}, UiKit::kPaper), 5.0f));
}

// Creates the texts and pictures that appear over the board for a moment. Each text is made
// active, its handle stored, and then its object switched off through that handle.
void BuildOverlays(UIController& ui, const UiKit& kit, Engine::GameObject& canvas) {
  ui.textIntroStage = HandleOf(Outlined(kit.Label(canvas, "textIntroStage", "", 130, {kCentre, kCentre, {0, 120}, {1000, 170}}, UiKit::kPaper), 7.0f));
  ui.textIntroTarget = HandleOf(Outlined(kit.Label(canvas, "textIntroTarget", "", 70, {kCentre, kCentre, {0, -20}, {1000, 110}}, kScore), 5.0f));
  ui.textIntroStage->Owner().SetActive(false);
  ui.textIntroTarget->Owner().SetActive(false);
  ui.textBonusRemainingTile = HandleOf(Outlined(kit.Label(canvas, "textBonusRemainingTile", "", 70, {kCentre, kCentre, {0, 130}, {1000, 110}}, UiKit::kPaper), 5.0f));
  ui.textBonusScore = HandleOf(Outlined(kit.Label(canvas, "textBonusScore", "", 120, {kCentre, kCentre, {0, 0}, {1000, 160}}, kScore), 7.0f));
  ui.textBonusRemainingTile->Owner().SetActive(false);
  ui.textBonusScore->Owner().SetActive(false);

  Engine::Image& badge = kit.Picture(canvas, "imgStageClear", "stage_clear_badge", {kCentre, kCentre, {0, 0}, {700, 700}});
  badge.SetCatchesTouches(false);
  badge.Owner().SetActive(false);
  ui.imgStageClear = HandleOf(badge);
  // An empty group that marks a position, 130 left of and 330 below the canvas's top right corner;
  // it has no picture of its own.
  ui.stageClearPoint = kit.Group(canvas, "stageClearPoint", {{1, 1}, kCentre, {-130, -330}, {10, 10}}).Handle();

  Engine::GameObject& combo = kit.Group(canvas, "rootCombo", {kCentre, kCentre, {0, 250}, {1000, 200}});
  ui.rootCombo = HandleOf(combo.AddComponent<Engine::CanvasGroup>());
  // A text, despite its name. It sits inside rootCombo, so switching that group on or off covers
  // it as well.
  ui.imgCombo = HandleOf(Outlined(kit.Label(combo, "imgCombo", "", 150, {kCentre, kCentre, {0, 0}, {1000, 200}}, Engine::Color::Hex(0xffd23d)), 8.0f));
  combo.SetActive(false);
}

// Makes one button for each picture, in the order given: button i shows picture i, so the caller's
// order decides which button stands for which colour.
void BuildPicker(UIController& ui, const UiKit& kit, Engine::GameObject& canvas, const std::vector<Engine::SpritePtr>& colourPictures) {
  Engine::Image& panel = kit.Picture(canvas, "changeTileColorUI", "panel_popup", {kCentre, kCentre, {0, 0}, {1000, 230}});
  ChangeTileColorUI::Parts parts;
  parts.rt = HandleOf(*panel.Owner().Rect());
  parts.imgChange = HandleOf(kit.Picture(panel.Owner(), "imgChange", "picker_arrow", {kBottom, {0.5f, 1}, {0, 4}, {90, 60}}));
  Engine::Image& up = kit.Picture(panel.Owner(), "imgChangeUp", "picker_arrow", {kTop, {0.5f, 0}, {0, -4}, {90, 60}});
  up.Owner().SetLocalRotation(180.0f);
  parts.imgChangeUp = HandleOf(up);
  for (std::size_t i = 0; i < colourPictures.size(); ++i) {
    // Centres start at -380 and step by 190, so five buttons end at 380 with gaps of 20 between
    // them. A sixth would be centred at 570, outside the panel's half width of 500.
    Engine::Image& face = kit.Picture(panel.Owner(), "colour" + std::to_string(i), "button_grey",
                                      {kCentre, kCentre, {-380.0f + 190.0f * static_cast<float>(i), 0}, {170, 170}});
    Engine::Button& button = face.Owner().AddComponent<Engine::Button>();
    auto& cat = face.Owner().AddChild("picture").AddComponent<Engine::Image>(colourPictures[i]);
    cat.Owner().Rect()->SetSizeDelta({130, 130});
    // The picture covers most of the button's face, so it must let touches through.
    cat.SetCatchesTouches(false);
    parts.buttons.push_back(HandleOf(button));
  }
  parts.imgHand = HandleOf(kit.Picture(panel.Owner(), "imgPickerHand", "hand_pointer", {kCentre, kCentre, {0, -120}, {120, 120}}));
  parts.imgHand->SetCatchesTouches(false);
  parts.imgHand->Owner().SetActive(false);
  ui.changeTileColorUI = HandleOf(panel.Owner().AddComponent<ChangeTileColorUI>(std::move(parts)));
  panel.Owner().SetActive(false);
}

void BuildDescription(UIController& ui, const UiKit& kit, Engine::GameObject& canvas) {
  // The panel's lower edge is pinned to the canvas's top edge, so at this offset it lies entirely
  // above the canvas and has to be moved down to be seen.
  Engine::Image& panel = kit.Picture(canvas, "powerupDescriptionUI", "panel_popup", {kTop, {0.5f, 0}, {0, 0}, {1000, 200}});
  PowerupDescriptionUI::Parts parts;
  parts.rt = HandleOf(*panel.Owner().Rect());
  // Starts with the rocket's picture; the descriptions collected below carry the picture that
  // belongs to each powerup.
  parts.imgPowerup = HandleOf(kit.Picture(panel.Owner(), "imgPowerup", "powerup_rocket", {{0, 0.5f}, {0, 0.5f}, {30, 0}, {150, 150}}));
  // Measured from the panel's middle, the text covers -290 to 470 and the picture -470 to -320,
  // which leaves 30 between them.
  parts.text = HandleOf(kit.Label(panel.Owner(), "textDescription", "", 44, {kCentre, kCentre, {90, 0}, {760, 180}}));
  for (const PowerupLook& look : kPowerups) parts.descriptions.push_back({look.type, kit.Sprites().Get(look.icon), look.description});
  ui.powerupDescriptionUI = HandleOf(panel.Owner().AddComponent<PowerupDescriptionUI>(std::move(parts)));
  panel.Owner().SetActive(false);
}

// Builds the popup in two passes: first the widgets with empty click callbacks, then the component
// made from their handles, and at last the real callbacks, which need that component.
void BuildLosePopup(UIController& ui, const UiKit& kit, Engine::GameObject& canvas) {
  Engine::GameObject& root = kit.Group(canvas, "losePopupUI", {kCentre, kCentre, {0, 0}, {1080, 1920}});
  // The popup gets its own canvas and sorting order, so its place in front of other canvases does
  // not depend on where it stands among its siblings.
  root.AddComponent<Engine::Canvas>().SetOverrideSorting(true);
  root.GetComponent<Engine::Canvas>()->SetSortingOrder(20);
  Engine::GameObject& panel = kit.Picture(root, "panelLose", "panel_popup", {kCentre, kCentre, {0, 0}, {900, 900}}).Owner();
  Outlined(kit.Label(panel, "textTitle", "Out of moves!", 90, {kTop, kTop, {0, -60}, {860, 130}}, kScore), 4.0f);
  LosePopupUI::Parts parts;
  kit.Label(panel, "labelLoseScore", "Score", 56, {kTop, {1, 1}, {-20, -230}, {400, 100}}, Engine::Color::Hex(0x7a5c85),
            Engine::HorizontalAlign::Right);
  parts.textScores.push_back(HandleOf(kit.Label(panel, "textLoseScore", "", 70, {kTop, {0, 1}, {20, -230}, {400, 100}},
                                                UiKit::kInk, Engine::HorizontalAlign::Left)));
  kit.Label(panel, "labelLoseTarget", "Target", 56, {kTop, {1, 1}, {-20, -340}, {400, 90}}, Engine::Color::Hex(0x7a5c85),
            Engine::HorizontalAlign::Right);
  parts.textTarget.push_back(HandleOf(kit.Label(panel, "textLoseTarget", "", 56, {kTop, {0, 1}, {20, -340}, {400, 90}},
                                                UiKit::kInk, Engine::HorizontalAlign::Left)));
  parts.buttonContinueFree = HandleOf(kit.TextButton(panel, "buttonContinueFree", "green", "Continue free", {kBottom, kBottom, {0, 230}, {620, 160}}, [] {}));
  // Has the same place and size as the free button, so the two are alternatives and showing both
  // would stack them.
  parts.buttonContinuePrice = HandleOf(kit.TextButton(panel, "buttonContinuePrice", "orange", "", {kBottom, kBottom, {0, 230}, {620, 160}}, [] {}));
  // The caption starts empty and is reached here to receive the price. The lookup relies on the
  // kit naming a button's label after the button with "Label" added, so renaming the button means
  // changing this string too.
  parts.textPrices.push_back(HandleOf(*parts.buttonContinuePrice->Owner().FindChild("buttonContinuePriceLabel")->GetComponent<Engine::Text>()));
  Engine::Button& close = kit.TextButton(panel, "buttonClose", "grey", "Menu", {kBottom, kBottom, {0, 60}, {420, 130}}, [] {});
  // Both references are taken before the parts are moved into the component, because their handles
  // must not be read from there afterwards.
  Engine::Button& free = *parts.buttonContinueFree.Get();
  Engine::Button& paid = *parts.buttonContinuePrice.Get();
  const Engine::Handle<LosePopupUI> handle = HandleOf(root.AddComponent<LosePopupUI>(std::move(parts)));
  ui.losePopupUI = handle;
  // The callback holds a handle, not a pointer to the popup, so a click after the popup is gone
  // finds null and does nothing.
  free.OnClick().Add([handle] {
    if (LosePopupUI* p = handle.Get()) p->OnContinueFree();
  });
  paid.OnClick().Add([handle] {
    if (LosePopupUI* p = handle.Get()) p->OnContinuePrice();
  });
  close.OnClick().Add([handle] {
    if (LosePopupUI* p = handle.Get()) p->OnClose();
  });
  root.SetActive(false);
}

}  // namespace

// The returned controller is a component of the new canvas object, so it lives and dies with that
// object and the caller does not own it.
UIController& BuildPlainGameHud(Engine::Scene& scene, const UiKit& kit, const std::vector<Engine::SpritePtr>& colourPictures) {
  Engine::GameObject& canvas = kit.Canvas(scene, "GameHud", 0);
  UIController& ui = canvas.AddComponent<UIController>();
  BuildTop(ui, kit, canvas);
  Engine::Image& cover = kit.Picture(canvas, "imgCover", "dim_cover", {kCentre, kCentre, {0, 0}, {4000, 4000}});
  // The cover starts fully transparent as well as inactive, so activating it alone shows nothing
  // until its colour is changed too.
  cover.SetColor(Engine::Color::Clear());
  cover.SetCatchesTouches(false);
  cover.Owner().SetActive(false);
  ui.imgCover = HandleOf(cover);
  // Four cells of 220 units, 250 apart, are centred at -375, -125, 125 and 375, symmetric around
  // the middle of the canvas.
  float x = -375.0f;
  for (const PowerupLook& look : kPowerups) {
    const Engine::Handle<PowerupCellUI> cell = Cell(kit, canvas, look, x);
    x += 250.0f;
    // Hands each cell to the controller by type, not by position, so the table's rows can be
    // reordered freely. A new powerup needs its own case here, or its cell is built without the
    // controller knowing it.
    switch (look.type) {
      case PowerupType::ChangeColor: ui.powerupChangeColor = cell; break;
      case PowerupType::Shuffle: ui.powerupShuffle = cell; break;
      case PowerupType::Rocket: ui.powerupRocket = cell; break;
      case PowerupType::Bomb: ui.powerupBomb = cell; break;
      case PowerupType::None: break;
    }
  }
  BuildOverlays(ui, kit, canvas);
  Engine::Image& hand = kit.Picture(canvas, "imgHand", "hand_pointer", {kCentre, kCentre, {0, 0}, {140, 140}});
  hand.SetCatchesTouches(false);
  hand.Owner().SetActive(false);
  ui.imgHand = HandleOf(hand);
  BuildPicker(ui, kit, canvas, colourPictures);
  BuildDescription(ui, kit, canvas);
  BuildLosePopup(ui, kit, canvas);
  ui.unlockItemPopupUI = HandleOf(BuildUnlockItemPopup(canvas, kit));
  return ui;
}

}  // namespace Tundrel
