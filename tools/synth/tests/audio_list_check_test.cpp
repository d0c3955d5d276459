/*
 * Runs CheckAudioList against real folders on disk. Each test starts from an AudioFolder, whose
 * clips and JSON list agree, and most then spoil something and search the joined problems for an
 * expected text. Changes to clips reach the disk at once, while changes to the list stay in memory
 * until Check writes audio.json.
 */
#include "audio_list_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <numbers>
#include <random>
#include <string>

#include "wav_file.h"

namespace {

namespace fs = std::filesystem;
using namespace Tundrel::Synth;
using nlohmann::json;


// A 441 Hz sine at half scale, ramped over 220 samples (about 5 ms) at both ends so that the first
// and last samples are zero. One cycle is exactly 100 samples at 44100 Hz, so 30 s holds 13230
// whole cycles.
WavAudio FadedTone(double seconds) {
  WavAudio audio;
  const auto n = static_cast<std::size_t>(seconds * 44100);
  for (std::size_t i = 0; i < n; ++i) {
    const double fade = std::min({1.0, i / 220.0, (n - 1 - i) / 220.0});
    audio.samples.push_back(
        static_cast<float>(0.5 * fade * std::sin(2 * std::numbers::pi * 441.0 * i / 44100.0)));
  }
  return audio;
}

// An assets folder holding a clip for every sound the game plays, two variants for "destroy_tile",
// and an audio list naming exactly those clips: it passes, and each case spoils one thing.
class AudioFolder {
 public:
  AudioFolder() : _root(UniqueFolder()) {
    fs::remove_all(_root);
    fs::create_directories(_root / "sounds");
    fs::create_directories(_root / "config");
    // Rendered once: every case writes the same clips into a folder of its own.
    static const WavAudio effect = FadedTone(0.2);
    static const WavAudio music = FadedTone(30.0);  // a whole number of 441 Hz cycles: seamless
    list["audioInfos"] = json::array();
    // Entries follow the order of PlayedSoundNames, and two cases below depend on it:
    // "destroy_tile" is expected at index 3 and "bomb" at index 7. Reordering the names means
    // updating both.
    for (const std::string& name : PlayedSoundNames()) {
      json entry{{"id", name}, {"audioType", "Single"}, {"clips", json::array()}};
      const int variants = name == "destroy_tile" ? 2 : 1;
      if (variants > 1) {
        entry["audioType"] = "Random";
      }
      for (int v = 1; v <= variants; ++v) {
        // Variants are numbered from 1, giving destroy_tile_1.wav and destroy_tile_2.wav, while a
        // sound with one clip uses its plain name.
        const std::string clip =
            "sounds/" + name + (variants > 1 ? "_" + std::to_string(v) : "") + ".wav";
        WriteWav(_root / clip, name == "music_bg" ? music : effect);
        entry["clips"].push_back(clip);
      }
      list["audioInfos"].push_back(entry);
    }
  }
  ~AudioFolder() { fs::remove_all(_root); }

  // Writes `text` verbatim when given, which lets a test supply broken JSON, and otherwise the
  // current state of `list`.
  AudioListReport Check(const std::string* text = nullptr) const {
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before the checker opens it.
    std::ofstream(_root / "config" / "audio.json") << (text ? *text : list.dump(2));
    return CheckAudioList(_root / "config" / "audio.json", _root);
  }

  // Returns a reference into `list`, so edits through it change what Check writes. Adding or
  // erasing entries can invalidate it. An unknown id throws, so a mistyped case can't pass
  // unnoticed.
  json& Entry(const std::string& id) {
    for (json& entry : list["audioInfos"]) {
      if (entry["id"] == id) {
        return entry;
      }
    }
    throw std::logic_error("no entry " + id);
  }

  const fs::path& Root() const { return _root; }
  json list;

 private:
  // Test programs of several builds may run at once: every folder gets a name of its own.
  static fs::path UniqueFolder() {
    // The name comes from the running test, so an AudioFolder can only be built inside a test
    // body; outside one, current_test_info() is null.
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    return fs::temp_directory_path() /
           ("tundrel_audio_list_" + test + "_" + std::to_string(std::random_device{}()));
  }

  fs::path _root;
};

// Puts one problem on each line; an empty string means there were none, and a failed expectation
// prints them all.
std::string Joined(const AudioListReport& report) {
  std::string text;
  for (const std::string& p : report.problems) {
    text += p + "\n";
  }
  return text;
}

TEST(AudioListCheck, AMatchingListAndFolderPass) {
  AudioFolder folder;
  const AudioListReport report = folder.Check();
  EXPECT_EQ(Joined(report), "");
  // The extra clip is the second variant of "destroy_tile".
  EXPECT_EQ(report.clipsChecked, static_cast<int>(PlayedSoundNames().size()) + 1);
}

TEST(AudioListCheck, ReportsEachFaultNamingTheFileOrEntry) {
  struct Case {
    const char* name;
    std::function<void(AudioFolder&)> spoil;
    const char* problem;
  };
  // Texts are matched as substrings, so other problems may appear beside the expected one. For the
  // corrupt clip, byte 36 is where the data chunk starts, after a 12-byte RIFF header and a
  // 24-byte format chunk; cutting the file to 100 bytes leaves that chunk claiming more than
  // remains.
  const Case cases[] = {
      {"missing clip", [](AudioFolder& f) { fs::remove(f.Root() / "sounds/bomb.wav"); },
       "sounds/bomb.wav: is missing"},
      {"unlisted clip",
       [](AudioFolder& f) { WriteWav(f.Root() / "sounds/extra.wav", FadedTone(0.2)); },
       "sounds/extra.wav: written but not named in audio.json"},
      {"corrupt clip", [](AudioFolder& f) { fs::resize_file(f.Root() / "sounds/combo.wav", 100); },
       "sounds/combo.wav: chunk at byte 36 runs past the end of the file (truncated)"},
      {"clicking clip",
       [](AudioFolder& f) {
         WavAudio loud = FadedTone(0.2);
         // The fade leaves this sample at about 0.0001, so 0.5 makes an abrupt jump right after
         // the silent first sample.
         loud.samples[1] = 0.5f;
         WriteWav(f.Root() / "sounds/spin.wav", loud);
       },
       "sounds/spin.wav: starts with a click"},
      {"duplicate id", [](AudioFolder& f) { f.list["audioInfos"].push_back(f.Entry("rocket")); },
       "\"rocket\": the id is listed twice"},
      {"empty random", [](AudioFolder& f) { f.Entry("destroy_tile")["clips"] = json::array(); },
       "audioInfos[3] \"destroy_tile\": needs a non-empty \"clips\" list"},
      {"unknown type", [](AudioFolder& f) { f.Entry("shuffle")["audioType"] = "Loop"; },
       "\"shuffle\": audioType must be \"Single\" or \"Random\""},
      {"single with two clips",
       [](AudioFolder& f) { f.Entry("spin")["clips"].push_back("sounds/bomb.wav"); },
       "\"spin\": a Single entry plays only its first clip, but lists 2"},
      {"escaping path", [](AudioFolder& f) { f.Entry("combo")["clips"][0] = "../combo.wav"; },
       "\"combo\": clip \"../combo.wav\" is not a relative .wav path"},
      {"absolute path", [](AudioFolder& f) { f.Entry("combo")["clips"][0] = "/tmp/combo.wav"; },
       "is not a relative .wav path"},
      {"name the game plays is absent",
       [](AudioFolder& f) {
         json& infos = f.list["audioInfos"];
         infos.erase(infos.begin() + 7);  // "bomb"
         // The clip goes along with its entry; left behind, it would also count as written but not
         // named.
         fs::remove(f.Root() / "sounds/bomb.wav");
       },
       "the game plays \"bomb\" but no entry has that id"},
      {"music too short",
       [](AudioFolder& f) { WriteWav(f.Root() / "sounds/music_bg.wav", FadedTone(3.0)); },
       "sounds/music_bg.wav: lasts 3.0 s"},
  };
  for (const Case& c : cases) {
    // A fresh folder for each case keeps one fault from leaking into the next.
    AudioFolder folder;
    c.spoil(folder);
    const std::string problems = Joined(folder.Check());
    EXPECT_NE(problems.find(c.problem), std::string::npos) << c.name << ":\n" << problems;
  }
}

TEST(AudioListCheck, AnUnreadableListIsAProblemNotACrash) {
  AudioFolder folder;
  // The texts are, in turn, JSON cut off midway, a top level that isn't an object, and an
  // "audioInfos" that isn't an array.
  for (const std::string text : {"{\"audioInfos\": [", "[]", "{\"audioInfos\": 3}"}) {
    const std::string problems = Joined(folder.Check(&text));
    EXPECT_NE(problems.find("audio.json: "), std::string::npos) << text << ":\n" << problems;
  }
  EXPECT_NE(Joined(CheckAudioList(folder.Root() / "nowhere.json", folder.Root()))
                .find("cannot be opened"),
            std::string::npos);
}

}  // namespace
