/*
 * Follows a signal from the moment it is fired to the effect it plays. SignalHub holds fired
 * signals until Dispatch, AudioListener receives them and asks AudioSystem for an effect by name,
 * and a test device records or counts what arrives. The hub is shared by the whole process, so
 * each test has to end with ClearAll or its signals could reach the next one. The last test sends
 * the same news through a device that only counts, to show that a running game makes no heap
 * allocations on this path.
 */
#include <gtest/gtest.h>

#include "audio/audio_listener.h"
#include "audio/audio_system.h"
#include "core/signals.h"
#include "engine/audio/null_audio_device.h"
#include "engine/base/log.h"
#include "support/alloc_counter.h"

namespace Tundrel {
namespace {

using Strings = std::vector<std::string>;

// A listener over a sounding audio system whose list holds one clip per effect, named after it.
class AudioListenerTest : public ::testing::Test {
 protected:
  // The raw device pointer is taken before ownership moves to the audio system, because the clips
  // have to be loaded from that same device afterwards. Sound must be switched on as well, since
  // effects are dropped while it is off.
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
  // Runs before the members are destroyed, so the hub is emptied while the listener and the audio
  // system still exist.
  ~AudioListenerTest() override { GameCore::SignalHub::ClearAll(); }

  static constexpr const char* kEffects[] = {
      "button_press", "stage_clear", "game_over", "destroy_tile", "change_color", "shuffle",
      "rocket", "bomb", "tile_fall", "select_tile", "combo", "unlock_item", "spin",
      "gift_fall", "gift_open", "chest_open"};

  // Declared first, so it is already capturing when the constructor loads the clips and is the
  // last member to go.
  Engine::Log::Capture log;
  // Borrowed from the audio system, which owns the device; valid only as long as system lives.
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
  // The second pop shows that signals are merged only within one delivery: ten before the first
  // Dispatch made one effect, and one more before the second makes the total two.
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
  // Nothing in the expected list matches this signal, so an effect played for it would make the
  // comparison fail.
  SignalHub::Fire(NewStageSignal{2});  // not a sound
  SignalHub::Dispatch();

  Strings played = device->PlayedEffects();
  // Both lists are sorted because the order in which different kinds of signal are delivered is
  // not part of what is tested. Duplicates survive sorting, so an effect played twice would still
  // be noticed.
  std::sort(played.begin(), played.end());
  Strings expected(std::begin(kEffects), std::end(kEffects));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(played, expected);
  // A name missing from the list would have been logged as a warning, so an empty log shows that
  // the listener asked only for names that the list holds.
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(AudioListenerTest, ADestroyedListenerPlaysNothingMore) {
  listener.reset();
  GameCore::SignalHub::Fire(BombSignal{});
  GameCore::SignalHub::Dispatch();
  EXPECT_EQ(device->PlayedEffects(), Strings{});
}

// A device that only counts the effects it is asked to play, so that the path from the signal
// hub to the effect voice is all that allocates, if anything does.
class CountingDevice final : public Engine::AudioDevice {
 public:
  struct CountingEffects final : Engine::EffectSource {
    int played = 0;
    // Adds to a number instead of storing the clip, because a growing list of played names would
    // itself allocate and spoil the count.
    void PlayOneShot(const Engine::AudioClip&) override { ++played; }
  };
  struct SilentMusic final : Engine::MusicSource {
    void SetClip(const Engine::AudioClip&) override {}
    const Engine::AudioClip* Clip() const override { return nullptr; }
    void SetLoop(bool) override {}
    bool Loop() const override { return true; }
    void Play() override {}
    void Pause() override {}
    bool IsPlaying() const override { return false; }
    void SetVolume(float) override {}
    float Volume() const override { return 1.0f; }
  };

  // Gives each call a new id, even for the same file, so loading one name twice yields two
  // different clips.
  Engine::AudioClip Load(const std::filesystem::path& file) override {
    return Engine::AudioClip{next++, file.string()};
  }
  Engine::EffectSource& Effects() override { return effects; }
  Engine::MusicSource& Music() override { return music; }

  int next = 0;
  CountingEffects effects;
  SilentMusic music;
};

// Measures whole frames after a warm-up, so that only allocations repeated in normal play would be
// counted, not the first growth of the queues.
TEST(AudioListenerBudget, DeliveringAFramesNewsToTheEffectVoiceAllocatesNothing) {
  auto owned = std::make_unique<CountingDevice>();
  CountingDevice& device = *owned;
  auto system = std::make_shared<AudioSystem>(std::move(owned));
  AudioList list;
  for (const char* name : {"button_press", "destroy_tile", "combo"}) {
    // Two clips and the type Random send each effect through the random choice as well, so that
    // step is measured too.
    list.audioInfos.push_back({name, AudioType::Random, {device.Load(name), device.Load(name)}});
  }
  system->Initialize(std::move(list));
  system->SetEnableSound(true);
  const AudioListener listener(system);
  // At 42 characters the name is longer than the space a std::string keeps inside itself, so
  // copying it into a new string would need the heap and show up in the count. It is built once,
  // out here, so that making it does not count.
  const ButtonPressedSignal pressed("buttonOpenTheLuckySpinPopupFromTheMainMenu");
  auto frame = [&] {
    for (int i = 0; i < 12; ++i) GameCore::SignalHub::Fire(DestroyTileSignal{});
    GameCore::SignalHub::Fire(MakeComboSignal{});
    GameCore::SignalHub::Fire(pressed);
    GameCore::SignalHub::Dispatch();
  };
  for (int i = 0; i < 3; ++i) frame();  // the queues reach their working size

  const AllocCounter::Scope allocations;
  for (int i = 0; i < 50; ++i) frame();
  EXPECT_EQ(allocations.Made(), 0);
  // Each frame plays three effects: twelve pops merged into one, the combo and the button. Three
  // warm-up frames and 50 measured ones make 53 frames, or 159 effects, so the zero above was not
  // reached by playing nothing.
  EXPECT_EQ(device.effects.played, 3 * 53);
  GameCore::SignalHub::ClearAll();
}

}  // namespace
}  // namespace Tundrel
