#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/routine.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object_template.h"
#include "widgets/screen_probe.h"

namespace Engine {
class Button;
class CanvasGroup;
class SceneManager;
class Text;
}  // namespace Engine

namespace Tundrel {

class BasePopupUI;
class ClassicChooserPopupUI;
struct ClassicChoice;
class LevelConfig;
class NewGameConfirmPopupUI;
class RecordPopupUI;
class SpinPopupUI;
class WelcomeGiftPopupUI;
class UserData;
struct HighScoreUpdatedSignal;
struct ProfileSavedSignal;

// The main menu, the screen every match starts from and returns to. Opening it (Open, once the
// scene is wired) loads and publishes the profile and the level configuration, makes the audio
// system if none is running, binds the process-wide analytics listeners and interstitial triggers
// on the first opening of the process only (the two static flags), shows the best score and the
// next chest's progress, and offers the welcome gift 0.5 s later on a profile's first launch. Its
// buttons start a new match (asking first when it would replace a saved one), continue the saved
// match, and open the records, settings, coin store, lucky spin and chest popups; a match is
// handed to the game screen through the memory cache ("load_game"). The records button and the
// chest's button and labels follow every save of the profile (ProfileSavedSignal), so a claimed
// chest is not offered again; pressing the chest before it is reached shows a notice of the level
// that opens it. Popups that are missing are skipped; the listeners end with the screen.
class MainMenuController : public Engine::Component, public ScreenProbe {
 public:
  static constexpr const char* kSaveFileName = "SaveGame.data";
  // The memory-cache key that hands the chooser's ClassicChoice (a std::optional) to the Classic
  // screen, and the stored setting naming the mode last played ("classic" or "stage").
  static constexpr const char* kClassicChoiceKey = "classic_choice";
  static constexpr const char* kLastModeKey = "lastMode";
  // What Continue resumes: the mode last played when its match is stored, else the other one.
  enum class ContinueMode { None, Stage, Classic };
  static ContinueMode ContinueTarget();
  // Stores the mode a screen opens ("stage" or "classic") as the one last played.
  static void RememberMode(const std::string& mode);

  MainMenuController(Engine::SceneManager& scenes, std::shared_ptr<LevelConfig> levelConfig,
                     std::function<void()> createAudio);
  ~MainMenuController() override;

  // The opening sequence; the builder calls it once every field is wired.
  void Open();

  void OnNewGamePressed();
  void OnContinuePressed();
  void OnClassicPressed();
  void OnMyRecordPressed();
  void OnSettingPressed();
  void OnShopPressed();
  void OnSpinPressed();
  void OnChestPressed();
  // A press on the chest button while it cannot be pressed.
  void OnLockedChestPressed();

  static bool HasSaveFile();
  void OnHighScoreUpdated(const HighScoreUpdatedSignal& signal);
  void OnProfileSaved(const ProfileSavedSignal& signal);

  // ScreenProbe
  bool Busy() const override;
  bool LockTouch() const override { return false; }
  PowerupType SelectingPowerup() const override;
  const MainGameData* Match() const override { return nullptr; }
  std::optional<Engine::Vector2> CellCenter(int, int) const override { return std::nullopt; }
  std::vector<std::string> PopupsShown() const override;

  Engine::Handle<Engine::CanvasGroup> _mainMenuCanvasGroup;
  Engine::ObjectTemplate _shopIAPPopupUITemplate;
  Engine::ObjectHandle _popupParent;
  Engine::Handle<SpinPopupUI> _spinPopupUI;
  Engine::Handle<Engine::Button> _buttonContinue;
  Engine::Handle<Engine::Button> _buttonMyRecord;
  Engine::Handle<Engine::Text> _textHighScore;
  Engine::ObjectHandle _bankrollUI;
  Engine::Handle<BasePopupUI> _settingPopupUI;
  Engine::Handle<NewGameConfirmPopupUI> _newGameConfirmPopupUI;
  Engine::Handle<RecordPopupUI> _recordPopupUI;
  Engine::Handle<ClassicChooserPopupUI> _classicChooserPopupUI;
  Engine::Handle<WelcomeGiftPopupUI> _welcomeGiftPopupUI;
  Engine::Handle<BasePopupUI> _stageRewardPopupUI;
  std::vector<Engine::Handle<Engine::Text>> _textRewardLevels;
  std::vector<Engine::Handle<Engine::Text>> _textRewardCompletes;
  std::vector<Engine::Handle<Engine::Text>> _textRewardOpens;
  Engine::Handle<Engine::Button> _buttonChest;
  // Shows a short notice to the player; wired by the builder, may be empty.
  std::function<void(const std::string&)> _showNotice;

 private:
  void InitAudio();
  static void InitEventListeners();
  static void InitInterstitialAds();
  Engine::Routine CheckFirstLaunch();
  void ShowRewardProgress(const UserData& profile);
  // How the chest's labels name the stage of a chest.
  static std::string RewardLevelText(int stage);
  void StartMatch(bool loadGame);
  void StartClassic(const std::optional<ClassicChoice>& choice);

  static inline bool _isInitializeEvent = false;
  static inline bool _isInitializeAds = false;

  Engine::SceneManager& _scenes;
  std::shared_ptr<LevelConfig> _levelConfig;
  std::function<void()> _createAudio;
  Engine::RoutineHandle _firstLaunch;
  bool _bound = false;
  // The records button also opens on Classic results alone.
  bool _hasClassicRecords = false;
};

}  // namespace Tundrel
