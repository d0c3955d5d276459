#include <gtest/gtest.h>

#include "core/signal_hub.h"
#include "menu_fixture.h"

namespace Tundrel {
namespace {

// Alone in its program: the listeners it checks are bound once per process.
using MenuListenersTest = Testing::MenuTest;

TEST_F(MenuListenersTest, AnalyticsListenersAreBoundOncePerProcessAndCountEachUseOnce) {
  for (int opening = 0; opening < 3; ++opening) CloseMenu(OpenMenu());
  MainMenuController& menu = OpenMenu();

  const auto fire = [](const auto& signal) {
    GameCore::SignalHub::Fire(signal);
    GameCore::SignalHub::Dispatch();
  };
  fire(ChangeColorSignal{});
  fire(NewStageSignal(4));
  fire(BuyIAPItemSignal(Engine::ProductInfo{"coins_small", "tundrel.coins.100", 100, 20, "Pouch of coins"}));
  fire(ChangeColorSignal{});
  fire(BombSignal{});

  EXPECT_EQ(AnalyticsLines(),
            (std::vector<std::string>{
                R"({"event":"user_item_support","parameters":{"counter":"1","name_item":"magic_fish"},"country":"NZ"})",
                R"({"event":"level_completed","parameters":{"level":"4"},"country":"NZ"})",
                R"({"event":"click_buy","parameters":{"id":"tundrel.coins.100","name":"coins_small"},"country":"NZ"})",
                R"({"event":"user_item_support","parameters":{"counter":"2","name_item":"magic_fish"},"country":"NZ"})",
                R"({"event":"user_item_support","parameters":{"counter":"1","name_item":"bomb"},"country":"NZ"})"}));
  EXPECT_EQ(Engine::Settings::Stored().GetInt("ChangeColorSignal"), 2);
  // Written with the next save of the settings, not forced to disk by the count.
  Engine::Settings onDisk(Engine::Settings::Stored().File());
  EXPECT_FALSE(onDisk.HasKey("ChangeColorSignal"));
  (void)menu;
}

}  // namespace
}  // namespace Tundrel
