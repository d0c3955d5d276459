/*
 * Checks that going to the background and back pauses and resumes the music and sends one notice
 * each way. The fixture counts notices through the Runner's hooks and sets a clip without starting
 * it, so a test that needs playing music must call Play first.
 */
#include "app/background_pause.h"

#include <gtest/gtest.h>

#include "core/runner.h"
#include "engine/audio/null_audio_device.h"

namespace Tundrel {
namespace {

class BackgroundPauseTest : public ::testing::Test {
 protected:
  BackgroundPauseTest() {
    GameCore::Runner::OnAppPause = [this] { ++pauses; };
    GameCore::Runner::OnAppResume = [this] { ++resumes; };
    device.Music().SetClip(device.Load("music.ogg"));
  }
  ~BackgroundPauseTest() override {
    // The hooks are static and capture this, so they are cleared here; a later call would
    // otherwise reach counters that no longer exist.
    GameCore::Runner::OnAppPause = nullptr;
    GameCore::Runner::OnAppResume = nullptr;
  }

  Engine::NullAudioDevice device;
  BackgroundPause background;
  int pauses = 0;
  int resumes = 0;
};

TEST_F(BackgroundPauseTest, PlayingMusicPausesAndPlaysOnWithTheRunnersNotices) {
  device.Music().Play();
  background.Enter(&device.Music());
  background.Enter(&device.Music());  // minimised and unfocused arrive as one stay away
  EXPECT_FALSE(device.Music().IsPlaying());
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(resumes, 0);

  background.Leave(&device.Music());
  background.Leave(&device.Music());
  EXPECT_TRUE(device.Music().IsPlaying());
  EXPECT_EQ(device.MusicHistory().back(), "resume music.ogg") << "on from where it stopped";
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(resumes, 1);
}

TEST_F(BackgroundPauseTest, MusicThatWasOffStaysOff) {
  background.Enter(&device.Music());
  background.Leave(&device.Music());
  // Leave must resume only music that was playing at Enter, while the notices go out regardless.
  EXPECT_FALSE(device.Music().IsPlaying());
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(resumes, 1);
}

TEST_F(BackgroundPauseTest, WithoutSoundTheNoticesStillGo) {
  background.Enter(nullptr);
  background.Leave(nullptr);
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(resumes, 1);
}

}  // namespace
}  // namespace Tundrel
