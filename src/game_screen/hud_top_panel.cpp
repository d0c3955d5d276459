#include "engine/ui/button.h"
#include "engine/base/translation.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "widgets/bankroll_ui.h"
#include "game_screen/hud_build_context.h"
#include "game_screen/ui_controller.h"

namespace Tundrel {

namespace {

using Engine::HorizontalAlign;

constexpr float kCaptionSize = 40.0f;
// The menu and hint buttons at the left end of the status row.
constexpr float kRoundButtonWidth = 140.0f;
constexpr float kRoundButtonGap = 20.0f;
constexpr float kColumnWidth = 280.0f;
// The score's column: what is left between the two side columns on the narrowest board (3:4).
constexpr float kCentreWidth = 420.0f;

// A small caption over a read-out, at the top of a panel column centred on `x` from `anchorX`.
void Caption(const UiKit& kit, Engine::GameObject& panel, std::string name, std::string text,
             float anchorX, float x, float width) {
  kit.Label(panel, std::move(name), std::move(text), kCaptionSize,
            {{anchorX, 1}, {0.5f, 1}, {x, -34}, {width, 50}}, UiKit::kMuted);
}

void BuildStatusRow(const HudBuildContext& context) {
  const UiKit& kit = context.kit;
  UIController& ui = context.ui;
  const Engine::Handle<UIController> controller = Engine::GameObject::HandleOf(ui);

  Engine::Button& menu =
      kit.IconButton(context.canvas, "buttonMenu", "blue", "icon_menu", {}, [controller] {
        if (UIController* target = controller.Get()) target->OnMainMenuPressed();
      });
  context.Follow(menu.Owner(), [](const HudLayout& layout) {
    const HudRect& row = layout.statusRow;
    return PlaceOf({row.x, row.y + 5, kRoundButtonWidth, row.height - 10});
  });
  // The hint button beside it; what it does is wired with the board, which owns the hint.
  Engine::Button& hint = kit.IconButton(context.canvas, "buttonHint", "orange", "icon_hint", {}, [] {});
  context.Follow(hint.Owner(), [](const HudLayout& layout) {
    const HudRect& row = layout.statusRow;
    return PlaceOf({row.x + kRoundButtonWidth + kRoundButtonGap, row.y + 5, kRoundButtonWidth, row.height - 10});
  });
  ui.buttonHint = Engine::GameObject::HandleOf(hint);
  ui.buttonMenu = Engine::GameObject::HandleOf(menu);

  // The coin display: a plate with the coin and the count, at the right end of the row.
  Engine::Image& plate = kit.Picture(context.canvas, "panelCoins", "panel_card", {});
  context.Follow(plate.Owner(), [](const HudLayout& layout) {
    const HudRect& row = layout.statusRow;
    return PlaceOf({row.Right() - 340, row.y + 10, 340, row.height - 20});
  });
  Engine::Image& coin =
      kit.Picture(plate.Owner(), "imgCoin", "coin", {{0, 0.5f}, {0, 0.5f}, {14, 2}, {86, 86}});
  coin.SetPreserveAspect(true);
  Engine::Text& coins =
      kit.Label(plate.Owner(), "textCoins", "0", 58, {{0, 0.5f}, {0, 0.5f}, {112, 2}, {210, 90}},
                UiKit::kInk, HorizontalAlign::Center);
  ui.bankrollUI = Engine::GameObject::HandleOf(
      plate.Owner().AddComponent<BankrollUI>(std::vector{Engine::GameObject::HandleOf(coins)}));

  // The gift and the chest wait off screen to the right and fly in to the middle of the row.
  Engine::GameObject& markerIn = kit.Group(context.canvas, "giftMarkerIn", {});
  context.Follow(markerIn, [](const HudLayout& layout) {
    return PlaceAt({layout.statusRow.Right() - 440, layout.statusRow.CentreY()}, {10, 10});
  });
  Engine::GameObject& markerOut = kit.Group(context.canvas, "giftMarkerOut", {});
  context.Follow(markerOut, [](const HudLayout& layout) {
    return PlaceAt({layout.canvas.x + 160, layout.statusRow.CentreY()}, {10, 10});
  });
  ui.giftMarkerIn = markerIn.Handle();
  ui.giftMarkerOut = markerOut.Handle();
  // Each flight starts from the outer marker, wherever the button was left.
  const Place flying =
      PlaceAt({context.Layout().canvas.x + 160, context.Layout().statusRow.CentreY()}, {140, 140});
  Engine::Button& gift =
      kit.PictureButton(context.canvas, "buttonRandomGift", "gift_box", flying, [controller] {
        if (UIController* target = controller.Get()) target->OnLevelupRewardPressed();
      });
  Engine::Button& chest =
      kit.PictureButton(context.canvas, "buttonStageReward", "chest_closed", flying, [controller] {
        if (UIController* target = controller.Get()) target->OnChestRewardPressed();
      });
  gift.Owner().SetActive(false);
  chest.Owner().SetActive(false);
  ui.buttonRandomGift = Engine::GameObject::HandleOf(gift);
  ui.buttonStageReward = Engine::GameObject::HandleOf(chest);

  // The stage-clear badge (120 units wide at rest) rests between the hint button and the gift's
  // landing point.
  Engine::GameObject& rest = kit.Group(context.canvas, "stageClearPoint", {});
  context.Follow(rest, [](const HudLayout& layout) {
    return PlaceAt({layout.statusRow.x + 390, layout.statusRow.CentreY()}, {10, 10});
  });
  ui.stageClearPoint = rest.Handle();
}

void BuildScorePanel(const HudBuildContext& context) {
  const UiKit& kit = context.kit;
  UIController& ui = context.ui;
  Engine::GameObject& panel = kit.Picture(context.canvas, "panelScore", "panel_card", {}).Owner();
  context.Follow(panel, [](const HudLayout& layout) { return PlaceOf(layout.scorePanel); });
  // Columns hang from the panel's sides and middle, so they follow its width.
  const float side = kColumnWidth * 0.5f;

  Caption(kit, panel, "captionStage", Engine::Tr("STAGE"), 0.0f, side, kColumnWidth);
  ui.textStage = Engine::GameObject::HandleOf(
      kit.Label(panel, "textStage", "1", 92,
                {{0, 0.5f}, {0.5f, 0.5f}, {side, -22}, {kColumnWidth - 20, 120}}));
  Caption(kit, panel, "captionTarget", Engine::Tr("TARGET"), 1.0f, -side, kColumnWidth);
  ui.textTarget = Engine::GameObject::HandleOf(
      kit.Label(panel, "textTarget", "0", 58,
                {{1, 0.5f}, {0.5f, 0.5f}, {-side, -22}, {kColumnWidth - 20, 110}}));

  Caption(kit, panel, "captionScore", Engine::Tr("SCORE"), 0.5f, 0.0f, kCentreWidth);
  Engine::Text* under = nullptr;
  Engine::Text& score = kit.ShadowedLabel(
      panel, "textScore", "0", 92, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, -4}, {kCentreWidth, 140}},
      UiKit::kScore, &under);
  ui.textScore = Engine::GameObject::HandleOf(score);
  ui.textScoreUnder = Engine::GameObject::HandleOf(*under);

  kit.Label(panel, "captionBest", Engine::Tr("BEST"), 42, {{0.5f, 0}, {1, 0}, {-10, 22}, {200, 56}},
            UiKit::kMuted, HorizontalAlign::Right);
  ui.textHighScore = Engine::GameObject::HandleOf(
      kit.Label(panel, "textHighScore", "0", 42,
                {{0.5f, 0}, {0, 0}, {10, 22}, {kCentreWidth * 0.5f - 10, 56}}, UiKit::kInk,
                HorizontalAlign::Left));

  // The selection hint sits right above the board.
  Engine::Text& hint = kit.Label(context.canvas, "textScoreDesc", "", 60, {}, UiKit::kPaper);
  hint.SetOutline(Engine::Color::Hex(0x3b2a3f, 0.75f), 5.0f);
  context.Follow(hint.Owner(), [](const HudLayout& layout) { return PlaceOf(layout.hint); });
  ui.textScoreDesc = Engine::GameObject::HandleOf(hint);
}

}  // namespace

void BuildHudTopPanel(const HudBuildContext& context) {
  BuildStatusRow(context);
  BuildScorePanel(context);
}

}  // namespace Tundrel
