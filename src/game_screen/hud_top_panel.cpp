#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game_screen/bankroll_ui.h"
#include "game_screen/hud_build_context.h"
#include "game_screen/ui_controller.h"

namespace Tundrel {

namespace {

using Engine::HorizontalAlign;

constexpr float kCaptionSize = 40.0f;
constexpr float kColumnWidth = 280.0f;

// A small caption over a read-out, at the top of a panel column centred on `x` (from the left).
void Caption(const UiKit& kit, Engine::GameObject& panel, std::string name, std::string text, float x, float width) {
  kit.Label(panel, std::move(name), std::move(text), kCaptionSize, {{0, 1}, {0.5f, 1}, {x, -34}, {width, 50}},
            UiKit::kMuted);
}

void BuildStatusRow(HudBuildContext& context) {
  const UiKit& kit = context.kit;
  const HudRect& row = context.layout.statusRow;
  UIController& ui = context.ui;
  const Engine::Handle<UIController> controller = Engine::GameObject::HandleOf(ui);

  kit.IconButton(context.canvas, "buttonMenu", "blue", "icon_menu",
                 PlaceOf({row.x, row.y + 5, 140, row.height - 10}), [controller] {
                   if (UIController* target = controller.Get()) target->OnMainMenuPressed();
                 });

  // The coin display: a plate with the coin and the count, at the right end of the row.
  Engine::Image& plate = kit.Picture(context.canvas, "panelCoins", "panel_card",
                                     PlaceOf({row.Right() - 340, row.y + 10, 340, row.height - 20}));
  Engine::Image& coin = kit.Picture(plate.Owner(), "imgCoin", "coin", {{0, 0.5f}, {0, 0.5f}, {14, 2}, {86, 86}});
  coin.SetPreserveAspect(true);
  Engine::Text& coins = kit.Label(plate.Owner(), "textCoins", "0", 58, {{0, 0.5f}, {0, 0.5f}, {112, 2}, {210, 90}},
                                  UiKit::kInk, HorizontalAlign::Center);
  ui.bankrollUI = Engine::GameObject::HandleOf(
      plate.Owner().AddComponent<BankrollUI>(std::vector{Engine::GameObject::HandleOf(coins)}));

  // The gift and the chest wait off screen to the right and fly in to the middle of the row.
  const float rowMiddle = row.CentreY();
  Engine::GameObject& markerIn = kit.Group(context.canvas, "giftMarkerIn",
                                           PlaceAt({row.Right() - 440, rowMiddle}, {10, 10}));
  Engine::GameObject& markerOut = kit.Group(context.canvas, "giftMarkerOut",
                                            PlaceAt({context.layout.canvas.x + 160, rowMiddle}, {10, 10}));
  ui.giftMarkerIn = markerIn.Handle();
  ui.giftMarkerOut = markerOut.Handle();
  const Place flying = PlaceAt({context.layout.canvas.x + 160, rowMiddle}, {140, 140});
  Engine::Button& gift = kit.PictureButton(context.canvas, "buttonRandomGift", "gift_box", flying, [controller] {
    if (UIController* target = controller.Get()) target->OnLevelupRewardPressed();
  });
  Engine::Button& chest = kit.PictureButton(context.canvas, "buttonStageReward", "chest_closed", flying, [controller] {
    if (UIController* target = controller.Get()) target->OnChestRewardPressed();
  });
  gift.Owner().SetActive(false);
  chest.Owner().SetActive(false);
  ui.buttonRandomGift = Engine::GameObject::HandleOf(gift);
  ui.buttonStageReward = Engine::GameObject::HandleOf(chest);

  // The stage-clear badge rests between the menu button and the gift's landing point.
  ui.stageClearPoint = kit.Group(context.canvas, "stageClearPoint", PlaceAt({row.x + 250, rowMiddle}, {10, 10})).Handle();
}

void BuildScorePanel(HudBuildContext& context) {
  const UiKit& kit = context.kit;
  const HudRect& rect = context.layout.scorePanel;
  UIController& ui = context.ui;
  Engine::GameObject& panel = kit.Picture(context.canvas, "panelScore", "panel_card", PlaceOf(rect)).Owner();
  const float left = kColumnWidth * 0.5f;
  const float right = rect.width - kColumnWidth * 0.5f;
  const float middle = rect.width * 0.5f;
  const float centreWidth = rect.width - 2.0f * kColumnWidth;

  Caption(kit, panel, "captionStage", "STAGE", left, kColumnWidth);
  ui.textStage = Engine::GameObject::HandleOf(
      kit.Label(panel, "textStage", "1", 92, {{0, 0.5f}, {0.5f, 0.5f}, {left, -22}, {kColumnWidth - 20, 120}}));
  Caption(kit, panel, "captionTarget", "TARGET", right, kColumnWidth);
  ui.textTarget = Engine::GameObject::HandleOf(
      kit.Label(panel, "textTarget", "0", 64, {{0, 0.5f}, {0.5f, 0.5f}, {right, -22}, {kColumnWidth - 20, 110}}));

  Caption(kit, panel, "captionScore", "SCORE", middle, centreWidth);
  Engine::Text* under = nullptr;
  Engine::Text& score = kit.ShadowedLabel(panel, "textScore", "0", 104,
                                          {{0, 0.5f}, {0.5f, 0.5f}, {middle, -4}, {centreWidth, 140}},
                                          UiKit::kScore, &under);
  ui.textScore = Engine::GameObject::HandleOf(score);
  ui.textScoreUnder = Engine::GameObject::HandleOf(*under);

  kit.Label(panel, "captionBest", "BEST", 42, {{0, 0}, {1, 0}, {middle - 10, 22}, {200, 56}}, UiKit::kMuted,
            HorizontalAlign::Right);
  ui.textHighScore = Engine::GameObject::HandleOf(
      kit.Label(panel, "textHighScore", "0", 42, {{0, 0}, {0, 0}, {middle + 10, 22}, {centreWidth * 0.5f - 10, 56}},
                UiKit::kInk, HorizontalAlign::Left));

  // The selection hint sits right above the board.
  Engine::Text& hint = kit.Label(context.canvas, "textScoreDesc", "", 60, PlaceOf(context.layout.hint), UiKit::kPaper);
  hint.SetOutline(Engine::Color::Hex(0x3b2a3f, 0.75f), 5.0f);
  ui.textScoreDesc = Engine::GameObject::HandleOf(hint);
}

}  // namespace

void BuildHudTopPanel(HudBuildContext& context) {
  BuildStatusRow(context);
  BuildScorePanel(context);
}

}  // namespace Tundrel
