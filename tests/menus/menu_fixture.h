/*
 * Adds to the popup fixture what the whole main menu needs: the spin and coin store
 * configurations, an analytics service that writes to a file, and a counter for requested audio
 * systems. The constructor registers the service and the destructor removes it. In between, a test
 * may open and close several menus in turn, because the profile, configuration and cache outlive
 * each of them.
 */
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "core/mem_cache.h"
#include "engine/platform/file_analytics_service.h"
#include "menus/main_menu_builder.h"
#include "menus/main_menu_controller.h"
#include "popup_fixture.h"

namespace Tundrel::Testing {

// The whole main menu on the headless screen, with analytics written to a file in the test's
// data folder. OpenMenu builds the scene as the app does; CloseMenu destroys it.
class MenuTest : public PopupTest {
 protected:
  MenuTest()
      : spin(SpinConfig::Load(kAssets / SpinConfig::kAssetPath)),
        coinStore(CoinStoreConfig::Load(kAssets / CoinStoreConfig::kAssetPath)),
        analyticsFile(data.Path() / Engine::FileAnalyticsService::kFileName) {
    GameCore::Locator<Engine::IAnalyticsService>::Set(
        std::make_shared<Engine::FileAnalyticsService>(analyticsFile, "NZ"));
    // The cache is shared by the whole program, so it is emptied at both ends of a test to keep
    // one test's choice from reaching the next.
    GameCore::MemCache::Clear(std::nullopt);
  }
  ~MenuTest() override {
    GameCore::Locator<Engine::IAnalyticsService>::Set(nullptr);
    GameCore::MemCache::Clear(std::nullopt);
  }

  MainMenuController& OpenMenu() {
    MainMenuController& menu =
        BuildMainMenu(CurrentScene(), MainMenuParts{kit, *scenes, {sprites.Get("cat_red_0")}, config, spin, coinStore,
                                                    [this] { ++audioCreated; }, kAssets / "Feature_Tundrel.png", nullptr});
    Frames(1);
    return menu;
  }
  void CloseMenu(MainMenuController& menu) {
    menu.Owner().Destroy();
    Frames(1);
  }
  // Gives one entry per line in the order written, or an empty list if the file cannot be opened.
  std::vector<std::string> AnalyticsLines() const {
    std::ifstream in(analyticsFile);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  SpinConfig spin;
  CoinStoreConfig coinStore;
  std::filesystem::path analyticsFile;
  // Raised by the callback that OpenMenu hands to the builder. The callback creates nothing, so
  // the menu runs without an audio system.
  int audioCreated = 0;
};

}  // namespace Tundrel::Testing
