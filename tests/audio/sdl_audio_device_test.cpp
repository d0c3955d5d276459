/*
 * Runs the real SDL mixer device against small sound files written to a temporary folder. Clips
 * come from Load and are then given to the music voice, which holds one at a time, or to the
 * effect voice, which layers them. The tests judge by the state of the voices and by the log,
 * since nothing can be heard. A bad file leads to one warning and silence, while a clip the device
 * never loaded is treated as a mistake in the program and throws.
 */
#include <gtest/gtest.h>

#include "engine/audio/sdl_audio_device.h"
#include "engine/base/log.h"
#include "sound_files.h"

namespace Engine {
namespace {

using TundrelTest::TempFolder;

// The mixer on SDL's dummy output driver, which consumes the sound without a sound card.
class SdlAudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device = SdlAudioDevice::Open();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use device
    // without checking it for null.
    if (!device) GTEST_FAIL() << "the dummy audio driver did not open";
  }

  TempFolder folder;
  Log::Capture log;
  std::unique_ptr<SdlAudioDevice> device;
};

TEST_F(SdlAudioDeviceTest, MusicLoopsPausesAndResumesAtItsVolume) {
  MusicSource& music = device->Music();
  EXPECT_EQ(music.Clip(), nullptr);
  music.Play();  // no clip yet: nothing
  EXPECT_FALSE(music.IsPlaying());

  music.SetClip(device->Load(folder.WriteTone("music.wav", 0.5f)));
  music.SetLoop(true);
  music.SetVolume(0.6f);
  // Setting a clip does not start it; only Play does.
  EXPECT_FALSE(music.IsPlaying());
  music.Play();
  EXPECT_TRUE(music.IsPlaying());
  music.Pause();
  EXPECT_FALSE(music.IsPlaying());
  music.Play();
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_FLOAT_EQ(music.Volume(), 0.6f);
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SdlAudioDeviceTest, EffectsLayerOverEachOtherAndOverTheMusic) {
  const AudioClip pop = device->Load(folder.WriteTone("pop.wav", 0.5f));
  // Loading a file again gives an equal clip, although one path came from WriteTone and the other
  // was put together here.
  EXPECT_EQ(device->Load(folder.Path() / "pop.wav"), pop);
  device->Music().SetClip(device->Load(folder.WriteTone("music.wav", 0.5f)));
  device->Music().Play();
  // Asks for two effects more than there are channels. Running out must neither log anything nor
  // take the music's voice away.
  for (int i = 0; i < SdlAudioDevice::kEffectChannels + 2; ++i) device->Effects().PlayOneShot(pop);

  EXPECT_TRUE(device->Music().IsPlaying());
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SdlAudioDeviceTest, AMissingOrBrokenFileWarnsOnceNamingItAndPlaysSilence) {
  const AudioClip missing = device->Load(folder.Path() / "gone.wav");
  const AudioClip broken = device->Load(folder.Write("broken.wav", "not a sound"));
  device->Effects().PlayOneShot(missing);
  device->Effects().PlayOneShot(broken);
  device->Effects().PlayOneShot(broken);
  device->Music().SetClip(missing);
  device->Music().Play();

  EXPECT_FALSE(device->Music().IsPlaying());
  // The broken clip is played twice and the missing one is also tried as music, yet each file is
  // reported just once.
  ASSERT_EQ(log.Entries().size(), 2u);
  EXPECT_NE(log.Entries()[0].text.find("gone.wav was not found"), std::string::npos);
  EXPECT_NE(log.Entries()[1].text.find("broken.wav could not be played"), std::string::npos);
}

TEST_F(SdlAudioDeviceTest, AClipOfAnotherDeviceIsAProgrammingError) {
  EXPECT_THROW(device->Effects().PlayOneShot(AudioClip{5, "elsewhere.wav"}), std::logic_error);
}

}  // namespace
}  // namespace Engine
