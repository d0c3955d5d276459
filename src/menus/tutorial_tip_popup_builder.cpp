/*
 * Builds the tip popup from a table with one row per powerup. Each row becomes a group with an
 * icon, a title and a text, all laid over one another in the same panel and left inactive. The
 * groups' handles, paired with their powerup types, are given to the TutorialTipPopupUI component,
 * which later picks the group to show by type. The panel's own handle goes with them for the show
 * and hide motion.
 */
#include "menus/tutorial_tip_popup_builder.h"

#include <array>
#include <string>

#include "engine/base/translation.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "widgets/ui_kit.h"
#include "menus/tutorial_tip_popup_ui.h"

namespace Tundrel {

namespace {

struct Tip {
  PowerupType type;
  const char* icon;
  const char* title;
  const char* text;
};

// The strings stay untranslated here because the table is constexpr; TrNoop marks them, and Tr
// looks them up when the popup is built. A new powerup needs a row here, or its tip has no
// explanation.
constexpr std::array<Tip, 4> kTips = {{
    {PowerupType::ChangeColor, "powerup_change_color", Engine::TrNoop("CHANGE COLOUR"),
     Engine::TrNoop("Give one cat a new colour to join two groups.")},
    {PowerupType::Shuffle, "powerup_shuffle", Engine::TrNoop("SHUFFLE"),
     Engine::TrNoop("Mix up the whole board when no good group is left.")},
    {PowerupType::Rocket, "powerup_rocket", Engine::TrNoop("ROCKET"), Engine::TrNoop("Clear a whole column from top to bottom.")},
    {PowerupType::Bomb, "powerup_bomb", Engine::TrNoop("BOMB"), Engine::TrNoop("Blast a cat and the eight cats around it.")},
}};

}  // namespace

TutorialTipPopupUI& BuildTutorialTipPopup(Engine::GameObject& canvas, const UiKit& kit) {
  Engine::GameObject& popup = kit.Group(canvas, "tutorialTipPopupUI", {});
  popup.Rect()->Stretch();
  // Over the read-outs at the top, so the board and the powerup bar stay free for the lesson.
  Engine::GameObject& panel = kit.Picture(popup, "tutorialTipPanel", "panel_popup",
                                          {{0.5f, 1}, {0.5f, 1}, {0, -40}, {980, 420}})
                                  .Owner();
  kit.Label(panel, "textTipNew", Engine::Tr("NEW POWERUP!"), 52, {{0.5f, 1}, {0.5f, 1}, {0, -28}, {900, 70}},
            UiKit::kScore);
  std::vector<TutorialTipData> datas;
  for (const Tip& tip : kTips) {
    // The powerup's type name makes the object names unique, as every group sits under the same
    // panel.
    const std::string name = "tip" + std::string(PowerupTypeName(tip.type));
    Engine::GameObject& group =
        kit.Group(panel, name, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, -30}, {900, 300}});
    // Icon and texts share the group's 900 units of width: the icon runs from 10 to 210 and the
    // texts from 240 to 890.
    Engine::Image& icon =
        kit.Picture(group, name + "Icon", tip.icon, {{0, 0.5f}, {0, 0.5f}, {10, 0}, {200, 200}});
    icon.SetPreserveAspect(true);
    kit.Label(group, name + "Title", Engine::Tr(tip.title), 64, {{0, 1}, {0, 1}, {240, -20}, {650, 90}},
              UiKit::kInk, Engine::HorizontalAlign::Left);
    Engine::Text& text =
        kit.Label(group, name + "Text", Engine::Tr(tip.text), 46, {{0, 0}, {0, 0}, {240, 20}, {650, 170}},
                  UiKit::kMuted, Engine::HorizontalAlign::Left);
    text.SetWrap(true);
    // All groups share one place, so they start hidden and cannot overlap before one is chosen.
    group.SetActive(false);
    datas.push_back({tip.type, group.Handle()});
  }
  // The list is moved into the component, so datas must not be read after this.
  TutorialTipPopupUI& tip =
      popup.AddComponent<TutorialTipPopupUI>(std::move(datas), panel.Handle());
  popup.SetActive(false);
  return tip;
}

}  // namespace Tundrel
