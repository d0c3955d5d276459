#include "clip_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace Tundrel::Synth;


// A faded 880 Hz tone: a clip that passes every effect check.
WavAudio GoodEffect(double seconds = 0.2, float level = 0.5f) {
  WavAudio audio;
  const auto n = static_cast<std::size_t>(seconds * 44100);
  for (std::size_t i = 0; i < n; ++i) {
    const double fade = std::min({1.0, i / 220.0, (n - 1 - i) / 220.0});
    audio.samples.push_back(
        static_cast<float>(level * fade * std::sin(2 * std::numbers::pi * 880.0 * i / 44100.0)));
  }
  return audio;
}

// `cycles` periods of a 441 Hz sine (100 samples each) starting at `phase` radians; a whole
// number of cycles loops without a seam.
WavAudio Loop(double cycles, double phase = 0.0) {
  WavAudio audio;
  const auto n = static_cast<std::size_t>(cycles * 100.0);
  for (std::size_t i = 0; i < n; ++i) {
    audio.samples.push_back(static_cast<float>(0.4 * std::sin(2 * std::numbers::pi * i / 100.0 + phase)));
  }
  return audio;
}

std::string Joined(const std::vector<std::string>& faults) {
  std::string text;
  for (const std::string& f : faults) {
    text += f + "\n";
  }
  return text;
}

TEST(ClipCheck, AGoodEffectAndAGoodLoopPass) {
  EXPECT_EQ(Joined(CheckClip(GoodEffect(), ClipKind::Effect)), "");
  EXPECT_EQ(Joined(CheckClip(Loop(13230), ClipKind::Music)), "");  // 30 s
}

TEST(ClipCheck, FindsEachFaultOfAnEffect) {
  struct Case {
    const char* name;
    WavAudio audio;
    const char* fault;
  };
  WavAudio clickStart = GoodEffect();
  clickStart.samples[3] = 0.3f;
  WavAudio cutOff = GoodEffect();
  cutOff.samples.resize(cutOff.samples.size() - 300);
  WavAudio stereo = GoodEffect();
  stereo.channels = 2;
  WavAudio slowRate = GoodEffect();
  slowRate.sampleRate = 22050;
  const Case cases[] = {
      {"too hot", GoodEffect(0.2, 0.95f), "above the -1 dBFS ceiling"},
      {"silent", GoodEffect(0.2, 0.05f), "silent or nearly so"},
      {"click at start", clickStart, "starts with a click"},
      {"cut off", cutOff, "ends with a click"},
      {"too short", GoodEffect(0.02), "effects last"},
      {"too long", GoodEffect(4.0), "effects last"},
      {"stereo", stereo, "effects are mono"},
      {"rate", slowRate, "not 44100 Hz"},
      {"empty", WavAudio{}, "holds no sound"},
  };
  for (const Case& c : cases) {
    const std::string faults = Joined(CheckClip(c.audio, ClipKind::Effect));
    EXPECT_NE(faults.find(c.fault), std::string::npos) << c.name << ":\n" << faults;
  }
}

TEST(ClipCheck, FindsEachFaultOfTheMusicLoop) {
  struct Case {
    const char* name;
    WavAudio audio;
    const char* fault;
  };
  const Case cases[] = {
      {"too short", Loop(4410), "must last at least 30 s"},
      // A quarter cycle left over: the end is at a crest, the start at zero.
      {"jump at the seam", Loop(13230.25), "loop point clicks"},
      // Half a cycle left over: the values meet at zero but the wave turns back on itself.
      {"kink at the seam", Loop(13230.5), "loop point kinks"},
      // Seamless, but a cold start lands mid-wave.
      {"ends far from zero", Loop(13230, std::numbers::pi / 2), "loop ends are not near zero"},
  };
  for (const Case& c : cases) {
    const std::string faults = Joined(CheckClip(c.audio, ClipKind::Music));
    EXPECT_NE(faults.find(c.fault), std::string::npos) << c.name << ":\n" << faults;
  }
}

TEST(ClipCheck, ChecksEveryChannelOfAStereoLoop) {
  const WavAudio good = Loop(13230);
  const WavAudio midWave = Loop(13230, std::numbers::pi / 2);
  WavAudio stereo;
  stereo.channels = 2;
  for (std::size_t i = 0; i < good.samples.size(); ++i) {
    stereo.samples.push_back(good.samples[i]);
    stereo.samples.push_back(midWave.samples[i]);
  }
  const std::string faults = Joined(CheckClip(stereo, ClipKind::Music));
  EXPECT_NE(faults.find("channel 2: loop ends are not near zero"), std::string::npos) << faults;
  EXPECT_EQ(faults.find("channel 1"), std::string::npos) << faults;
}

}  // namespace
