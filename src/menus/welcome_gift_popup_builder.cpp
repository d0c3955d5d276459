/*
 * Lays out the welcome gift popup and connects its parts to WelcomeGiftPopupUI. The component is
 * added first so that the claim button can hold a handle to it, and its fields are filled at the
 * end, once the widgets exist. Show must come after this build, since it writes to the amount
 * label registered here.
 */
#include "menus/welcome_gift_popup_builder.h"

#include "engine/base/translation.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "widgets/menu_widgets.h"
#include "widgets/popup_frame.h"
#include "menus/welcome_gift_popup_ui.h"

namespace Tundrel {

WelcomeGiftPopupUI& BuildWelcomeGiftPopup(const UiKit& kit, Engine::GameObject& parent,
                                          Engine::Handle<Engine::Image> coinTarget) {
  const Engine::Vector2 centre{0.5f, 0.5f};
  const PopupFrame frame = BuildPopupFrame(parent, kit, "WelcomeGiftPopup", {900.0f, 1000.0f});
  WelcomeGiftPopupUI& popup = frame.root.AddComponent<WelcomeGiftPopupUI>();
  Engine::GameObject& panel = frame.panel;
  MenuWidgets::AddTitle(kit, panel, Engine::Tr("WELCOME!"));

  kit.Label(panel, "textWelcomeInfo", Engine::Tr("A gift to start your journey"), 50.0f, {centre, centre, {0, 300}, {800, 80}},
            MenuWidgets::kMuted);
  Engine::Image& gift = kit.Picture(panel, "imageWelcomeGift", "gift_box", {centre, centre, {0, 80}, {360, 360}});
  // The gift and coin pictures are decoration, so they are kept from catching touches.
  gift.SetPreserveAspect(true);
  gift.SetCatchesTouches(false);
  Engine::Image& coin = kit.Picture(panel, "imageWelcomeCoin", "coin", {centre, centre, {-120, -175}, {130, 130}});
  coin.SetCatchesTouches(false);
  // The "+0" is a placeholder that Show overwrites, for example with "+500" for a gift of 500.
  Engine::Text& amount = kit.Label(panel, "textWelcomeAmount", "+0", 110.0f, {centre, centre, {60, -170}, {360, 150}},
                                   MenuWidgets::kTitleColour);
  amount.SetOutline(Engine::Color::Hex(0x3b2a3f, 0.35f), 5.0f);
  const Engine::Handle<WelcomeGiftPopupUI> self = Engine::GameObject::HandleOf(popup);
  // The callback goes through a handle, so a press does nothing if the popup no longer exists.
  Engine::Button& claim = kit.TextButton(panel, "buttonClaim", "green", Engine::Tr("CLAIM"), {centre, centre, {0, -360}, {520, 170}},
                                         [self] {
                                           if (WelcomeGiftPopupUI* target = self.Get()) target->Claim();
                                         });

  popup._imgCover = Engine::GameObject::HandleOf(frame.cover);
  popup._transformPanel = panel.Handle();
  popup._textQuantities = {Engine::GameObject::HandleOf(amount)};
  popup._btnClaim = Engine::GameObject::HandleOf(claim);
  // Kept as a handle because the coin picture lies outside this popup and may go away before it.
  popup._coinTarget = std::move(coinTarget);
  // The coins of the shower start from the gift box's position.
  popup._startPosition = gift.Owner().Handle();
  return popup;
}

}  // namespace Tundrel
