#include <gtest/gtest.h>

#include "audio/audio_listener.h"
#include "audio/audio_system.h"
#include "core/signals.h"
#include "engine/audio/null_audio_device.h"
#include "engine/base/log.h"

namespace Tundrel {
namespace {

using Strings = std::vector<std::string>;

// A listener over a sounding audio system whose list holds one clip per effect, named after it.
class AudioListenerTest : public ::testing::Test {
 protected:
  AudioListenerTest() {
    auto owned = std::make_unique<Engine::NullAudioDevice>();
    device = owned.get();
    system = std::make_shared<AudioSystem>(std::move(owned));
    AudioList list;
    for (const char* name : kEffects) {
      list.audioInfos.push_back({name, AudioType::Single, {device->Load(name)}});
    }
    system->Initialize(std::move(list));
    system->SetEnableSound(true);
    listener = std::make_unique<AudioListener>(system);
    log.Clear();  // the sound files are not on disk; that is not what these tests look at
  }
  ~AudioListenerTest() override { GameCore::SignalHub::ClearAll(); }

  static constexpr const char* kEffects[] = {
      "button_press", "stage_clear", "game_over", "destroy_tile", "change_color", "shuffle",
      "rocket", "bomb", "tile_fall", "select_tile", "combo", "unlock_item", "spin",
      "gift_fall", "gift_open", "chest_open"};

  Engine::Log::Capture log;
  Engine::NullAudioDevice* device = nullptr;
  std::shared_ptr<AudioSystem> system;
  std::unique_ptr<AudioListener> listener;
};

TEST_F(AudioListenerTest, TenTilesPoppedInOneFrameMakeOnePop) {
  for (int i = 0; i < 10; ++i) GameCore::SignalHub::Fire(DestroyTileSignal{});
  EXPECT_TRUE(device->PlayedEffects().empty());  // effects wait for the frame's delivery
  GameCore::SignalHub::Dispatch();
  EXPECT_EQ(device->PlayedEffects(), (Strings{"destroy_tile"}));

  GameCore::SignalHub::Fire(DestroyTileSignal{});
  GameCore::SignalHub::Dispatch();
  EXPECT_EQ(device->PlayedEffects().size(), 2u);
}

TEST_F(AudioListenerTest, EachKindOfNewsHasItsOwnEffect) {
  using namespace GameCore;
  SignalHub::Fire(ButtonPressedSignal{"play"});
  SignalHub::Fire(StageClearSignal{3});
  SignalHub::Fire(GameOverSignal{});
  SignalHub::Fire(DestroyTileSignal{});
  SignalHub::Fire(ChangeColorSignal{});
  SignalHub::Fire(ShuffleSignal{});
  SignalHub::Fire(RocketSignal{});
  SignalHub::Fire(BombSignal{});
  SignalHub::Fire(TileFallSignal{});
  SignalHub::Fire(SelectTileSignal{});
  SignalHub::Fire(MakeComboSignal{});
  SignalHub::Fire(UnlockItemSignal{});
  SignalHub::Fire(SpinSignal{});
  SignalHub::Fire(GiftFallSignal{});
  SignalHub::Fire(GiftOpenSignal{});
  SignalHub::Fire(ChestOpenSignal{});
  SignalHub::Fire(NewStageSignal{2});  // not a sound
  SignalHub::Dispatch();

  Strings played = device->PlayedEffects();
  std::sort(played.begin(), played.end());
  Strings expected(std::begin(kEffects), std::end(kEffects));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(played, expected);
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(AudioListenerTest, ADestroyedListenerPlaysNothingMore) {
  listener.reset();
  GameCore::SignalHub::Fire(BombSignal{});
  GameCore::SignalHub::Dispatch();
  EXPECT_EQ(device->PlayedEffects(), Strings{});
}

}  // namespace
}  // namespace Tundrel
