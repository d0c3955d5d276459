#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/locator.h"
#include "core/runner.h"
#include "core/signals.h"
#include "engine/base/files.h"
#include "engine/base/settings.h"
#include "engine/engine_fixture.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine_base/temp_dir.h"
#include "game_screen/game_hud_builder.h"
#include "game_screen/hud_layout.h"
#include "game_screen/ui_controller.h"
#include "widgets/ui_kit.h"
#include "profile/user_data.h"

namespace Tundrel::Testing {

// The headless engine of the engine tests with what the display is built from: the game's sprites,
// the kit, a fresh player profile in its slot, the runner and the signal hub's delivery on the
// fixed clock and a data folder of its own for what the profile saves.
class HudTest : public Engine::Testing::EngineTest {
 protected:
  HudTest() : sprites(std::filesystem::path(TUNDREL_BUILD_ASSETS_DIR) / "sprites"), kit(sprites) {
    Engine::Files::SetDataDir(dataDir.Path());
    Engine::Settings::ResetStored();
    GameCore::SignalHub::ClearAll();
    GameCore::Runner::Reset();
    GameCore::Runner::InitRunner();
    GameCore::SignalHub::ScheduleDelivery();
    profile = std::make_shared<UserData>();
    GameCore::Locator<UserData>::Set(profile);
  }
  ~HudTest() override {
    scenes.reset();
    GameCore::Locator<UserData>::Set(nullptr);
    GameCore::SignalHub::ClearAll();
    GameCore::Runner::Reset();
  }

  // Runs frames for `seconds` of the fixed clock.
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

  TempDir dataDir;
  Engine::SpriteLibrary sprites;
  UiKit kit;
  std::shared_ptr<UserData> profile;
};

// The whole heads-up display of a 1080 x 1920 screen, built as the game screen builds it.
class GameHudTest : public HudTest {
 protected:
  GameHudTest() {
    GameHudOptions options;
    for (const char* cat :
         {"cat_red_0", "cat_green_0", "cat_blue_0", "cat_yellow_0", "cat_purple_0"}) {
      options.colourPictures.push_back(sprites.Get(cat));
    }
    options.onQuit = [this] { ++quits; };
    ui = &BuildGameHud(CurrentScene(), kit, HudLayout::For(10.8f, 19.2f), options);
  }

  template <class T>
  T& Find(const char* name) {
    Engine::GameObject* object = CurrentScene().Find(name);
    if (object == nullptr) throw std::logic_error(std::string("no object ") + name);
    T* component = object->GetComponent<T>();
    if (component == nullptr) throw std::logic_error(std::string("no such component on ") + name);
    return *component;
  }
  Engine::GameObject& Object(const char* name) {
    Engine::GameObject* object = CurrentScene().Find(name);
    if (object == nullptr) throw std::logic_error(std::string("no object ") + name);
    return *object;
  }

  UIController* ui = nullptr;
  int quits = 0;
};

}  // namespace Tundrel::Testing
