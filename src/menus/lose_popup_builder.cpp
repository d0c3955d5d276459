/*
 * Assembles the game-over popup from the shared kit's widgets and puts a LosePopupUI component on
 * its root. The texts and buttons that LosePopupUI::Show changes are passed to that component
 * through Parts, while captions and decorations stay as built. The component is added last because
 * Parts needs the finished widgets, and the popup stays inactive until Show is called.
 */
#include "menus/lose_popup_builder.h"

#include "engine/base/translation.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "widgets/ui_kit.h"
#include "menus/lose_popup_ui.h"

namespace Tundrel {

LosePopupUI& BuildLosePopup(Engine::GameObject& canvas, const UiKit& kit) {
  // The popup is its own panel: it scales itself, and the caller dims the board behind it.
  Engine::GameObject& popup = kit.Picture(canvas, "losePopupUI", "panel_popup",
                                          {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {880, 1000}})
                                  .Owner();
  // The buttons below are made before the LosePopupUI component exists, so their presses are bound
  // to this handle of the popup object, which is where the component is added at the end.
  const Engine::ObjectHandle self = popup.Handle();
  using P = LosePopupUI;

  Engine::Text& title =
      kit.Label(popup, "textLoseTitle", Engine::Tr("GAME OVER"), 96,
                {{0.5f, 1}, {0.5f, 1}, {0, -60}, {760, 120}}, Engine::Color::Hex(0xff5e62));
  title.SetOutline(Engine::Color::Hex(0xffffff, 0.9f), 5.0f);
  kit.PictureButton(popup, "buttonClose", "icon_close",
                    {{1, 1}, {0.5f, 0.5f}, {-36, -36}, {120, 120}}, CallOn<P>(self, &P::OnClose))
      .SetCancel(true);

  kit.Label(popup, "captionLoseScore", Engine::Tr("SCORE"), 44, {{0.5f, 1}, {0.5f, 1}, {-200, -220}, {360, 60}},
            UiKit::kMuted);
  Engine::Text& score = kit.Label(popup, "textLoseScore", "0", 76,
                                  {{0.5f, 1}, {0.5f, 1}, {-200, -280}, {380, 100}}, UiKit::kScore);
  kit.Label(popup, "captionLoseTarget", Engine::Tr("TARGET"), 44,
            {{0.5f, 1}, {0.5f, 1}, {200, -220}, {360, 60}}, UiKit::kMuted);
  Engine::Text& target =
      kit.Label(popup, "textLoseTarget", "0", 76, {{0.5f, 1}, {0.5f, 1}, {200, -280}, {380, 100}});
  kit.Label(popup, "textLoseOffer", Engine::Tr("Play this stage again?"), 50,
            {{0.5f, 1}, {0.5f, 1}, {0, -450}, {780, 80}}, UiKit::kInk);

  // Both continue buttons take this one place. They never compete for it once the popup is up,
  // because Show makes one visible and hides the other.
  const Place offer{{0.5f, 0}, {0.5f, 0}, {0, 230}, {620, 150}};
  Engine::Button& free = kit.TextButton(popup, "buttonContinueFree", "green", Engine::Tr("Continue"), offer,
                                        CallOn<P>(self, &P::OnContinueFree));
  Engine::Image& freeMark = kit.Picture(free.Owner(), "imgFree", "sale_ribbon",
                                        {{1, 1}, {0.5f, 0.5f}, {-40, -10}, {200, 100}});
  freeMark.SetPreserveAspect(true);
  // The ribbon overlaps the button's top right corner, so it must let touches through or it would
  // take presses meant for the button.
  freeMark.SetCatchesTouches(false);
  kit.Label(freeMark.Owner(), "textFree", Engine::Tr("FREE"), 40,
            {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 4}, {180, 60}}, UiKit::kPaper);

  Engine::Button& paid = kit.TextButton(popup, "buttonContinuePrice", "orange", Engine::FormatText(Engine::Tr("Continue {0}"), {"2"}), offer,
                                        CallOn<P>(self, &P::OnContinuePrice));
  // The price text is the button's own label, found by the button's name followed by "Label".
  // Renaming the button means changing this string as well.
  Engine::Text& price =
      *paid.Owner().FindChild("buttonContinuePriceLabel")->GetComponent<Engine::Text>();
  Engine::Image& coin = kit.Picture(paid.Owner(), "imgContinueCoin", "coin",
                                    {{1, 0.5f}, {1, 0.5f}, {-30, 4}, {80, 80}});
  coin.SetCatchesTouches(false);

  // Scores, target and prices are lists that Show fills with WriteAll, so another text can display
  // the same value by adding its handle here.
  LosePopupUI::Parts parts;
  parts.imgFree = Engine::GameObject::HandleOf(freeMark);
  parts.textScores = {Engine::GameObject::HandleOf(score)};
  parts.textTarget = {Engine::GameObject::HandleOf(target)};
  parts.buttonContinueFree = Engine::GameObject::HandleOf(free);
  parts.buttonContinuePrice = Engine::GameObject::HandleOf(paid);
  parts.textPrices = {Engine::GameObject::HandleOf(price)};
  P& lose = popup.AddComponent<P>(std::move(parts));
  popup.SetActive(false);
  return lose;
}

}  // namespace Tundrel
