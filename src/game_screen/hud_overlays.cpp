/*
 * Builds the parts of the game screen that lie over the board: the cover, the intro, bonus and
 * combo texts, the stage-clear badge, the powerup description, the colour picker and the tutorial
 * hands. Everything is created once, left inactive, and stored as a handle in the context's
 * UIController, so whoever holds the handle has to activate it. Texts whose place depends on the
 * screen's shape are registered with the layout follower, while the panels, the badge and the
 * hands keep fixed anchors. The two panels collect handles to their children in a Parts value
 * first, then move it into the component that runs them.
 */
#include <string>

#include "engine/render/sprite_library.h"
#include "engine/base/translation.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "widgets/change_tile_color_ui.h"
#include "game_screen/game_hud_builder.h"
#include "game_screen/hud_build_context.h"
#include "widgets/powerup_description_ui.h"
#include "game_screen/ui_controller.h"

namespace Tundrel {

namespace {

using Engine::GameObject;

constexpr Engine::Color kOutline = Engine::Color::Hex(0x3b2a3f, 0.8f);
constexpr float kPickerButton = 150.0f;
// Distance between the centres of neighbouring buttons; less the button's 150 it leaves a gap of
// 34.
constexpr float kPickerStep = 184.0f;
// The floating panels fit the narrowest board (3:4) and every wider one.
constexpr float kPanelWidth = 980.0f;

// Shortens the handle lookup for the assignments below; the type is deduced from the component, so
// each handle matches the field it fills.
template <class T>
Engine::Handle<T> HandleOf(T& component) {
  return GameObject::HandleOf(component);
}

// A big white word with a dark outline, drawn over the board.
Engine::Text& Headline(const UiKit& kit, GameObject& parent, std::string name, float fontSize,
                       const Place& place) {
  Engine::Text& text = kit.Label(parent, std::move(name), "", fontSize, place, UiKit::kPaper);
  // The outline grows with the font so that all headlines look alike: 8.4 at size 120, 4.48 at
  // size 64.
  text.SetOutline(kOutline, fontSize * 0.07f);
  return text;
}

// A picture that is only looked at: it keeps its proportions inside `place`, lets touches through
// to what lies under it, and starts inactive. The object itself is switched off, so a picture made
// inside a panel stays hidden when the panel is shown, until it is activated too.
Engine::Image& Overlay(const UiKit& kit, GameObject& parent, std::string name,
                       const std::string& sprite, const Place& place) {
  Engine::Image& image = kit.Picture(parent, std::move(name), sprite, place);
  image.SetPreserveAspect(true);
  image.SetCatchesTouches(false);
  image.Owner().SetActive(false);
  return image;
}

// The cover spans the whole canvas but starts fully transparent as well as inactive, so it needs
// both activating and a colour before it shows. Touches pass through it as built.
void BuildCover(const HudBuildContext& context) {
  GameObject& object = context.kit.Group(context.canvas, "imgCover", {});
  object.Rect()->Stretch();
  Engine::Image& cover = object.AddComponent<Engine::Image>();
  cover.SetColor(Engine::Color::Clear());
  cover.SetCatchesTouches(false);
  object.SetActive(false);
  context.ui.imgCover = HandleOf(cover);
}

// Places a headline across the screen at `above` canvas units over the board's middle.
void FollowAcross(const HudBuildContext& context, Engine::GameObject& object, float x, float above,
                  float height) {
  // `x` counts canvas widths from the middle, and the bottom anchor lets `above` be added to the
  // board's centre, which is measured from the canvas's lower edge. On a canvas 1080 wide, x = 2
  // puts the centre 2160 right of the middle; the text is 1040 wide, so its left edge is at 1640,
  // well past the screen edge at 540.
  context.Follow(object, [x, above, height](const HudLayout& layout) {
    return Place{{0.5f, 0},
                 {0.5f, 0.5f},
                 {x * layout.canvas.x, layout.board.CentreY() + above},
                 {layout.canvas.x - 40.0f, height}};
  });
}

// The headlines are created with an empty place because Follow sets anchor, pivot, position and
// size at once, and again after each change of layout. A new text here needs its own Follow call
// or it keeps the empty place.
void BuildStageTexts(const HudBuildContext& context) {
  const UiKit& kit = context.kit;
  UIController& ui = context.ui;
  // The intro texts wait off screen to the right; the stage intro slides them across.
  Engine::Text& stage = Headline(kit, context.canvas, "textIntroStage", 120, {});
  Engine::Text& target = Headline(kit, context.canvas, "textIntroTarget", 68, {});
  FollowAcross(context, stage.Owner(), 2.0f, 90, 150);
  FollowAcross(context, target.Owner(), 2.0f, -40, 100);
  stage.SetGradient(Engine::Color::Hex(0xfff6a8), Engine::Color::Hex(0xffb330));
  stage.Owner().SetActive(false);
  target.Owner().SetActive(false);
  ui.textIntroStage = HandleOf(stage);
  ui.textIntroTarget = HandleOf(target);

  Engine::Text& remaining = Headline(kit, context.canvas, "textBonusRemainingTile", 64, {});
  Engine::Text& bonus = Headline(kit, context.canvas, "textBonusScore", 110, {});
  FollowAcross(context, bonus.Owner(), 0.0f, 0, 150);
  // The bonus is shown at the middle of the view; the count of cats left stands clear above it.
  context.Follow(remaining.Owner(), [](const HudLayout& layout) {
    return Place{{0.5f, 0}, {0.5f, 0.5f}, {0, layout.canvas.y * 0.5f + 150.0f}, {layout.canvas.x - 40.0f, 100}};
  });
  bonus.SetGradient(Engine::Color::Hex(0xfff6a8), Engine::Color::Hex(0xffb330));
  remaining.Owner().SetActive(false);
  bonus.Owner().SetActive(false);
  ui.textBonusRemainingTile = HandleOf(remaining);
  ui.textBonusScore = HandleOf(bonus);

  // The combo caption flashes over the upper part of the board.
  GameObject& combo = kit.Group(context.canvas, "rootCombo", {});
  // The centre sits 72% of the way up the board: for a board starting at 400 and 1000 high, at
  // 1120.
  context.Follow(combo, [](const HudLayout& layout) {
    return Place{{0.5f, 0},
                 {0.5f, 0.5f},
                 {0, layout.board.y + layout.board.height * 0.72f},
                 {layout.canvas.x - 40.0f, 200}};
  });
  // The group is on the parent and the caption stretches to fill it, so the two can be driven
  // separately: rootCombo is the handle to the group, imgCombo the one to the text. Blocking is
  // off so the board under the caption can still be touched.
  Engine::CanvasGroup& group = combo.AddComponent<Engine::CanvasGroup>();
  group.SetBlocksTouches(false);
  Engine::Text& caption = Headline(kit, combo, "imgCombo", 130, {});
  caption.Owner().Rect()->Stretch();
  caption.SetGradient(Engine::Color::Hex(0xfff1f8), Engine::Color::Hex(0xff6fae));
  combo.SetActive(false);
  ui.rootCombo = HandleOf(group);
  ui.imgCombo = HandleOf(caption);

  // The stage-clear badge is placed by the stage animations: it pops up in the middle of the view.
  ui.imgStageClear = HandleOf(Overlay(kit, context.canvas, "imgStageClear", "stage_clear_badge",
                                      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 600}}));
}

// The tutorial hand points down with its fingertip at its position.
Engine::Image& Hand(const UiKit& kit, GameObject& parent, std::string name, const Place& place) {
  Engine::Image& hand = Overlay(kit, parent, std::move(name), "hand_pointer", place);
  // Drawn over whatever it points at: cats lifted above the cover, an armed powerup button.
  Engine::Canvas& layer = hand.Owner().AddComponent<Engine::Canvas>();
  layer.SetOverrideSorting(true);
  layer.SetSortingOrder(kHandSortingOrder);
  // The pivot, 0.3125 across and 0.9375 up, replaces the one given in `place`. Position and
  // rotation both refer to it, so after the half turn the fingertip stays on the position and the
  // rest of the hand lies above it. Registering a hand with Follow would overwrite this pivot.
  hand.Owner().Rect()->SetPivot({40.0f / 128.0f, 1.0f - 8.0f / 128.0f});
  hand.Owner().SetLocalRotation(180.0f);
  return hand;
}

void BuildDescription(const HudBuildContext& context) {
  const UiKit& kit = context.kit;
  // Anchored to the canvas's top edge with the pivot at the panel's own bottom, so at position 0
  // the panel sits just above the screen. It has to be moved down by its height, 250, to come
  // fully into view.
  Engine::Image& panel = kit.Picture(context.canvas, "panelPowerupDescription", "panel_popup",
                                     {{0.5f, 1}, {0.5f, 0}, {0, 0}, {kPanelWidth, 250}});
  GameObject& object = panel.Owner();
  Engine::Image& picture = kit.Picture(object, "imgPowerup", "powerup_change_color",
                                       {{0, 0.5f}, {0, 0.5f}, {40, 0}, {170, 170}});
  picture.SetPreserveAspect(true);
  // The text starts at 240, 30 past the picture's right edge (40 + 170), and is 690 wide, which
  // leaves 50 free at the panel's right.
  Engine::Text& text = kit.Label(object, "textPowerupDescription", "", 46,
                                 {{0, 0.5f}, {0, 0.5f}, {240, 0}, {kPanelWidth - 290, 200}},
                                 UiKit::kInk, Engine::HorizontalAlign::Left);
  text.SetWrap(true);
  object.SetActive(false);

  Engine::SpriteLibrary& sprites = kit.Sprites();
  PowerupDescriptionUI::Parts parts;
  parts.rt = HandleOf(*object.Rect());
  parts.imgPowerup = HandleOf(picture);
  parts.text = HandleOf(text);
  // One entry per powerup, pairing its picture with its text; a further powerup needs an entry
  // here to have a description.
  parts.descriptions = {
      {PowerupType::ChangeColor, sprites.Get("powerup_change_color"),
       Engine::Tr("Change colour: tap a cat, then pick its new colour.")},
      {PowerupType::Shuffle, sprites.Get("powerup_shuffle"),
       Engine::Tr("Shuffle: tap the board to mix up all the cats.")},
      {PowerupType::Rocket, sprites.Get("powerup_rocket"),
       Engine::Tr("Rocket: tap a column to clear it from top to bottom.")},
      {PowerupType::Bomb, sprites.Get("powerup_bomb"),
       Engine::Tr("Bomb: tap a cat to blast it and the eight around it.")},
  };
  context.ui.powerupDescriptionUI =
      HandleOf(object.AddComponent<PowerupDescriptionUI>(std::move(parts)));
}

void BuildColourPicker(const HudBuildContext& context,
                       const std::vector<Engine::SpritePtr>& colourPictures) {
  const UiKit& kit = context.kit;
  // Five steps plus 60 make 980, the same width as the description panel. The outer buttons reach
  // 443 from the centre (368 + 75) and the panel 490, leaving 47 at each end.
  const float width = kPickerStep * 5.0f + 60.0f;
  Engine::Image& panel = kit.Picture(context.canvas, "changeTileColorUI", "panel_popup",
                                     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {width, 220}});
  GameObject& object = panel.Owner();
  // The picker's own clicks are wired by ChangeTileColorUI: button i picks colour i.
  ChangeTileColorUI::Parts parts;
  // Above the tile the pointer hangs under the panel; below it, flipped, it sits on top.
  parts.imgChange = HandleOf(Overlay(kit, object, "imgChange", "picker_arrow",
                                     {{0.5f, 0}, {0.5f, 0.5f}, {0, -14}, {88, 44}}));
  Engine::Image& up = Overlay(kit, object, "imgChangeUp", "picker_arrow",
                              {{0.5f, 1}, {0.5f, 0.5f}, {0, 14}, {88, 44}});
  up.Owner().SetLocalScale(Engine::Vector3(1.0f, -1.0f, 1.0f));
  parts.imgChangeUp = HandleOf(up);
  // The count is fixed at five, matching the panel's width, whatever the size of `colourPictures`.
  // The index and the pointer are both checked before the name is read, so a short list or a null
  // picture still yields a button, and the later ones keep their index.
  for (std::size_t i = 0; i < 5; ++i) {
    // Centres the row on the panel: i = 0 gives -368, i = 2 gives 0 and i = 4 gives 368.
    const float x = (static_cast<float>(i) - 2.0f) * kPickerStep;
    const std::string sprite =
        i < colourPictures.size() && colourPictures[i] ? colourPictures[i]->name : "";
    Engine::Button& button = kit.PictureButton(
        object, "colour" + std::to_string(i), sprite,
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {kPickerButton, kPickerButton}}, nullptr);
    button.SetTints(Engine::Color::White(), Engine::Color{0.85f, 0.85f, 0.85f, 1.0f},
                    Engine::Color{0.5f, 0.5f, 0.5f, 0.45f});
    // Appended in loop order, so a button's position in the list is its colour's index; adding
    // them in another order would break that match.
    parts.buttons.push_back(HandleOf(button));
  }
  // This hand is a child of the panel, so it moves and hides with it. Its fingertip starts 170
  // above the panel's centre, 60 clear of the top edge, since the panel is 220 high.
  parts.imgHand = HandleOf(
      Hand(kit, object, "imgPickerHand", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 170}, {150, 150}}));
  parts.rt = HandleOf(*object.Rect());
  object.SetActive(false);
  context.ui.changeTileColorUI = HandleOf(object.AddComponent<ChangeTileColorUI>(std::move(parts)));
}

}  // namespace

// The cover is built first because the rest is meant to appear above it. The last hand belongs to
// the canvas itself, not to the picker, so it can be shown while the picker is hidden.
void BuildHudOverlays(const HudBuildContext& context,
                      const std::vector<Engine::SpritePtr>& colourPictures) {
  BuildCover(context);
  BuildStageTexts(context);
  BuildDescription(context);
  BuildColourPicker(context, colourPictures);
  context.ui.imgHand = HandleOf(Hand(context.kit, context.canvas, "imgHand",
                                     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {170, 170}}));
}

}  // namespace Tundrel
