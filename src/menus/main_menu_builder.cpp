/*
 * Builds the main menu's widgets and connects them to a MainMenuController. BuildMainMenu first
 * puts the controller on the canvas, because the button callbacks need a handle to it, then fills
 * one group with the title and the controls, and then adds the popups beside that group. Along the
 * way it stores handles to the changing widgets in the controller's fields.
 * MainMenuController::Open runs last, since it writes through those handles.
 */
#include "menus/main_menu_builder.h"

#include <string>

#include "engine/base/translation.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "widgets/bankroll_ui.h"
#include "widgets/toast.h"
#include "menus/classic_chooser_popup_builder.h"
#include "menus/classic_chooser_popup_ui.h"
#include "menus/main_menu_controller.h"
#include "widgets/menu_widgets.h"
#include "menus/new_game_confirm_popup_builder.h"
#include "menus/new_game_confirm_popup_ui.h"
#include "menus/record_popup_builder.h"
#include "menus/record_popup_ui.h"
#include "menus/stage_reward_popup_ui.h"
#include "menus/setting_popup_builder.h"
#include "menus/setting_popup_ui.h"
#include "menus/shop_iap_popup_builder.h"
#include "menus/spin_popup_builder.h"
#include "menus/spin_popup_ui.h"
#include "menus/welcome_gift_popup_builder.h"
#include "menus/welcome_gift_popup_ui.h"

namespace Tundrel {

namespace {

const Engine::Vector2 kTop{0.5f, 1.0f};
const Engine::Vector2 kBottom{0.5f, 0.0f};
constexpr float kFeatureSize = 210.0f;
// The heights of the bottom row are measured up from the canvas's bottom edge. Buttons 210 high
// centred at 300 reach from 195 to 405, and captions 70 high centred at 150 reach from 115 to 185,
// which leaves 10 between them.
constexpr float kFeatureY = 300.0f;
constexpr float kCaptionY = 150.0f;

// The column is designed on the 1080 x 1920 reference. A taller screen's extra height is shared
// evenly between the column's three gaps (under the top bar, between the title and the buttons,
// above the bottom row) rather than pooling around the centre: an element is anchored at the share
// of the extra height that lies below it. `referenceY` is its height above the reference's centre.
constexpr float kGapShare = 1.0f / 3.0f;
// Two of the three gaps lie below the title and one lies below the buttons, hence two thirds and
// one third of the extra height.
constexpr float kTitleExtraBelow = 2.0f * kGapShare;
constexpr float kButtonsExtraBelow = kGapShare;

// Turns a height above the reference's centre into an offset from the anchor. The title card at
// 230 with a share of 2/3 gets 230 + 960 - 1280 = -90: on a 1920 high canvas it stands at 1280 -
// 90 = 1190, which is 230 above the centre. On a 2220 high canvas it stands at 1480 - 90 = 1390,
// so 200 of the extra 300 have gone below it.
Place InColumn(float x, float referenceY, Engine::Vector2 size, float extraBelow) {
  const float height = Engine::Canvas::kReferenceSize.y;
  return {{0.5f, extraBelow}, kCentre, {x, referenceY + 0.5f * height - extraBelow * height}, size};
}

template <class T>
Engine::Handle<T> HandleTo(T& component) {
  return Engine::GameObject::HandleOf(component);
}

// Runs a menu operation while the menu is alive.
std::function<void()> Call(const Engine::Handle<MainMenuController>& menu, void (MainMenuController::*action)()) {
  // The handle is looked up at the moment of the press, so a callback that outlives the menu does
  // nothing.
  return [menu, action] {
    if (MainMenuController* target = menu.Get()) (target->*action)();
  };
}

// Makes a caption for the bottom row. The x has to match that of the button it belongs to, because
// the two are separate children of the group and nothing else ties them together.
Engine::Text& Caption(const UiKit& kit, Engine::GameObject& parent, std::string name, std::string text, float x) {
  Engine::Text& caption = kit.Label(parent, std::move(name), std::move(text), 46.0f,
                                    {kBottom, kCentre, {x, kCaptionY}, {260, 70}}, UiKit::kPaper);
  caption.SetOutline(Engine::Color::Hex(0x3b2a3f, 0.75f), 5.0f);
  return caption;
}

void BuildTitle(const MainMenuParts& parts, Engine::GameObject& group, MainMenuController& menu) {
  const UiKit& kit = parts.kit;
  // The cats, one of each colour, in a gentle arc above the title.
  for (std::size_t colour = 0; colour < parts.cats.size(); ++colour) {
    // The distance from the middle of the row, counted in cats. Five cats would get -2 to 2, which
    // puts them at x from -380 to 380, at heights of 580 for the outer two and 680 for the middle
    // one, and turns them from 12 to -12 so that they lean outwards along the arc. An even number
    // of cats gives halves, and the arc stays symmetrical.
    const float offset = static_cast<float>(colour) - 0.5f * static_cast<float>(parts.cats.size() - 1);
    Engine::GameObject& cat = kit.Group(group, "menuCat" + std::to_string(colour),
                                        InColumn(offset * 190.0f, 680.0f - offset * offset * 25.0f, {170, 170},
                                                 kTitleExtraBelow));
    cat.AddComponent<Engine::Image>(parts.cats[colour]).SetCatchesTouches(false);
    cat.SetLocalRotation(-offset * 6.0f);
  }
  Engine::Image& card = kit.Picture(group, "panelTitle", "panel_popup", InColumn(0, 230, {900, 540}, kTitleExtraBelow));
  card.SetCatchesTouches(false);
  Engine::GameObject& box = card.Owner();
  Engine::Text& title = kit.Label(box, "textTitle", Engine::Tr("Tundrel"), 170, {kTop, kTop, {0, -40}, {860, 220}},
                                  MenuWidgets::kTitleColour);
  title.SetOutline(Engine::Color::Hex(0x3b2a3f, 0.45f), 6.0f);
  kit.Label(box, "textSubtitle", Engine::Tr("Pop the cats!"), 60, {kCentre, kCentre, {0, -10}, {860, 90}});
  kit.Label(box, "textBestCaption", Engine::Tr("BEST SCORE"), 44, {kBottom, kCentre, {0, 150}, {860, 60}}, MenuWidgets::kMuted);
  Engine::Text& best = kit.Label(box, "textHighScore", "0", 84, {kBottom, kCentre, {0, 80}, {860, 100}},
                                 Engine::Color::Hex(0x5a3296));
  // The "0" stands only until Open, which calls OnHighScoreUpdated to write the stored score
  // through this handle.
  menu._textHighScore = HandleTo(best);
}

// Makes the buttons, their captions and the coin counter, and stores in the menu the handles to
// those it changes later. The coin pill is returned because BuildMainMenu still needs both its
// text, for BankrollUI, and its icon, for the welcome gift popup.
MenuWidgets::CoinPill BuildControls(const MainMenuParts& parts, Engine::GameObject& group, MainMenuController& menu) {
  const UiKit& kit = parts.kit;
  const Engine::Handle<MainMenuController> self = HandleTo(menu);
  MenuWidgets::IconButton(kit, group, "buttonSetting", "blue", "icon_settings", {kTop, kCentre, {-420, -130}, {150, 150}},
                          Call(self, &MainMenuController::OnSettingPressed));
  kit.TextButton(group, "buttonNewGame", "green", Engine::Tr("PLAY"), InColumn(0, -200, {660, 210}, kButtonsExtraBelow),
                 Call(self, &MainMenuController::OnNewGamePressed));
  // Continue and Classic share the row under Play.
  Engine::Button& resume = kit.TextButton(group, "buttonContinue", "blue", Engine::Tr("CONTINUE"),
                                          InColumn(-215, -410, {410, 170}, kButtonsExtraBelow),
                                          Call(self, &MainMenuController::OnContinuePressed));
  // Open uses this handle to switch the button off when no match is stored.
  menu._buttonContinue = HandleTo(resume);
  kit.TextButton(group, "buttonClassic", "orange", Engine::Tr("CLASSIC"), InColumn(215, -410, {410, 170}, kButtonsExtraBelow),
                 Call(self, &MainMenuController::OnClassicPressed));

  Engine::Button& records = MenuWidgets::IconButton(kit, group, "buttonMyRecord", "orange", "icon_records",
                                                    {kBottom, kCentre, {-375, kFeatureY}, {kFeatureSize, kFeatureSize}},
                                                    Call(self, &MainMenuController::OnMyRecordPressed));
  Caption(kit, group, "textRecordsCaption", Engine::Tr("Records"), -375);
  // OnProfileSaved uses this handle to make the button pressable once there is a stage or Classic
  // record to see.
  menu._buttonMyRecord = HandleTo(records);
  MenuWidgets::IconButton(kit, group, "buttonSpin", "orange", "spin_wheel",
                          {kBottom, kCentre, {-125, kFeatureY}, {kFeatureSize, kFeatureSize}},
                          Call(self, &MainMenuController::OnSpinPressed));
  Caption(kit, group, "textSpinCaption", Engine::Tr("Lucky Spin"), -125);
  Engine::Button& chest = MenuWidgets::IconButton(kit, group, "buttonChest", "orange", "chest_closed",
                                                  {kBottom, kCentre, {125, kFeatureY}, {kFeatureSize, kFeatureSize}},
                                                  Call(self, &MainMenuController::OnChestPressed));
  menu._buttonChest = HandleTo(chest);
  // ShowRewardProgress keeps the chest switched off until a reward is reached. A press refused in
  // that state is answered with a notice naming the stage to reach.
  chest.OnRefusedClick().Add(Call(self, &MainMenuController::OnLockedChestPressed));
  // The chest's two caption lines stand on either side of a gap at the caption's height, the
  // upper one resting on it and the lower one hanging from it, so a script whose lines are tall
  // (Arabic) moves them apart rather than over each other. The gap holds both outlines.
  constexpr float kCaptionGap = 10.0f;
  Engine::Text& complete = Caption(kit, group, "textRewardComplete", Engine::Tr("Chest at"), 125);
  // Captions are 70 high, so this is 35. The upper line is centred at 150 + 5 + 35 = 190 with its
  // lower edge at 155, and the other at 150 - 5 - 35 = 110 with its upper edge at 145, which
  // leaves the gap of 10 around 150.
  const float halfHeight = 0.5f * complete.Owner().Rect()->SizeDelta().y;
  complete.Owner().Rect()->SetAnchoredPosition({125, kCaptionY + 0.5f * kCaptionGap + halfHeight});
  complete.SetAlignment(Engine::HorizontalAlign::Center, Engine::VerticalAlign::Bottom);
  complete.SetFontSize(34.0f);
  Engine::Text& level = Caption(kit, group, "textRewardLevel", "", 125);
  level.Owner().Rect()->SetAnchoredPosition({125, kCaptionY - 0.5f * kCaptionGap - halfHeight});
  level.SetAlignment(Engine::HorizontalAlign::Center, Engine::VerticalAlign::Top);
  // Shares its place with the two lines above. ShowRewardProgress shows either that pair or this
  // text, so they are not seen together.
  Engine::Text& open = Caption(kit, group, "textRewardOpen", Engine::Tr("Open me!"), 125);
  open.SetColor(Engine::Color::Hex(0xffe98a));
  menu._textRewardCompletes = {HandleTo(complete)};
  menu._textRewardLevels = {HandleTo(level)};
  menu._textRewardOpens = {HandleTo(open)};
  MenuWidgets::IconButton(kit, group, "buttonShop", "green", "coin",
                          {kBottom, kCentre, {375, kFeatureY}, {kFeatureSize, kFeatureSize}},
                          Call(self, &MainMenuController::OnShopPressed));
  Caption(kit, group, "textShopCaption", Engine::Tr("Coins"), 375);

  return MenuWidgets::MakeCoinPill(kit, group, "menuCoins", {kTop, kCentre, {330, -130}, {340, 110}});
}

}  // namespace

MainMenuController& BuildMainMenu(Engine::Scene& scene, const MainMenuParts& parts) {
  const UiKit& kit = parts.kit;
  Engine::GameObject& canvas = kit.Canvas(scene, "MainMenu");
  // Added before any control is made, because BuildControls takes a handle to this component for
  // the button callbacks.
  MainMenuController& menu = canvas.AddComponent<MainMenuController>(parts.scenes, parts.levelConfig, parts.createAudio);
  // The menu lives in the scene, and the kit outlives it.
  menu._showNotice = [&scene, &kit](const std::string& text) { ShowToast(scene, kit, text); };

  // The title and the controls sit in a group of their own so that one CanvasGroup can fade and
  // disable them together when the wheel opens. The popups are children of the canvas instead, so
  // that fade does not touch them.
  Engine::GameObject& group = kit.Group(canvas, "menuControls", Place{});
  group.Rect()->Stretch();
  Engine::CanvasGroup& controls = group.AddComponent<Engine::CanvasGroup>();
  BuildTitle(parts, group, menu);
  const MenuWidgets::CoinPill coins = BuildControls(parts, group, menu);
  menu._bankrollUI = coins.text.Owner().Handle();
  coins.text.Owner().AddComponent<BankrollUI>(std::vector<Engine::Handle<Engine::Text>>{HandleTo(coins.text)});
  menu._mainMenuCanvasGroup = HandleTo(controls);
  // OnShopPressed creates the shop under this object and PopupsShown searches its direct children,
  // so popups have to be placed right under the canvas.
  menu._popupParent = canvas.Handle();

  // The popups, above the controls in the order they may open over each other.
  RecordPopupUI& records = BuildRecordPopup(kit, canvas, parts.scenes);
  menu._recordPopupUI = HandleTo(records);
  menu._classicChooserPopupUI = HandleTo(BuildClassicChooserPopup(canvas, kit));
  menu._spinPopupUI = HandleTo(BuildSpinPopup(kit, canvas, parts.spin));
  SettingPopupOptions settings;
  settings.sharePicture = parts.sharePicture;
  settings.onQuit = parts.onQuit;
  settings.showMainMenu = false;
  SettingPopupUI& settingPopup = BuildSettingPopup(canvas, kit, settings);
  // The field holds a handle to the base class, while HandleTo would give one to SettingPopupUI.
  // The handle is therefore put together from the pointer and the component's lifetime, and the
  // chest popup below is treated the same way.
  menu._settingPopupUI = Engine::Handle<BasePopupUI>(&settingPopup, settingPopup.Life());
  menu._newGameConfirmPopupUI = HandleTo(BuildNewGameConfirmPopup(canvas, kit));
  StageRewardPopupUI& chest = BuildStageRewardPopup(canvas, kit);
  menu._stageRewardPopupUI = Engine::Handle<BasePopupUI>(&chest, chest.Life());
  menu._welcomeGiftPopupUI = HandleTo(BuildWelcomeGiftPopup(kit, canvas, HandleTo(coins.icon)));
  // Only a template is kept here. OnShopPressed makes an instance of it on each press, unlike the
  // other popups, which are built once and shown again.
  menu._shopIAPPopupUITemplate = ShopIAPPopupTemplate(kit, parts.coinStore);
  // Has to follow all the assignments above: Open fills the texts and sets the buttons through
  // those handles, and a handle still empty at that point would be passed over.
  menu.Open();
  return menu;
}

}  // namespace Tundrel
