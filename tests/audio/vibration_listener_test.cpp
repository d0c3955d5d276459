/*
 * Fires game signals through the global SignalHub and records the buzz lengths the listener asks
 * for, with a lambda standing in for the device. Signals take effect only at Dispatch, so each
 * test fires first, dispatches, then looks at `buzzes`.
 */
#include "audio/vibration_listener.h"

#include <gtest/gtest.h>

#include "audio/audio_system.h"
#include "core/signals.h"
#include "engine/audio/null_audio_device.h"

namespace Tundrel {
namespace {

class VibrationListenerTest : public ::testing::Test {
 protected:
  VibrationListenerTest() {
    system->SetEnableSound(true);
    listener = std::make_unique<VibrationListener>(system, [this](int ms) { buzzes.push_back(ms); });
  }
  // The hub is global, so it is emptied after each test to keep subscriptions and pending signals
  // out of the next one.
  ~VibrationListenerTest() override { GameCore::SignalHub::ClearAll(); }

  std::shared_ptr<AudioSystem> system = std::make_shared<AudioSystem>(std::make_unique<Engine::NullAudioDevice>());
  std::vector<int> buzzes;
  // Declared last and so destroyed first, while `buzzes`, which its callback writes to, still
  // exists.
  std::unique_ptr<VibrationListener> listener;
};

// Ten tiles popped in one frame are one pop; each powerup buzzes longer; other news does not.
TEST_F(VibrationListenerTest, APopAndEachPowerupBuzzOncePerDelivery) {
  using namespace GameCore;
  for (int i = 0; i < 10; ++i) SignalHub::Fire(DestroyTileSignal{});
  SignalHub::Fire(SelectTileSignal{});
  SignalHub::Fire(TileFallSignal{});
  SignalHub::Dispatch();
  EXPECT_EQ(buzzes, (std::vector<int>{VibrationListener::kPopMs}));

  buzzes.clear();
  SignalHub::Fire(ChangeColorSignal{});
  SignalHub::Fire(ShuffleSignal{});
  SignalHub::Fire(RocketSignal{});
  SignalHub::Fire(BombSignal{});
  SignalHub::Dispatch();
  // Round brackets matter: this is four copies of kPowerupMs, not a list of two numbers.
  EXPECT_EQ(buzzes, std::vector<int>(4, VibrationListener::kPowerupMs));
}

TEST_F(VibrationListenerTest, TheSoundSwitchSilencesItAndNothingIsQueuedForLater) {
  system->SetEnableSound(false);
  GameCore::SignalHub::Fire(DestroyTileSignal{});
  GameCore::SignalHub::Dispatch();
  system->SetEnableSound(true);
  // A second delivery with sound back on would reveal a buzz that had only been held back.
  GameCore::SignalHub::Dispatch();
  EXPECT_TRUE(buzzes.empty());
}

TEST_F(VibrationListenerTest, ADestroyedListenerNoLongerBuzzes) {
  listener.reset();
  GameCore::SignalHub::Fire(BombSignal{});
  GameCore::SignalHub::Dispatch();
  EXPECT_TRUE(buzzes.empty());
}

}  // namespace
}  // namespace Tundrel
