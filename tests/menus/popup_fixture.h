/*
 * Surrounds a popup with what it needs to run in a headless scene: a temporary data folder, a new
 * profile, the shipped level configuration and a desktop ads service, the last three published
 * through GameCore::Locator. Fired signals are tallied in `signals`, and ad results queue in
 * `posted` until the test runs them. Construction follows the order of the members, and the
 * destructor withdraws the locators and drops the settings in memory, so one test's state does not
 * reach the next.
 */
#pragma once

#include <filesystem>
#include <memory>

#include "core/game_signals.h"
#include "core/locator.h"
#include "core/signal_hub.h"
#include "engine/base/files.h"
#include "engine/base/settings.h"
#include "engine/platform/desktop_ads_service.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/button.h"
#include "engine_fixture.h"
#include "widgets/ui_kit.h"
#include "posted_actions.h"
#include "profile/user_data.h"
#include "rules/level_config.h"
#include "temp_dir.h"

namespace Tundrel::Testing {

inline const std::filesystem::path kAssets = TUNDREL_BUILD_ASSETS_DIR;

// Counts the signals the popups fire, as they are fired.
struct SignalCounts {
  int giftFall = 0, giftOpen = 0, bankroll = 0, chestOpen = 0;
  std::vector<PowerupType> items;

  SignalCounts() {
    GameCore::SignalHub::Bind(GameCore::Bind(this, &SignalCounts::OnGiftFall), true);
    GameCore::SignalHub::Bind(GameCore::Bind(this, &SignalCounts::OnGiftOpen), true);
    GameCore::SignalHub::Bind(GameCore::Bind(this, &SignalCounts::OnBankroll), true);
    GameCore::SignalHub::Bind(GameCore::Bind(this, &SignalCounts::OnChestOpen), true);
    GameCore::SignalHub::Bind(GameCore::Bind(this, &SignalCounts::OnItem), true);
  }
  // The bindings hold `this`, so they have to go before the object does.
  ~SignalCounts() { GameCore::SignalHub::ClearAll(); }
  void OnGiftFall(const GiftFallSignal&) { ++giftFall; }
  void OnGiftOpen(const GiftOpenSignal&) { ++giftOpen; }
  void OnBankroll(const BankrollUpdatedSignal&) { ++bankroll; }
  void OnChestOpen(const ChestOpenSignal&) { ++chestOpen; }
  void OnItem(const ItemUpdatedSignal& signal) { items.push_back(signal.type); }
};

// A headless screen with the game's look, a fresh profile whose saves go to a temporary folder,
// the shipped level configuration and a desktop advertising service whose results wait in
// `posted` until the test hands them over.
class PopupTest : public Engine::Testing::EngineTest {
 protected:
  PopupTest()
      : sprites(kAssets / "sprites"),
        kit(sprites),
        canvas(kit.Canvas(CurrentScene(), "Canvas")),
        profile(std::make_shared<UserData>()),
        config(std::make_shared<LevelConfig>(LevelConfig::Load(kAssets / LevelConfig::kAssetPath))),
        ads(std::make_shared<Engine::DesktopAdsService>(*scenes, sprites, Engine::AdsConfig{}, posted.Poster())) {
    // The folder is set before the reset, so settings loaded from here on come from the temporary
    // folder.
    Engine::Files::SetDataDir(data.Path());
    Engine::Settings::ResetStored();
    GameCore::Locator<UserData>::Set(profile);
    GameCore::Locator<LevelConfig>::Set(config);
    GameCore::Locator<Engine::IAdsService>::Set(ads);
  }
  ~PopupTest() override {
    // This body runs before the members are destroyed, so the ads service is withdrawn while the
    // sprites and the poster it was built with still exist.
    GameCore::Locator<Engine::IAdsService>::Set(nullptr);
    GameCore::Locator<UserData>::Set(nullptr);
    GameCore::Locator<LevelConfig>::Set(nullptr);
    Engine::Settings::ResetStored();
  }

  // The profile as the next run of the game would read it from disk.
  std::shared_ptr<UserData> Stored() {
    // Dropping the settings in memory sends the load back to the file, so a change that was never
    // saved does not show.
    Engine::Settings::ResetStored();
    return UserData::LoadOrCreate();
  }
  // A missing or hidden object gives false without a click; one that is found and active must
  // carry a Button.
  static bool Press(Engine::GameObject& root, const char* name) {
    Engine::GameObject* object = root.FindInHierarchy(name);
    return object != nullptr && object->ActiveInHierarchy() && object->GetComponent<Engine::Button>()->Click();
  }
  static bool Interactable(Engine::GameObject& root, const char* name) {
    return root.FindInHierarchy(name)->GetComponent<Engine::Button>()->IsInteractableInHierarchy();
  }
  // Sixty frames make a second, rounded to the nearest frame: 0.6 s runs 36 frames.
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }

  // The order of these members matters: the kit is built from the sprites, the canvas from the
  // kit, and the ads service takes its poster from `posted`.
  TempDir data;
  SignalCounts signals;
  Engine::Testing::PostedActions posted;
  Engine::SpriteLibrary sprites;
  UiKit kit;
  Engine::GameObject& canvas;
  std::shared_ptr<UserData> profile;
  std::shared_ptr<LevelConfig> config;
  std::shared_ptr<Engine::DesktopAdsService> ads;
};

}  // namespace Tundrel::Testing
