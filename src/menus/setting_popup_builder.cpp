/*
 * Builds the settings popup as a tree of objects and returns its SettingPopupUI, left inactive.
 * The frame comes first, then the title, the close button, three switches and a column of action
 * buttons, all wired to the popup root's handle because the component they call is added only near
 * the end. That component receives the sprites and the handles of the pictures and the caption it
 * will redraw. A pending request left by a change of language is taken last and starts a routine
 * that shows the popup.
 */
#include "menus/setting_popup_builder.h"

#include "core/runner.h"
#include "engine/base/translation.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "widgets/ui_kit.h"
#include "widgets/popup_frame.h"
#include "menus/setting_popup_ui.h"

namespace Tundrel {

namespace {

constexpr Engine::Vector2 kPanel{900, 1390};
constexpr float kSwitch = 200.0f;
constexpr float kSwitchStep = 250.0f;
constexpr Engine::Vector2 kWideButton{600, 130};

}  // namespace

SettingPopupUI& BuildSettingPopup(Engine::GameObject& canvas, const UiKit& kit,
                                  const SettingPopupOptions& options) {
  PopupFrame frame = BuildPopupFrame(canvas, kit, "settingPopupUI", kPanel);
  Engine::GameObject& panel = frame.panel;
  const Engine::ObjectHandle popup = frame.root.Handle();
  using P = SettingPopupUI;

  Engine::Text& title = kit.Label(panel, "textSettingsTitle", Engine::Tr("SETTINGS"), 84,
                                  {{0.5f, 1}, {0.5f, 1}, {0, -50}, {700, 110}});
  title.SetOutline(Engine::Color::Hex(0xffffff, 0.9f), 4.0f);
  kit.PictureButton(panel, "buttonCloseSettings", "icon_close",
                    {{1, 1}, {0.5f, 0.5f}, {-36, -36}, {120, 120}},
                    CallOn<P>(popup, &P::OnClosePressed))
      .SetCancel(true);

  // Three round switches with their captions.
  struct Switch {
    const char* name;
    const char* icon;
    // Source text, kept untranslated in the table; the loop below translates it with Tr.
    const char* caption;
    void (P::*action)();
  };
  const Switch switches[] = {
      {"buttonMusic", "icon_music_on", Engine::TrNoop("Music"), &P::OnMusicPressed},
      {"buttonSound", "icon_sound_on", Engine::TrNoop("Sound"), &P::OnSoundPressed},
      {"buttonTap", "icon_tap_double", P::kDoubleTapName, &P::OnTapPressed},
  };
  Engine::Image* icons[3] = {};
  Engine::Text* captions[3] = {};
  for (int i = 0; i < 3; ++i) {
    // Centres the three on the panel: x is -250, 0 and 250, so switches 200 wide stand 50 apart.
    const float x = static_cast<float>(i - 1) * kSwitchStep;
    Engine::Button& button = kit.IconButton(panel, switches[i].name, "blue", switches[i].icon,
                                            {{0.5f, 1}, {0.5f, 1}, {x, -200}, {kSwitch, kSwitch}},
                                            CallOn<P>(popup, switches[i].action), 0.7f);
    // The picture is found by name, so this suffix has to match the one IconButton gives the
    // child, as in buttonMusicIcon.
    icons[i] = button.Owner()
                   .FindChild(std::string(switches[i].name) + "Icon")
                   ->GetComponent<Engine::Image>();
    captions[i] = &kit.Label(panel, std::string(switches[i].name) + "Caption", Engine::Tr(switches[i].caption), 44,
                             {{0.5f, 1}, {0.5f, 1}, {x, -410}, {kSwitchStep, 60}}, UiKit::kMuted);
  }

  struct Action {
    const char* name;
    const char* colour;
    // Null marks the language button, which shows the current language's own name instead of a
    // translated label.
    const char* label;
    void (P::*action)();
  };
  std::vector<Action> actions = {
      {"buttonLanguage", "blue", nullptr, &P::OnLanguagePressed},
      {"buttonShare", "green", Engine::TrNoop("Share"), &P::OnSharePressed},
      {"buttonSupport", "blue", Engine::TrNoop("Support"), &P::OnSupportPressed},
      {"buttonRate", "orange", Engine::TrNoop("Rate us"), &P::OnRateUsPressed},
  };
  if (options.showMainMenu)
    actions.push_back({"buttonMainMenu", "blue", Engine::TrNoop("Main menu"), &P::OnMainMenuPressed});
  if (options.onQuit) actions.push_back({"buttonQuit", "grey", Engine::TrNoop("Quit"), &P::OnQuitPressed});
  float y = -510;
  // The room left for the column is 1390 - 560 = 830, shared by however many buttons there are:
  // four get a step of 207.5, six about 138. The buttons are 130 high, so a seventh would bring
  // the step below their height and make them overlap.
  const float step = (kPanel.y - 560.0f) / static_cast<float>(actions.size());
  for (const Action& action : actions) {
    kit.TextButton(panel, action.name, action.colour,
                   action.label != nullptr ? Engine::Tr(action.label) : Engine::Translation::Current().name,
                   {{0.5f, 1}, {0.5f, 1}, {0, y}, kWideButton}, CallOn<P>(popup, action.action));
    y -= step;
  }

  Engine::SpriteLibrary& sprites = kit.Sprites();
  SettingPopupUI::Looks looks;
  looks.sprMusicOn = sprites.Get("icon_music_on");
  looks.sprMusicOff = sprites.Get("icon_music_off");
  looks.sprSoundOn = sprites.Get("icon_sound_on");
  looks.sprSoundOff = sprites.Get("icon_sound_off");
  looks.sprSingleTap = sprites.Get("icon_tap_single");
  looks.sprTwoTap = sprites.Get("icon_tap_double");
  // Despite their names these hold the pictures inside the buttons, and the indexes follow the
  // order of the switches table.
  looks.btnMusic = Engine::GameObject::HandleOf(*icons[0]);
  looks.btnSound = Engine::GameObject::HandleOf(*icons[1]);
  looks.imgTap = Engine::GameObject::HandleOf(*icons[2]);
  looks.textTap = Engine::GameObject::HandleOf(*captions[2]);
  SettingPopupUI& settings = frame.root.AddComponent<SettingPopupUI>(
      std::move(looks), options.sharePicture, options.onQuit);
  settings._imgCover = Engine::GameObject::HandleOf(frame.cover);
  settings._transformPanel = panel.Handle();
  frame.root.SetActive(false);
  if (SettingPopupUI::TakeReopenRequest()) {
    // The routine gets a handle to the popup and not a reference, so it does nothing if the popup
    // is gone by the next frame.
    GameCore::Runner::StartRoutine(SettingPopupUI::IEReopen(Engine::GameObject::HandleOf(settings)), settings.Life());
  }
  return settings;
}

}  // namespace Tundrel
