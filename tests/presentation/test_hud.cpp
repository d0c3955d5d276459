/*
 * Builds a simple display whose parts the board animations can find and change, without the layout
 * of the game itself. BuildTestHud creates one canvas, puts a UIController on it and fills the
 * controller's handles one by one, using small helpers for labels and powerup buttons. Composite
 * widgets follow one pattern: the child objects are made first, their handles are gathered in a
 * Parts struct, and the struct is moved into the component's constructor. Pieces that an animation
 * is meant to reveal are switched off at the end of their setup.
 */
#include "test_hud.h"

#include <string>

#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "widgets/change_tile_color_ui.h"
#include "widgets/powerup_cell_ui.h"
#include "widgets/powerup_description_ui.h"
#include "game_screen/ui_controller.h"
#include "widgets/ui_kit.h"
#include "menus/lose_popup_ui.h"

namespace Tundrel::Testing {

namespace {

// Lets the compiler deduce the component type, so the calls below need not spell it out for each
// handle.
template <class T>
Engine::Handle<T> HandleOf(T& component) {
  return Engine::GameObject::HandleOf(component);
}

// The text starts empty and the label is centred, with only its height chosen by the caller.
// Labels may overlap, which does no harm because the tests read their strings and positions, not
// the picture.
Engine::Handle<Engine::Text> Label(const UiKit& kit, Engine::GameObject& parent, const std::string& name, float y) {
  return HandleOf(kit.Label(parent, name, "", 60.0f, Place{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, y}, {900.0f, 100.0f}}));
}

// Builds one powerup button with its icon, lock, add badge and count as children. The same rocket
// icon serves for all four, so the cells differ only in name and position, and the click callback
// is empty.
Engine::Handle<PowerupCellUI> Cell(const UiKit& kit, Engine::GameObject& canvas, const std::string& name, float x) {
  Engine::Button& button = kit.TextButton(canvas, name, "blue", "", Place{{0.5f, 0.0f}, {0.5f, 0.0f}, {x, 60}, {200, 200}}, [] {});
  Engine::GameObject& object = button.Owner();
  PowerupCellUI::Parts parts;
  // The button carries a canvas of its own so that its sorting order can change apart from the
  // rest of the display; the powerup tests read that order to see whether it is armed.
  parts.canvas = HandleOf(object.AddComponent<Engine::Canvas>());
  parts.button = HandleOf(button);
  parts.imgIcon = HandleOf(kit.Picture(object, "icon", "powerup_rocket", Place{}));
  parts.imgLock = HandleOf(kit.Picture(object, "lock", "lock", Place{}));
  parts.imgAdd = HandleOf(kit.Picture(object, "add", "badge_add", Place{}));
  parts.textQuantities.push_back(Label(kit, object, "count", 0));
  return HandleOf(object.AddComponent<PowerupCellUI>(std::move(parts)));
}

}  // namespace

// The returned reference is to a component on the new canvas object, which keeps ownership; it
// must not be used once that object is gone.
UIController& BuildTestHud(Engine::Scene& scene, const UiKit& kit) {
  Engine::GameObject& canvas = kit.Canvas(scene, "HUD", 0);
  UIController& ui = canvas.AddComponent<UIController>();
  ui.textScore = Label(kit, canvas, "textScore", 800);
  ui.textScoreUnder = Label(kit, canvas, "textScoreUnder", 795);
  ui.textHighScore = Label(kit, canvas, "textHighScore", 860);
  ui.textStage = Label(kit, canvas, "textStage", 880);
  ui.textTarget = Label(kit, canvas, "textTarget", 880);
  ui.textScoreDesc = Label(kit, canvas, "textScoreDesc", 600);
  ui.textIntroStage = Label(kit, canvas, "textIntroStage", 100);
  ui.textIntroTarget = Label(kit, canvas, "textIntroTarget", -20);
  ui.textBonusScore = Label(kit, canvas, "textBonusScore", 0);
  ui.textBonusRemainingTile = Label(kit, canvas, "textBonusRemainingTile", 120);
  ui.imgCover = HandleOf(kit.Picture(canvas, "imgCover", "dim_cover", Place{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1080, 1920}}));
  // Starts hidden, so a test that finds the cover active knows that an event switched it on.
  ui.imgCover->Owner().SetActive(false);
  ui.imgHand = HandleOf(kit.Picture(canvas, "imgHand", "hand_pointer", Place{}));
  ui.imgHand->Owner().SetActive(false);
  ui.imgStageClear = HandleOf(kit.Picture(canvas, "imgStageClear", "stage_clear_badge", Place{}));
  ui.imgStageClear->Owner().SetActive(false);
  // An empty group with no picture. Only its position matters: it is where the badge comes to rest
  // after shrinking.
  ui.stageClearPoint = kit.Group(canvas, "stageClearPoint", Place{{1.0f, 1.0f}, {0.5f, 0.5f}, {-150, -300}, {10, 10}}).Handle();
  Engine::GameObject& combo = kit.Group(canvas, "rootCombo", Place{});
  ui.rootCombo = HandleOf(combo.AddComponent<Engine::CanvasGroup>());
  // Despite its name this handle holds a text label. It is a child of the combo group, so
  // switching the group off hides it too.
  ui.imgCombo = Label(kit, combo, "imgCombo", 0);
  combo.SetActive(false);

  // The buttons stand 240 apart and are 200 wide, which leaves 40 between neighbours.
  ui.powerupChangeColor = Cell(kit, canvas, "powerupChangeColor", -360);
  ui.powerupShuffle = Cell(kit, canvas, "powerupShuffle", -120);
  ui.powerupRocket = Cell(kit, canvas, "powerupRocket", 120);
  ui.powerupBomb = Cell(kit, canvas, "powerupBomb", 360);

  Engine::Image& panel = kit.Picture(canvas, "powerupDescriptionUI", "panel_card", Place{{0.5f, 1.0f}, {0.5f, 0.0f}, {0, 0}, {900, 200}});
  PowerupDescriptionUI::Parts description;
  description.rt = HandleOf(*panel.Owner().Rect());
  description.text = Label(kit, panel.Owner(), "text", 0);
  for (PowerupType type : {PowerupType::ChangeColor, PowerupType::Shuffle, PowerupType::Rocket, PowerupType::Bomb}) {
    // Each description is just the name of its powerup type, enough to give every button a
    // distinct text.
    description.descriptions.push_back({type, nullptr, std::string(PowerupTypeName(type))});
  }
  // The struct is moved from here, so it must be completely filled before this call and not read
  // after it.
  ui.powerupDescriptionUI = HandleOf(panel.Owner().AddComponent<PowerupDescriptionUI>(std::move(description)));
  panel.Owner().SetActive(false);

  Engine::Image& picker = kit.Picture(canvas, "changeTileColorUI", "panel_card", Place{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 220}});
  ChangeTileColorUI::Parts colours;
  colours.rt = HandleOf(*picker.Owner().Rect());
  colours.imgChange = HandleOf(kit.Picture(picker.Owner(), "imgChange", "picker_arrow", Place{}));
  colours.imgChangeUp = HandleOf(kit.Picture(picker.Owner(), "imgChangeUp", "picker_arrow", Place{}));
  colours.imgHand = HandleOf(kit.Picture(picker.Owner(), "imgHand", "hand_pointer", Place{}));
  for (int i = 0; i < 5; ++i) {
    // The five buttons run from -360 to 360 in steps of 180, with the third at 0. At 160 wide, the
    // outer ones end at 440 from the centre, inside the panel's half width of 450.
    colours.buttons.push_back(HandleOf(kit.TextButton(picker.Owner(), "colour" + std::to_string(i), "green", "",
                                                      Place{{0.5f, 0.5f}, {0.5f, 0.5f}, {-360.0f + 180.0f * static_cast<float>(i), 0}, {160, 160}}, [] {})));
  }
  ui.changeTileColorUI = HandleOf(picker.Owner().AddComponent<ChangeTileColorUI>(std::move(colours)));
  picker.Owner().SetActive(false);

  Engine::Image& lose = kit.Picture(canvas, "losePopupUI", "panel_popup", Place{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 900}});
  // The score, target and price members are lists, so a single label in each is enough for the
  // popup to have something to write to.
  LosePopupUI::Parts loseParts;
  loseParts.textScores.push_back(Label(kit, lose.Owner(), "score", 200));
  loseParts.textTarget.push_back(Label(kit, lose.Owner(), "target", 100));
  loseParts.buttonContinueFree = HandleOf(kit.TextButton(lose.Owner(), "buttonContinueFree", "green", "Free", Place{}, [] {}));
  loseParts.buttonContinuePrice = HandleOf(kit.TextButton(lose.Owner(), "buttonContinuePrice", "orange", "Coins", Place{}, [] {}));
  loseParts.textPrices.push_back(Label(kit, lose.Owner(), "price", -200));
  ui.losePopupUI = HandleOf(lose.Owner().AddComponent<LosePopupUI>(std::move(loseParts)));
  lose.Owner().SetActive(false);
  return ui;
}

}  // namespace Tundrel::Testing
