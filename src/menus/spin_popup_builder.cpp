/*
 * Assembles the lucky spin popup as a tree of interface objects and returns its component,
 * inactive and transparent. The component is created early so that the button handlers can capture
 * its handle, but its own element handles are filled in at the end, when the parts exist. The
 * turning wheel group holds just its picture here; segment views come from a template that the
 * popup keeps, and one view made from it stays outside the wheel as a fixed reference.
 */
#include "menus/spin_popup_builder.h"

#include "engine/base/translation.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "widgets/bankroll_ui.h"
#include "widgets/menu_widgets.h"
#include "menus/spin_popup_ui.h"

namespace Tundrel {

namespace {

constexpr float kWheelSize = 900.0f;
// Shared by the wheel, the fixed base and the pointer, so a change moves the three together.
constexpr float kWheelY = -40.0f;

// One segment view: centred on the wheel, its icon and amount stacked towards the rim along the
// view's up direction, so rotating the view moves them round the wheel.
Engine::ObjectTemplate SegmentTemplate(const UiKit& kit) {
  // The kit is captured by reference and used whenever a view is made, so it must outlive the
  // template the popup stores.
  return {"spinItem", [&kit](Engine::GameObject& view) {
            SpinItemUI& item = view.AddComponent<SpinItemUI>();
            // Icon and amount sit 300 and 195 from the wheel's centre, inside its radius of 450.
            // Turning the view by 90 degrees carries both to the side at the same distances.
            Engine::Image& icon = kit.Picture(view, "spinItemIcon", "coin", {kCentre, kCentre, {0, 300}, {130, 130}});
            icon.SetPreserveAspect(true);
            icon.SetCatchesTouches(false);
            Engine::Text& amount =
                kit.Label(view, "spinItemText", "", 60.0f, {kCentre, kCentre, {0, 195}, {200, 80}}, UiKit::kPaper);
            amount.SetOutline(Engine::Color::Hex(0x3b2a3f, 0.8f), 5.0f);
            item._img = Engine::GameObject::HandleOf(icon);
            item._texts = {Engine::GameObject::HandleOf(amount)};
          }};
}

}  // namespace

SpinPopupUI& BuildSpinPopup(const UiKit& kit, Engine::GameObject& parent, SpinConfig config) {
  // Counted before the config is moved into the popup, after which its list can no longer be
  // relied on.
  const std::size_t segments = config.items.size();
  Engine::GameObject& root = kit.Group(parent, "SpinPopup", Place{});
  root.Rect()->Stretch();
  Engine::CanvasGroup& group = root.AddComponent<Engine::CanvasGroup>();
  group.SetAlpha(0.0f);
  SpinPopupUI& popup = root.AddComponent<SpinPopupUI>(std::move(config), kit.Sprites());
  // The handlers hold a handle and not a reference, so a press after the popup is destroyed does
  // nothing.
  const Engine::Handle<SpinPopupUI> self = Engine::GameObject::HandleOf(popup);

  Engine::Text& title = kit.Label(root, "textSpinTitle", Engine::Tr("LUCKY SPIN"), 120.0f,
                                  {{0.5f, 1.0f}, kCentre, {0, -300}, {1000, 170}}, MenuWidgets::kTitleColour);
  title.SetOutline(Engine::Color::Hex(0x3b2a3f, 0.55f), 7.0f);
  kit.Label(root, "textSpinInfo", Engine::Tr("Watch a video, spin the wheel, win a prize!"), 46.0f,
            {{0.5f, 1.0f}, kCentre, {0, -405}, {1000, 70}}, UiKit::kInk);

  const MenuWidgets::CoinPill coins =
      MenuWidgets::MakeCoinPill(kit, root, "spinCoins", {{0.5f, 1.0f}, kCentre, {-250, -150}, {330, 110}});
  Engine::Image& stockCard =
      kit.Picture(root, "spinStock", "panel_card", {{0.5f, 1.0f}, kCentre, {120, -150}, {330, 110}});
  stockCard.SetCatchesTouches(false);
  Engine::Image& stockIcon = kit.Picture(stockCard.Owner(), "spinStockIcon", "powerup_change_color",
                                         {{0.0f, 0.5f}, kCentre, {22, 0}, {125, 125}});
  stockIcon.SetPreserveAspect(true);
  Engine::Text& stock = kit.Label(stockCard.Owner(), "spinStockText", "0", 60.0f, {kCentre, kCentre, {38, 2}, {220, 110}});

  Engine::GameObject& wheel = kit.Group(root, "spinWheel", {kCentre, kCentre, {0, kWheelY}, {kWheelSize, kWheelSize}});
  // The picture's segment 0 is centred at the top; the first segment view is centred half a
  // segment clockwise of it, so the picture turns by the same half segment.
  Engine::Image& wheelImage = kit.Picture(wheel, "spinWheelImage", "spin_wheel", {kCentre, kCentre, {0, 0}, {kWheelSize, kWheelSize}});
  wheelImage.SetCatchesTouches(false);
  // Half a segment in degrees: 8 segments give -22.5 and 6 give -30. The test avoids a division by
  // zero for an empty list.
  wheelImage.Owner().SetLocalRotation(segments > 0 ? -180.0f / static_cast<float>(segments) : 0.0f);

  // Where the segment at the pointer stands: the flying prize starts from its icon.
  Engine::GameObject& base = kit.Group(root, "spinBase", {kCentre, kCentre, {0, kWheelY}, {kWheelSize, kWheelSize}});
  popup._itemUITemplate = SegmentTemplate(kit);
  // A child of the base and not of the wheel, and never turned here, so its icon stays at the top
  // under the pointer however the wheel stands.
  Engine::GameObject& baseView = base.Instantiate(popup._itemUITemplate);
  baseView.SetActive(false);

  // The centre comes to -40 + 450 - 20 = 390, which is 20 inside the wheel's upper edge at 410.
  Engine::Image& pointer = kit.Picture(root, "spinPointer", "spin_pointer",
                                       {kCentre, kCentre, {0, kWheelY + kWheelSize * 0.5f - 20.0f}, {100, 150}});
  pointer.SetCatchesTouches(false);

  Engine::Button& spin = kit.TextButton(root, "buttonSpinWheel", "green", Engine::Tr("SPIN"), {kCentre, kCentre, {0, -620}, {600, 190}},
                                        [self] {
                                          if (SpinPopupUI* target = self.Get()) target->OnSpinPressed();
                                        });
  Engine::Image& video = kit.Picture(spin.Owner(), "buttonSpinWheelVideo", "icon_video",
                                     {{0.0f, 0.5f}, kCentre, {110, 8}, {110, 82}});
  // Lets touches through to the spin button beneath it.
  video.SetCatchesTouches(false);
  video.SetPreserveAspect(true);

  Engine::Text& countdown = kit.Label(root, "textSpinCountdown", "", 96.0f, {kCentre, kCentre, {0, -660}, {700, 130}},
                                      UiKit::kInk);
  // A child of the countdown, so the caption shows and hides with it.
  kit.Label(countdown.Owner(), "textSpinNext", Engine::Tr("Next spin in"), 50.0f, {kCentre, kCentre, {0, 100}, {700, 80}},
            MenuWidgets::kMuted);
  // Countdown and spin button overlap, at -660 and -620, so the popup starts with the button
  // showing and the countdown hidden.
  countdown.Owner().SetActive(false);

  Engine::Image& close = kit.Picture(root, "buttonCloseSpin", "icon_close", {{1.0f, 1.0f}, kCentre, {-110, -150}, {130, 130}});
  Engine::Button& closeButton = close.Owner().AddComponent<Engine::Button>();
  closeButton.SetCancel(true);
  closeButton.OnClick().Add([self] {
    if (SpinPopupUI* target = self.Get()) target->Close();
  });

  popup._tfSpin = wheel.Handle();
  popup._tfCoinIcon = coins.icon.Owner().Handle();
  popup._tfPowerUpIcon = stockIcon.Owner().Handle();
  popup._buttonSpin = Engine::GameObject::HandleOf(spin);
  // The coin text gets a component of its own and the popup keeps a handle to that object, whereas
  // the stock text is handed to the popup directly.
  coins.text.Owner().AddComponent<BankrollUI>(std::vector<Engine::Handle<Engine::Text>>{Engine::GameObject::HandleOf(coins.text)});
  popup._bankRollUI = coins.text.Owner().Handle();
  popup._textPowerups = {Engine::GameObject::HandleOf(stock)};
  // Dereferenced without a check because SegmentTemplate adds this component to each view; a
  // template without it would break this line.
  popup._itemTemplate = Engine::GameObject::HandleOf(*baseView.GetComponent<SpinItemUI>());
  popup._textCountdowns = {Engine::GameObject::HandleOf(countdown)};
  popup._canvasGroup = Engine::GameObject::HandleOf(group);
  // Done last, with the handles in place. As the group's alpha is 0 too, showing the popup takes
  // both activating the root and raising the alpha.
  root.SetActive(false);
  return popup;
}

}  // namespace Tundrel
