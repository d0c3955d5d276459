/*
 * Tests AudioSystem on a silent device that keeps a history, and then SetUpAudio, which builds the
 * system from a player's profile. The first group drives the system directly: its two switches for
 * sound and music, its lookup of names, and the pausing and resuming of music. The second group
 * goes through the process-wide Locator, where the audio system is installed once, and through
 * SignalHub. Both outlive a single test, so that group clears them in TearDown.
 */
#include <gtest/gtest.h>

#include "audio/audio_setup.h"
#include "audio/audio_system.h"
#include "core/locator.h"
#include "core/signals.h"
#include "engine/audio/null_audio_device.h"
#include "engine/base/log.h"
#include "profile/user_data.h"

namespace Tundrel {
namespace {

using Engine::LogLevel;
using Strings = std::vector<std::string>;

// "pop" and "destroy_tile" share one file, so an effect started by a DestroyTileSignal is recorded
// as pop.wav.
AudioList SoundList(Engine::AudioDevice& device) {
  AudioList list;
  list.audioInfos = {{"pop", AudioType::Single, {device.Load("pop.wav")}},
                     {"bomb", AudioType::Single, {device.Load("bomb.wav")}},
                     {"destroy_tile", AudioType::Single, {device.Load("pop.wav")}},
                     {"music_bg", AudioType::Single, {device.Load("music.wav")}}};
  return list;
}

// An audio system over the silent device, sound and music still switched off.
class AudioSystemTest : public ::testing::Test {
 protected:
  AudioSystemTest() {
    auto owned = std::make_unique<Engine::NullAudioDevice>();
    // Kept so that the tests can read the history after the audio system has taken ownership.
    device = owned.get();
    system = std::make_unique<AudioSystem>(std::move(owned));
    system->Initialize(SoundList(*device));
    log.Clear();  // the sound files are not on disk; that is not what these tests look at
  }

  Engine::Log::Capture log;
  Engine::NullAudioDevice* device = nullptr;
  std::unique_ptr<AudioSystem> system;
};

TEST_F(AudioSystemTest, EffectsLayerWhileSoundIsOnAndAreDroppedWhileItIsOff) {
  system->PlayEffect("pop");  // sound starts switched off
  system->SetEnableSound(true);
  system->PlayEffect("pop");
  system->PlayEffect("bomb");
  system->SetEnableSound(false);
  system->PlayEffect("bomb");
  system->SetEnableSound(true);  // nothing was kept for later

  // Only the two effects asked for while sound was on appear. The first "pop" and the second
  // "bomb" came while it was off, and switching sound on again does not bring them back.
  EXPECT_EQ(device->PlayedEffects(), (Strings{"pop.wav", "bomb.wav"}));
}

TEST_F(AudioSystemTest, AnUnknownNameWarnsAndLeavesTheMusicPlaying) {
  system->SetEnableSound(true);
  system->SetEnableMusic(true);
  system->PlayMusic("music_bg");
  system->PlayEffect("gone");
  // A failed lookup must not touch the voice: the running music keeps its clip and goes on
  // playing.
  system->PlayMusic("gone too");

  EXPECT_TRUE(device->PlayedEffects().empty());
  EXPECT_TRUE(device->Music().IsPlaying());
  EXPECT_EQ(device->Music().Clip()->file, "music.wav");
  // Exactly two entries, in the order of the calls; a third would mean that the valid name
  // "music_bg" had been reported too.
  ASSERT_EQ(log.Entries().size(), 2u);
  EXPECT_EQ(log.Entries()[0].text, "Can not found audio gone");
  EXPECT_EQ(log.Entries()[1].text, "Can not found audio gone too");
  EXPECT_EQ(log.Entries()[1].level, LogLevel::Warning);
}

TEST_F(AudioSystemTest, MusicPausesWhenSwitchedOffAndResumesWhenSwitchedOnAgain) {
  system->SetEnableMusic(true);
  system->PlayMusic("music_bg");
  EXPECT_TRUE(device->Music().Loop());
  system->SetEnableMusic(true);  // already playing: nothing changes
  system->PlayMusic("music_bg");  // the same music: it goes on undisturbed
  system->SetEnableMusic(false);
  EXPECT_FALSE(device->Music().IsPlaying());
  system->SetEnableMusic(false);
  system->SetEnableMusic(true);

  EXPECT_TRUE(device->Music().IsPlaying());
  // Of the seven calls only three leave a trace. Choosing the music sets the clip and plays it,
  // switching off pauses, and switching on again resumes instead of starting over. Repeating a
  // switch position or choosing the same music adds nothing, so a player does not hear the tune
  // jump back.
  EXPECT_EQ(device->MusicHistory(),
            (Strings{"clip music.wav", "play music.wav", "pause", "resume music.wav"}));
}

TEST_F(AudioSystemTest, MusicOffWhenItIsChosenWaitsUntilMusicIsSwitchedOn) {
  system->PlayMusic("music_bg");
  EXPECT_FALSE(device->Music().IsPlaying());
  system->SetEnableMusic(true);

  EXPECT_TRUE(device->Music().IsPlaying());
  // The clip is set while music is off and playing waits for the switch. The start is recorded as
  // "play", not "resume", because nothing had been playing before.
  EXPECT_EQ(device->MusicHistory(), (Strings{"clip music.wav", "play music.wav"}));
}

TEST_F(AudioSystemTest, MusicVolumeIsTheMusicVoicesVolumeClampedToOne) {
  system->SetMusicVolume(0.6f);
  EXPECT_FLOAT_EQ(system->MusicVolume(), 0.6f);
  system->SetMusicVolume(3.0f);
  // Read from the device rather than the system, to show that the clamped value is the one that
  // reaches the voice: 3.0 becomes 1.0.
  EXPECT_FLOAT_EQ(device->Music().Volume(), 1.0f);
}

// Sets up the process's audio as the game does at start, from a profile.
class AudioSetupTest : public ::testing::Test {
 protected:
  // Ends the listener before the audio system is taken out of the Locator. Without emptying the
  // Locator, the next test would find audio already set up and get no listener from SetUpAudio.
  void TearDown() override {
    listener.reset();
    GameCore::Locator<IAudioSystem>::Set(nullptr);
    GameCore::SignalHub::ClearAll();
  }

  // Returns a borrowed pointer to the device it hands over. Use it only if this call really
  // installed the audio; when a system was there already, nothing here keeps that device alive,
  // and the test that calls this twice ignores the second result.
  Engine::NullAudioDevice* StartAudio(bool music, bool sound) {
    UserData profile;
    profile.enableMusic = music;
    profile.enableSound = sound;
    auto owned = std::make_unique<Engine::NullAudioDevice>();
    Engine::NullAudioDevice* device = owned.get();
    AudioList list = SoundList(*device);
    listener = SetUpAudio(std::move(owned), std::move(list), profile);
    return device;
  }

  std::unique_ptr<AudioListener> listener;
};

TEST_F(AudioSetupTest, WithMusicOffInTheProfileNoMusicPlaysUntilThePlayerSwitchesItOn) {
  Engine::NullAudioDevice* device = StartAudio(false, true);
  const auto& audio = GameCore::Locator<IAudioSystem>::Instance();
  ASSERT_NE(audio, nullptr);
  EXPECT_TRUE(audio->EnableSound());
  EXPECT_FALSE(device->Music().IsPlaying());
  // The music is chosen at start even though the profile has it off, so switching it on later
  // needs no further call to choose a tune.
  EXPECT_EQ(device->Music().Clip()->file, "music.wav");

  audio->SetEnableMusic(true);
  EXPECT_EQ(device->MusicHistory(), (Strings{"clip music.wav", "play music.wav"}));
}

TEST_F(AudioSetupTest, SetsUpOnceAndTheListenerPlaysTheGamesNews) {
  Engine::NullAudioDevice* device = StartAudio(true, true);
  EXPECT_TRUE(device->Music().IsPlaying());
  const auto first = GameCore::Locator<IAudioSystem>::Instance();

  // Moves the first listener aside because StartAudio assigns to the member. Otherwise the empty
  // result of the second call would destroy it, and the signal below would go unheard.
  std::unique_ptr<AudioListener> kept = std::move(listener);
  StartAudio(true, true);
  // An empty listener is how SetUpAudio tells that audio was already set up; the installed system
  // stays the same object.
  EXPECT_EQ(listener, nullptr);
  EXPECT_EQ(GameCore::Locator<IAudioSystem>::Instance(), first);

  GameCore::SignalHub::Fire(DestroyTileSignal{});
  GameCore::SignalHub::Dispatch();
  EXPECT_EQ(device->PlayedEffects(), (Strings{"pop.wav"}));
  // Gives the listener back to the fixture, whose TearDown then ends it.
  listener = std::move(kept);
}

}  // namespace
}  // namespace Tundrel
