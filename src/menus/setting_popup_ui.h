#pragma once

#include "engine/base/translation.h"

#include <filesystem>
#include <functional>
#include <string>

#include "engine/anim/routine.h"
#include "engine/scene/game_object.h"
#include "engine/render/sprite.h"
#include "widgets/base_popup_ui.h"

namespace Engine {
class Image;
class Text;
}

namespace Tundrel {

// The settings and pause dialog: music, sound and tap-mode switches (the tap mode named under its
// switch) kept in the player profile (saved at once, so they survive a restart), the interface
// language (kept in the stored settings; a change rebuilds the open screen in the new language,
// reopening this dialog), share, support mail, rating, back to the main menu
// and quit. Share runs one routine at a time: pressing it again restarts it. The share picture is
// copied once from the read-only assets into the data folder and reused; when it cannot be read
// the reason is logged and no share opens. Without a profile, an audio system or a share service
// the buttons that need them do nothing.
class SettingPopupUI : public BasePopupUI {
 public:
  static constexpr const char* kSharePicture = "Feature_Tundrel.png";
  // The stored setting of the player's language, and the assets' folder of compiled catalogues.
  static constexpr const char* kLanguageKey = "language";
  static constexpr const char* kLocaleFolder = "locale";
  static constexpr const char* kReopenKey = "reopen_settings";

  struct Looks {
    Engine::SpritePtr sprMusicOn, sprMusicOff;
    Engine::SpritePtr sprSoundOn, sprSoundOff;
    Engine::SpritePtr sprSingleTap, sprTwoTap;
    Engine::Handle<Engine::Image> btnMusic, btnSound, imgTap;
    // The caption under the tap switch: the name of the mode in use.
    Engine::Handle<Engine::Text> textTap;
  };
  static constexpr const char* kSingleTapName = Engine::TrNoop("Single tap");
  static constexpr const char* kDoubleTapName = Engine::TrNoop("Double tap");

  // `sharePictureSource` is the picture in the read-only assets; `onQuit` ends the application.
  SettingPopupUI(Looks looks, std::filesystem::path sharePictureSource,
                 std::function<void()> onQuit);
  ~SettingPopupUI() override;

  void OnMusicPressed();
  void OnSoundPressed();
  void OnTapPressed();
  void OnSharePressed();
  void OnSupportPressed();
  void OnRateUsPressed();
  void OnClosePressed();
  void OnMainMenuPressed();
  void OnQuitPressed();
  // Speaks the next language of the list, stores the choice and rebuilds the open screen.
  void OnLanguagePressed();

  // True once after a change of language asked for the dialog to come back.
  static bool TakeReopenRequest();
  static Engine::Routine IEReopen(Engine::Handle<SettingPopupUI> popup);

  // The share message for this high score.
  static std::string ShareMessage(const std::string& gameName, const std::string& storeLink,
                                  int highscore);

 protected:
  void OnEnable() override;

 private:
  void UpdateMusicState();
  void UpdateTapState();
  Engine::Routine IEShare();

  Looks _looks;
  std::filesystem::path _sharePictureSource;
  std::function<void()> _onQuit;
  Engine::RoutineHandle _shareRoutine;
};

}  // namespace Tundrel
