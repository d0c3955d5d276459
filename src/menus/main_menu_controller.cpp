/*
 * Runs the main menu: it loads the profile, keeps the best score, records button and chest up to
 * date, and turns presses into popups or scene changes. Open must be called once the builder has
 * filled in the handles; it registers the profile and level config in the locator, draws the first
 * state and then listens for signals. Choices for the next screen travel through MemCache, written
 * before the scene is loaded. Widgets and popups are reached through handles checked at each use,
 * so a missing one is passed over. It also binds the listeners that send analytics events and show
 * interstitial ads.
 */
#include "menus/main_menu_controller.h"

#include <any>
#include <filesystem>
#include <string>
#include <system_error>

#include "audio/audio_system_interface.h"
#include "core/locator.h"
#include "core/mem_cache.h"
#include "core/runner.h"
#include "core/signals.h"
#include "engine/anim/frame_loop.h"
#include "engine/anim/tween.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/settings.h"
#include "engine/base/translation.h"
#include "engine/platform/ads_service.h"
#include "engine/platform/analytics_service.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/number_format.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "widgets/base_popup_ui.h"
#include "widgets/menu_widgets.h"
#include "menus/classic_chooser_popup_ui.h"
#include "menus/new_game_confirm_popup_ui.h"
#include "menus/record_popup_ui.h"
#include "menus/spin_popup_ui.h"
#include "menus/stage_reward_progress.h"
#include "menus/welcome_gift_popup_ui.h"
#include "profile/stage_number.h"
#include "profile/user_data.h"
#include "rules/classic_session.h"
#include "rules/level_config.h"
#include "profile/powerup_type.h"

namespace Tundrel {

namespace {

constexpr double kWelcomeDelay = 0.5;
constexpr float kMenuFade = 0.5f;

// Sends nothing when no analytics service is registered, so callers need not check for one.
void SendEvent(const std::string& name, const Engine::IAnalyticsService::Parameters& parameters) {
  if (const auto& analytics = GameCore::Locator<Engine::IAnalyticsService>::Instance()) {
    analytics->LogEvent(name, parameters, true, std::nullopt);
  }
}

// One more use of a powerup: its counter in the stored settings grows by one (written with the
// next save, not forced now) and one "user_item_support" event is sent.
void CountPowerupUse(const char* counterKey, const char* itemName) {
  // A missing key reads as 0, so the first use stores and sends 1; with 4 stored, the next use
  // stores and sends 5.
  Engine::Settings& settings = Engine::Settings::Stored();
  const int counter = settings.GetInt(counterKey, 0) + 1;
  settings.SetInt(counterKey, counter);
  SendEvent("user_item_support", {{"name_item", itemName}, {"counter", std::to_string(counter)}});
  Engine::Log::Line(std::string("[Event] user_item_support - ") + itemName + " - " + std::to_string(counter));
}

// The first string is the key in the player's stored settings and the second is the item name in
// the event. Changing a key would start that counter again from zero.
void OnChangeColor(const ChangeColorSignal&) { CountPowerupUse("ChangeColorSignal", "magic_fish"); }
void OnShuffle(const ShuffleSignal&) { CountPowerupUse("ShuffleSignal", "rubik"); }
void OnRocket(const RocketSignal&) { CountPowerupUse("RocketSignal", "rocket"); }
void OnBomb(const BombSignal&) { CountPowerupUse("BombSignal", "bomb"); }

// The stage is sent as the signal carries it, without the ShownStageNumber conversion used for
// texts on the menu, so the two may not read alike.
void OnNewStage(const NewStageSignal& signal) {
  SendEvent("level_completed", {{"level", std::to_string(signal.stage)}});
  Engine::Log::Line("[Event] level_completed - " + std::to_string(signal.stage));
}

void OnBuyIAPItem(const BuyIAPItemSignal& signal) {
  SendEvent("click_buy", {{"name", signal.productInfo.Name}, {"id", signal.productInfo.Id}});
  Engine::Log::Line("[Event] click_buy - " + signal.productInfo.Name + " - " + signal.productInfo.Id);
}

// Game over and pause both end up here. An ad that is not ready is skipped rather than waited for.
void ShowInterstitial() {
  const auto& ads = GameCore::Locator<Engine::IAdsService>::Instance();
  if (ads && ads->IsInterstitialReady()) ads->ShowInterstitial(-1, nullptr, "");
}
void OnGameOver(const GameOverSignal&) { ShowInterstitial(); }
void OnPauseGame(const PauseGameSignal&) { ShowInterstitial(); }

// For listeners that are free functions: they use no menu, so they may stay bound after the
// controller is destroyed, and the destructor does not unbind them.
template <class T>
void BindForever(void (*listener)(const T&)) {
  GameCore::SignalHub::Bind(GameCore::OneSubscriber<T>::Function(listener), false);
}

}  // namespace

MainMenuController::MainMenuController(Engine::SceneManager& scenes, std::shared_ptr<LevelConfig> levelConfig,
                                       std::function<void()> createAudio)
    : _scenes(scenes), _levelConfig(std::move(levelConfig)), _createAudio(std::move(createAudio)) {}

// Undoes what Open started. The welcome routine uses members after its wait, so it must not resume
// once the menu is gone. The two signal handlers are unbound only if Open got as far as binding
// them.
MainMenuController::~MainMenuController() {
  if (_firstLaunch) GameCore::Runner::StopRoutine(_firstLaunch);
  if (_bound) {
    GameCore::SignalHub::Unbind(GameCore::Bind(this, &MainMenuController::OnHighScoreUpdated));
    GameCore::SignalHub::Unbind(GameCore::Bind(this, &MainMenuController::OnProfileSaved));
  }
}

// Passing an error code keeps exists from throwing; if the check itself fails, the answer is that
// there is no save file.
bool MainMenuController::HasSaveFile() {
  std::error_code error;
  return std::filesystem::exists(Engine::Files::DataDir() / kSaveFileName, error);
}

// Picks the match that Continue resumes. A stored Classic match wins when it is the only one or
// when the last mode played was "classic". With both stored and any other last mode, the stage
// match is resumed, and with neither the result is None.
MainMenuController::ContinueMode MainMenuController::ContinueTarget() {
  const bool stage = HasSaveFile();
  const bool classic = ClassicSession::HasStoredMatch(Engine::Files::DataDir());
  if (classic && (!stage || Engine::Settings::Stored().GetString(kLastModeKey) == "classic")) return ContinueMode::Classic;
  return stage ? ContinueMode::Stage : ContinueMode::None;
}

void MainMenuController::Open() {
  // The Classic records change only on the Classic screen, so reading them once here is enough.
  _hasClassicRecords = !ClassicRecords::Load(Engine::Files::DataDir()).All().empty();
  // The profile has to be registered before the calls below, because OnProfileSaved,
  // OnHighScoreUpdated and the welcome routine all fetch it from the locator.
  GameCore::Locator<UserData>::Set(UserData::LoadOrCreate());
  GameCore::Locator<LevelConfig>::Set(_levelConfig);
  if (Engine::Button* button = _buttonContinue.Get()) button->SetInteractable(ContinueTarget() != ContinueMode::None);
  // The two handlers are called directly with empty signals to draw the first state, since they
  // are not bound yet. OnProfileSaved also reads _hasClassicRecords, which is why that is loaded
  // first.
  OnProfileSaved(ProfileSavedSignal{});
  OnHighScoreUpdated(HighScoreUpdatedSignal{});
  InitAudio();
  InitEventListeners();
  InitInterstitialAds();
  _firstLaunch = GameCore::Runner::StartRoutine(CheckFirstLaunch(), Life());
  // Comes after InitAudio, which may only just have created the audio system.
  if (const auto& audio = GameCore::Locator<IAudioSystem>::Instance()) audio->SetMusicVolume(1.0f);
  GameCore::SignalHub::Bind(GameCore::Bind(this, &MainMenuController::OnHighScoreUpdated), false);
  GameCore::SignalHub::Bind(GameCore::Bind(this, &MainMenuController::OnProfileSaved), false);
  _bound = true;
}

// Refreshes what depends on the profile: the records button, pressable with at least one stage or
// Classic record, and the chest.
void MainMenuController::OnProfileSaved(const ProfileSavedSignal&) {
  const auto& profile = GameCore::Locator<UserData>::Instance();
  if (!profile) return;
  if (Engine::Button* button = _buttonMyRecord.Get()) {
    button->SetInteractable(!profile->matchRecords.empty() || _hasClassicRecords);
  }
  ShowRewardProgress(*profile);
}

std::string MainMenuController::RewardLevelText(int stage) {
  return Engine::FormatText(Engine::Tr("Stage {0}"), {std::to_string(ShownStageNumber(stage))});
}

// Sets the chest and its captions from a single progress value so that they agree. Before the
// reward is reached, the two lines naming the stage are visible and the chest is off; afterwards
// only the "Open me!" text is visible and the chest is on. Without a level config everything stays
// as it was.
void MainMenuController::ShowRewardProgress(const UserData& profile) {
  if (!_levelConfig) return;
  const StageRewardProgress progress = StageRewardProgress::Of(*_levelConfig, profile);
  MenuWidgets::SetShown(_textRewardLevels, !progress.reached);
  MenuWidgets::SetShown(_textRewardCompletes, !progress.reached);
  MenuWidgets::SetShown(_textRewardOpens, progress.reached);
  if (!progress.reached) MenuWidgets::WriteAll(_textRewardLevels, RewardLevelText(progress.next.stage));
  if (Engine::Button* chest = _buttonChest.Get()) chest->SetInteractable(progress.reached);
}

// Shows 0 when there is no profile.
void MainMenuController::OnHighScoreUpdated(const HighScoreUpdatedSignal&) {
  const auto& profile = GameCore::Locator<UserData>::Instance();
  if (Engine::Text* text = _textHighScore.Get()) text->SetText(Engine::FormatN0(profile ? profile->highscore : 0));
}

void MainMenuController::InitAudio() {
  if (GameCore::Locator<IAudioSystem>::Instance()) return;
  if (_createAudio) _createAudio();
}

void MainMenuController::InitEventListeners() {
  // Once the flag is set, a later call returns here instead of binding the same listeners again.
  // InitInterstitialAds works the same way with its own flag.
  if (_isInitializeEvent) return;
  _isInitializeEvent = true;
  BindForever<ChangeColorSignal>(&OnChangeColor);
  BindForever<ShuffleSignal>(&OnShuffle);
  BindForever<RocketSignal>(&OnRocket);
  BindForever<BombSignal>(&OnBomb);
  BindForever<NewStageSignal>(&OnNewStage);
  BindForever<BuyIAPItemSignal>(&OnBuyIAPItem);
}

void MainMenuController::InitInterstitialAds() {
  if (_isInitializeAds) return;
  _isInitializeAds = true;
  BindForever<GameOverSignal>(&OnGameOver);
  BindForever<PauseGameSignal>(&OnPauseGame);
}

Engine::Routine MainMenuController::CheckFirstLaunch() {
  co_await Engine::WaitSeconds(kWelcomeDelay);
  // The wait is over and the routine is about to finish, so the handle is cleared and the
  // destructor has nothing left to stop.
  _firstLaunch = {};
  const auto& profile = GameCore::Locator<UserData>::Instance();
  if (!profile || profile->receiveWelcomeGift) co_return;
  // Without a level config the popup is still shown, with a gift of 0 coins.
  if (WelcomeGiftPopupUI* popup = _welcomeGiftPopupUI.Get()) popup->Show(_levelConfig ? _levelConfig->welcomeGiftCoin : 0);
}

// Stores the mode that ContinueTarget consults when both kinds of match exist. An unchanged mode
// returns early, which spares a write to disk.
void MainMenuController::RememberMode(const std::string& mode) {
  Engine::Settings& settings = Engine::Settings::Stored();
  if (settings.GetString(kLastModeKey) == mode) return;
  settings.SetString(kLastModeKey, mode);
  settings.Save();
}

void MainMenuController::StartMatch(bool loadGame) {
  // Set before the load so that the value is in place when the scene starts. The std::any holds a
  // plain bool, and a reader has to cast it to exactly that type.
  GameCore::MemCache::Set("load_game", std::any(loadGame), GameCore::MemCache::kInfinity);
  _scenes.LoadScene("MainGame");
}

// Asks for confirmation only when a stage match is saved. With no save file, or with the popup
// gone, the new match starts at once.
void MainMenuController::OnNewGamePressed() {
  NewGameConfirmPopupUI* confirm = _newGameConfirmPopupUI.Get();
  if (!HasSaveFile() || confirm == nullptr) {
    StartMatch(false);
    return;
  }
  const Engine::Handle<MainMenuController> self = Engine::GameObject::HandleOf(*this);
  confirm->Show([self] {
    if (MainMenuController* menu = self.Get()) menu->StartMatch(false);
  });
}

// Hands the choice to the Classic screen through MemCache. The std::any holds the whole
// std::optional even when it is empty, so a reader has to cast to std::optional<ClassicChoice> and
// not to ClassicChoice.
void MainMenuController::StartClassic(const std::optional<ClassicChoice>& choice) {
  // No choice: the Classic screen resumes the stored match.
  GameCore::MemCache::Set(kClassicChoiceKey, std::any(choice), GameCore::MemCache::kInfinity);
  _scenes.LoadScene("ClassicGame");
}

void MainMenuController::OnContinuePressed() {
  switch (ContinueTarget()) {
    case ContinueMode::Classic:
      StartClassic(std::nullopt);
      break;
    case ContinueMode::Stage:
    case ContinueMode::None:
      // With nothing stored the stage screen starts a new match, as it always has.
      StartMatch(true);
      break;
  }
}

void MainMenuController::OnClassicPressed() {
  ClassicChooserPopupUI* chooser = _classicChooserPopupUI.Get();
  if (chooser == nullptr) return;
  // The popup keeps the callback until the player chooses, so it holds a handle and checks that
  // the menu still exists.
  const Engine::Handle<MainMenuController> self = Engine::GameObject::HandleOf(*this);
  chooser->Show(ClassicRecords::Load(Engine::Files::DataDir()), [self](const ClassicChoice& choice) {
    if (MainMenuController* menu = self.Get()) menu->StartClassic(choice);
  });
}

void MainMenuController::OnMyRecordPressed() {
  if (RecordPopupUI* popup = _recordPopupUI.Get()) popup->Show();
}

void MainMenuController::OnSettingPressed() {
  if (BasePopupUI* popup = _settingPopupUI.Get()) popup->Show();
}

void MainMenuController::OnShopPressed() {
  Engine::GameObject* parent = _popupParent.Get();
  if (parent == nullptr || !_shopIAPPopupUITemplate) return;
  // Each press creates a new shop under the canvas, so the instance comes after the popups built
  // earlier.
  Engine::GameObject& store = parent->Instantiate(_shopIAPPopupUITemplate);
  if (BasePopupUI* popup = store.GetComponent<BasePopupUI>()) popup->Show();
}

// Opens the wheel in steps: the controls are disabled and faded out, the wheel is shown when the
// fade completes, and the callback given to the wheel enables the controls and fades them back in.
// The menu may be destroyed between steps, so each one looks it up again through the handle.
void MainMenuController::OnSpinPressed() {
  Engine::CanvasGroup* group = _mainMenuCanvasGroup.Get();
  const Engine::Handle<MainMenuController> self = Engine::GameObject::HandleOf(*this);
  auto showSpin = [self] {
    MainMenuController* menu = self.Get();
    SpinPopupUI* spin = menu != nullptr ? menu->_spinPopupUI.Get() : nullptr;
    if (spin == nullptr) return;
    spin->Show([self] {
      MainMenuController* owner = self.Get();
      Engine::CanvasGroup* controls = owner != nullptr ? owner->_mainMenuCanvasGroup.Get() : nullptr;
      if (controls == nullptr) return;
      // Presses are accepted as soon as the fade back begins, not when it ends.
      controls->SetInteractable(true);
      Engine::DoFade(*controls, 1.0f, kMenuFade);
    });
  };
  // With no group there is nothing to fade, so the wheel is shown straight away.
  if (group == nullptr) {
    showSpin();
    return;
  }
  // The faded controls must not take the presses meant for the wheel.
  group->SetInteractable(false);
  Engine::DoFade(*group, 0.0f, kMenuFade)->OnComplete(showSpin);
}

void MainMenuController::OnChestPressed() {
  if (BasePopupUI* popup = _stageRewardPopupUI.Get()) popup->Show();
}

// Answers a press on the chest while it is switched off. The progress is worked out afresh, and
// nothing is said if the reward turns out to be reached already.
void MainMenuController::OnLockedChestPressed() {
  const auto& profile = GameCore::Locator<UserData>::Instance();
  if (!profile || !_levelConfig || !_showNotice) return;
  const StageRewardProgress progress = StageRewardProgress::Of(*_levelConfig, *profile);
  if (!progress.reached) _showNotice(Engine::FormatText(Engine::Tr("Reach Stage {0} to open the chest"), {std::to_string(ShownStageNumber(progress.next.stage))}));
}

// Any tween playing on the main frame loop counts, not just the menu's own, so this stays true
// until every animation there has ended.
bool MainMenuController::Busy() const {
  const SpinPopupUI* spin = _spinPopupUI.Get();
  return (spin != nullptr && spin->Spinning()) || Engine::FrameLoop::Main().Tweens().PlayingCount() > 0;
}

PowerupType MainMenuController::SelectingPowerup() const { return PowerupType::None; }

// Lists the names of the open popups among the direct children of the popup parent; one nested
// deeper would not be found.
std::vector<std::string> MainMenuController::PopupsShown() const {
  std::vector<std::string> shown;
  const Engine::GameObject* parent = _popupParent.Get();
  if (parent == nullptr) return shown;
  for (const auto& child : parent->Children()) {
    // The wheel is looked for by its own type as well as through BasePopupUI, so it is listed
    // whether or not it shares that base.
    const bool popup = child->GetComponent<BasePopupUI>() != nullptr || child->GetComponent<SpinPopupUI>() != nullptr;
    // A popup waiting to be destroyed is still among the children, so it is left out explicitly.
    if (popup && child->ActiveSelf() && !child->DestroyPending()) shown.push_back(child->Name());
  }
  return shown;
}

}  // namespace Tundrel
