#pragma once

#include <filesystem>
#include <functional>

namespace Engine {
class GameObject;
}

namespace Tundrel {

class SettingPopupUI;
class UiKit;

// What the settings popup takes from the screen that builds it: the picture to share, how to quit,
// and whether a way back to the main menu is offered. Plain values; nothing here can fail.
struct SettingPopupOptions {
  // The share picture in the read-only assets.
  std::filesystem::path sharePicture;
  // Ends the application; where there is none (a page), the popup has no Quit button.
  std::function<void()> onQuit;
  // The game screen offers a way back to the main menu; the main menu itself does not.
  bool showMainMenu = true;
};

// The settings popup "settingPopupUI" under `canvas`, inactive: the music, sound and tap-mode
// switches ("buttonMusic", "buttonSound", "buttonTap"), the language row "buttonLanguage" (the
// current language's own name; a press speaks the next one), "buttonShare", "buttonSupport",
// "buttonRate", "buttonMainMenu", "buttonQuit" (with an onQuit) and the close button
// "buttonCloseSettings". Built right after a change of language, it opens itself on the next frame.
SettingPopupUI& BuildSettingPopup(Engine::GameObject& canvas, const UiKit& kit,
                                  const SettingPopupOptions& options);

}  // namespace Tundrel
