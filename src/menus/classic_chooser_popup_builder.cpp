/*
 * Builds the Classic chooser: a popup frame holding three rows of option buttons, a clearable
 * switch, a best-result line and a play button, with a ClassicChooserPopupUI component on the
 * frame's root. Presses reach that component through the root's handle. In return the builder
 * stores the buttons, labels and sprites in the component's fields, which its Refresh uses to
 * paint the current choice. No option is marked here, since that waits for Show.
 */
#include "menus/classic_chooser_popup_builder.h"

#include "engine/base/translation.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "menus/classic_chooser_popup_ui.h"
#include "widgets/menu_widgets.h"
#include "widgets/popup_frame.h"
#include "widgets/ui_kit.h"

namespace Tundrel {
namespace {

using P = ClassicChooserPopupUI;

// `label` arrives ready to show: a translated text, or plain digits that need no translation.
struct OptionButton {
  P::Option option;
  const char* name;
  std::string label;
};

// One row of the chooser: its caption and its buttons side by side, `top` canvas units below the
// panel's top edge.
void AddRow(const UiKit& kit, Engine::GameObject& panel, P& popup, const Engine::ObjectHandle& self,
            const char* name, std::string caption, float top, std::initializer_list<OptionButton> buttons,
            float buttonWidth) {
  kit.Label(panel, std::string("text") + name + "Caption", std::move(caption), 46,
            {{0.5f, 1}, {0.5f, 1}, {0, -top}, {860, 64}}, UiKit::kMuted);
  const float gap = 24;
  const float count = static_cast<float>(buttons.size());
  // `x` is the centre of a button, and the row is centred on the panel. Three buttons of 260 with
  // gaps of 24 span 828, so the centres fall at -284, 0 and 284.
  float x = -(count * buttonWidth + (count - 1) * gap) / 2 + buttonWidth / 2;
  for (const OptionButton& b : buttons) {
    // Copied by value for the callback, which outlives both `b` and the list it refers to.
    const P::Option option = b.option;
    Engine::Button& button =
        kit.TextButton(panel, b.name, "grey", b.label,
                       {{0.5f, 1}, {0.5f, 1}, {x, -top - 76}, {buttonWidth, 120}}, [self, option] {
                         // The handle reads null once the popup is gone, so a late press does
                         // nothing.
                         if (Engine::GameObject* target = self.Get()) {
                           if (P* chooser = target->GetComponent<P>()) chooser->Choose(option);
                         }
                       });
    // The option's value is the index in both arrays, and Refresh walks the same indices.
    popup._optionButtons[static_cast<std::size_t>(option)] = Engine::GameObject::HandleOf(button);
    popup._optionFaces[static_cast<std::size_t>(option)] =
        Engine::GameObject::HandleOf(*button.Owner().GetComponent<Engine::Image>());
    x += buttonWidth + gap;
  }
}

}  // namespace

ClassicChooserPopupUI& BuildClassicChooserPopup(Engine::GameObject& canvas, const UiKit& kit) {
  PopupFrame frame = BuildPopupFrame(canvas, kit, "ClassicChooserPopup", {960, 1440});
  const Engine::ObjectHandle self = frame.root.Handle();
  P& popup = frame.root.AddComponent<P>();
  MenuWidgets::AddTitle(kit, frame.panel, Engine::Tr("CLASSIC"));
  MenuWidgets::AddCloseButton(kit, frame.panel, "buttonCloseClassic",
                              CallOn<P>(self, &P::OnClosePressed));

  // Rows start 250 apart. Each takes 196 (76 down to its buttons, then their height of 120), which
  // leaves 54 before the next caption.
  AddRow(kit, frame.panel, popup, self, "Board", Engine::Tr("Board"), 190,
         {{P::kSmall, "buttonClassicSmall", "8 × 8"},
          {P::kNormal, "buttonClassicNormal", "10 × 10"},
          {P::kLarge, "buttonClassicLarge", "10 × 15"}},
         260);
  AddRow(kit, frame.panel, popup, self, "Colours", Engine::Tr("Colours"), 440,
         {{P::kColours3, "buttonClassicColours3", "3"},
          {P::kColours4, "buttonClassicColours4", "4"},
          {P::kColours5, "buttonClassicColours5", "5"}},
         200);
  AddRow(kit, frame.panel, popup, self, "Goal", Engine::Tr("Goal"), 690,
         {{P::kGoalScore, "buttonClassicGoalScore", Engine::Tr("Highest score")},
          {P::kGoalClear, "buttonClassicGoalClear", Engine::Tr("Clear the board")}},
         420);
  // Built with an empty label, because Refresh writes the On or Off text.
  Engine::Button& clearable = kit.TextButton(frame.panel, "buttonClassicClearable", "blue", "",
                                             {{0.5f, 1}, {0.5f, 1}, {0, -960}, {700, 120}},
                                             CallOn<P>(self, &P::OnClearablePressed));
  // The label is found by the button's name plus "Label" and used without a null check, so the two
  // names must change together.
  popup._clearableLabel =
      Engine::GameObject::HandleOf(*clearable.Owner()
                                        .FindInHierarchy("buttonClassicClearableLabel")
                                        ->GetComponent<Engine::Text>());
  popup._bestLabel = Engine::GameObject::HandleOf(kit.Label(
      frame.panel, "textClassicBest", "", 50, {{0.5f, 1}, {0.5f, 1}, {0, -1110}, {860, 80}}));
  kit.TextButton(frame.panel, "buttonClassicPlay", "green", Engine::Tr("PLAY"),
                 {{0.5f, 0}, {0.5f, 0}, {0, 70}, {460, 150}}, CallOn<P>(self, &P::OnPlayPressed));

  // Two pairs of sprites, a normal and a pressed one each: green for a chosen option, grey for the
  // others.
  Engine::SpriteLibrary& sprites = kit.Sprites();
  popup._chosenFace = sprites.Get("button_green");
  popup._chosenPressed = sprites.Get("button_green_pressed");
  popup._otherFace = sprites.Get("button_grey");
  popup._otherPressed = sprites.Get("button_grey_pressed");
  popup._imgCover = Engine::GameObject::HandleOf(frame.cover);
  popup._transformPanel = frame.panel.Handle();
  frame.root.SetActive(false);
  return popup;
}

}  // namespace Tundrel
