/*
 * Lays out the records popup: the frame, title and close button, two tabs, a group with the record
 * rows and an area for the Classic results. BuildRow makes a row and connects its parts to a
 * RecordItemUI; BuildRecordPopup gathers the rows, groups and tab images into RecordPopupUI, which
 * later fills and switches them. Button actions hold handles instead of references, so a press
 * after the component is gone does nothing.
 */
#include "menus/record_popup_builder.h"

#include <string>

#include "engine/base/translation.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "widgets/menu_widgets.h"
#include "widgets/popup_frame.h"
#include "engine/render/sprite_library.h"
#include "menus/classic_records_section.h"
#include "menus/record_popup_ui.h"

namespace Tundrel {

namespace {

constexpr int kRecordRows = 5;
constexpr float kRecordRowHeight = 200.0f;
// The rows start under the tabs.
constexpr float kRecordTop = -310.0f;
constexpr float kTabY = -180.0f;

// Makes row `index`, counted from 0. The names of its parts start with "record" and the index, so
// the first row's buttons are "record0Continue" and "record0Price".
RecordItemUI& BuildRow(const UiKit& kit, Engine::GameObject& panel, int index) {
  const std::string prefix = "record" + std::to_string(index);
  // Rows step down by 200 + 22 = 222: row 0 has its top at -310, row 1 at -532 and row 4 at -1198,
  // which ends at -1398, inside the panel's 1530. A sixth row would end at -1620, outside it.
  Engine::Image& card = kit.Picture(panel, prefix, "panel_card",
                                    {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, kRecordTop - index * (kRecordRowHeight + 22.0f)},
                                     {880.0f, kRecordRowHeight}});
  card.SetCatchesTouches(false);
  Engine::GameObject& row = card.Owner();
  RecordItemUI& item = row.AddComponent<RecordItemUI>();

  Engine::Image& badge = kit.Picture(row, prefix + "Badge", "button_blue",
                                     {{0.0f, 0.5f}, {0.0f, 0.5f}, {24.0f, 0.0f}, {250.0f, 150.0f}});
  badge.SetCatchesTouches(false);
  Engine::Text& level = kit.Label(badge.Owner(), prefix + "Level", "", 46.0f, {kCentre, kCentre, {0, 6}, {240, 140}},
                                  UiKit::kPaper);
  level.SetOutline(Engine::Color::Hex(0x23407a, 0.6f), 3.0f);
  Engine::Text& score = kit.Label(row, prefix + "Score", "", 64.0f,
                                  {{0.0f, 0.5f}, {0.0f, 0.5f}, {300.0f, 0.0f}, {300.0f, 120.0f}}, UiKit::kInk,
                                  Engine::HorizontalAlign::Left);

  // Both buttons share this place and the same action; RecordItemUI::SetItem shows one or the
  // other, depending on whether the match is in progress.
  const Place buttonPlace{{1.0f, 0.5f}, {1.0f, 0.5f}, {-24.0f, 0.0f}, {280.0f, 150.0f}};
  const Engine::Handle<RecordItemUI> self = Engine::GameObject::HandleOf(item);
  auto play = [self] {
    if (RecordItemUI* target = self.Get()) target->OnPlay();
  };
  Engine::Button& resume = kit.TextButton(row, prefix + "Continue", "green", Engine::Tr("PLAY"), buttonPlace, play);
  Engine::Button& restart = kit.TextButton(row, prefix + "Price", "orange", "", buttonPlace, play);
  Engine::Image& coin = kit.Picture(restart.Owner(), prefix + "PriceCoin", "coin",
                                    {{0.0f, 0.5f}, kCentre, {70.0f, 6.0f}, {90.0f, 90.0f}});
  coin.SetCatchesTouches(false);
  // This relies on TextButton naming its label after the button with "Label" added; a change of
  // that naming has to be followed here.
  Engine::Text& price = *restart.Owner().FindChild(prefix + "PriceLabel")->GetComponent<Engine::Text>();
  price.Owner().Rect()->SetAnchoredPosition({40.0f, 6.0f});

  item._imgLevelBG = Engine::GameObject::HandleOf(badge);
  item._textLevels = {Engine::GameObject::HandleOf(level)};
  item._textScores = {Engine::GameObject::HandleOf(score)};
  item._textPrices = {Engine::GameObject::HandleOf(price)};
  item._buttonPrice = Engine::GameObject::HandleOf(restart);
  item._buttonContinue = Engine::GameObject::HandleOf(resume);
  // Starts the row empty, with badge, score and buttons hidden. The handles above must be set
  // first, since SetItem reaches the parts through them.
  item.SetItem(nullptr);
  return item;
}

}  // namespace

RecordPopupUI& BuildRecordPopup(const UiKit& kit, Engine::GameObject& parent, Engine::SceneManager& scenes) {
  const PopupFrame frame = BuildPopupFrame(parent, kit, "RecordPopup", {980.0f, 1530.0f});
  RecordPopupUI& popup = frame.root.AddComponent<RecordPopupUI>(scenes);
  const Engine::Handle<RecordPopupUI> self = Engine::GameObject::HandleOf(popup);
  MenuWidgets::AddTitle(kit, frame.panel, Engine::Tr("MY RECORDS"));
  MenuWidgets::AddCloseButton(kit, frame.panel, "buttonCloseRecords", [self] {
    if (RecordPopupUI* target = self.Get()) target->Hide();
  });
  popup._imgCover = Engine::GameObject::HandleOf(frame.cover);
  popup._transformPanel = frame.panel.Handle();
  // Makes a tab's press action; `shown` is captured by value because the action outlives this
  // call.
  const auto tab = [self](RecordPopupUI::Tab shown) {
    return [self, shown] {
      if (RecordPopupUI* target = self.Get()) target->ShowTab(shown);
    };
  };
  // The tabs are 400 wide and centred at -215 and 215, so 30 is left between them; they end at
  // -180 - 55 = -235, above the first row at -310.
  Engine::Button& stagesTab = kit.TextButton(frame.panel, "buttonRecordsStages", "green", Engine::Tr("STAGES"),
                                             {{0.5f, 1.0f}, {0.5f, 0.5f}, {-215.0f, kTabY}, {400.0f, 110.0f}},
                                             tab(RecordPopupUI::Tab::Stages));
  Engine::Button& classicTab = kit.TextButton(frame.panel, "buttonRecordsClassic", "grey", Engine::Tr("CLASSIC"),
                                              {{0.5f, 1.0f}, {0.5f, 0.5f}, {215.0f, kTabY}, {400.0f, 110.0f}},
                                              tab(RecordPopupUI::Tab::Classic));
  popup._tabStagesFace = Engine::GameObject::HandleOf(*stagesTab.Owner().GetComponent<Engine::Image>());
  popup._tabClassicFace = Engine::GameObject::HandleOf(*classicTab.Owner().GetComponent<Engine::Image>());
  popup._chosenFace = kit.Sprites().Get("button_green");
  popup._otherFace = kit.Sprites().Get("button_grey");

  Engine::GameObject& stages = kit.Group(frame.panel, "StageRecords", Place{});
  stages.Rect()->Stretch();
  popup._stagesGroup = stages.Handle();
  // The order matters: RecordPopupUI::Show puts record i of the profile into row i.
  for (int i = 0; i < kRecordRows; ++i) popup._itemUIs.push_back(Engine::GameObject::HandleOf(BuildRow(kit, stages, i)));
  Engine::GameObject& classic = kit.Group(frame.panel, "ClassicRecordsArea",
                                          {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, kTabY - 60.0f}, {980.0f, 1200.0f}});
  popup._classicSection = Engine::GameObject::HandleOf(BuildClassicRecordsSection(kit, classic));
  // Starts hidden to match RecordPopupUI's initial tab, Stages.
  popup._classicSection.Get()->Owner().SetActive(false);
  // Being a child of the stages group, this text disappears with that tab.
  Engine::Text& empty = kit.Label(stages, "textRecordsEmpty", Engine::Tr("No records yet. Play a match and it shows here."), 58.0f,
                                  {kCentre, kCentre, {0.0f, 40.0f}, {860.0f, 260.0f}}, UiKit::kMuted);
  empty.SetWrap(true);
  empty.Owner().SetActive(false);
  popup._textEmpty = Engine::GameObject::HandleOf(empty);
  return popup;
}

}  // namespace Tundrel
