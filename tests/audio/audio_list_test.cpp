/*
 * Checks how AudioList reads the JSON sound configuration and how its entries choose a clip. Most
 * tests write a small configuration into a temporary folder and load it through a silent device,
 * so no sound card is needed. Faults in the configuration itself throw an error that names the
 * file and the entry, while a missing sound file or a repeated id is only logged as a warning and
 * the list still loads. The last test loads the game's real configuration and accepts no log entry
 * at all.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "audio/audio_list.h"
#include "engine/audio/null_audio_device.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "sound_files.h"

namespace Tundrel {
namespace {

using Engine::LogLevel;
using TundrelTest::TempFolder;

// Gives each test its own folder and device, so clips loaded in one test are unknown to the next.
class AudioListTest : public ::testing::Test {
 protected:
  // Writes the text to config/audio.json and loads it with the folder itself as the assets folder.
  // Clip names are therefore resolved against the folder's root, not against config/. A test that
  // wants no warnings must write its sound files before calling this.
  AudioList LoadText(const std::string& json) {
    return AudioList::Load(folder.Write("config/audio.json", json), folder.Path(), device);
  }

  TempFolder folder;
  Engine::NullAudioDevice device;
};

TEST_F(AudioListTest, LoadsEntriesWithClipsRelativeToTheAssetsFolder) {
  folder.WriteTone("sounds/a.wav", 0.1f);
  folder.WriteTone("sounds/b.wav", 0.1f);
  const AudioList list = LoadText(R"({"audioInfos": [
      {"id": "pop", "audioType": "Random", "clips": ["sounds/a.wav", "sounds/b.wav"]},
      {"id": "music_bg", "audioType": "Single", "clips": ["sounds/b.wav"]}]})");

  ASSERT_EQ(list.audioInfos.size(), 2u);
  EXPECT_EQ(list.audioInfos[0].id, "pop");
  EXPECT_EQ(list.audioInfos[0].audioType, AudioType::Random);
  ASSERT_EQ(list.audioInfos[0].clips.size(), 2u);
  EXPECT_EQ(list.audioInfos[0].clips[0].file, (folder.Path() / "sounds/a.wav").string());
  // The same file is one clip of the device, whichever entry names it.
  EXPECT_EQ(list.audioInfos[0].clips[1], list.audioInfos[1].clips[0]);
  EXPECT_EQ(list.GetAudioClip("music_bg")->file, (folder.Path() / "sounds/b.wav").string());
  // An unknown id gives a null pointer and no exception, so callers have to check the result
  // before using it.
  EXPECT_EQ(list.GetAudioClip("nothing"), nullptr);
}

TEST_F(AudioListTest, SingleAlwaysPlaysTheFirstClipAndRandomPlaysEachOfThem) {
  // Fixes the starting point of the random generator, so that the picks do not change from run to
  // run.
  Engine::Random::Seed(11);
  AudioInfo info{"x", AudioType::Single,
                 {device.Load("one.wav"), device.Load("two.wav"), device.Load("three.wav")}};
  std::set<std::string> single;
  std::set<std::string> random;
  for (int i = 0; i < 200; ++i) single.insert(info.GetAudioClip()->file);
  // The type is looked at on each call, so changing it on the same entry is enough to switch from
  // the first clip to a random one.
  info.audioType = AudioType::Random;
  // With three clips and 200 even draws, the chance that one of them never comes up is about 3 *
  // (2/3)^200, which is practically zero.
  for (int i = 0; i < 200; ++i) random.insert(info.GetAudioClip()->file);

  EXPECT_EQ(single, (std::set<std::string>{"one.wav"}));
  EXPECT_EQ(random, (std::set<std::string>{"one.wav", "two.wav", "three.wav"}));
  // An entry of type Single may be empty and then gives a null pointer. Load refuses an empty
  // Random entry, as the table of bad configurations shows.
  EXPECT_EQ((AudioInfo{"empty", AudioType::Single, {}}.GetAudioClip()), nullptr);
}

TEST_F(AudioListTest, TheFirstOfTwoEntriesWithOneIdWins) {
  Engine::Log::Capture log;
  const AudioList list = LoadText(R"({"audioInfos": [
      {"id": "pop", "audioType": "Single", "clips": ["first.wav"]},
      {"id": "pop", "audioType": "Single", "clips": ["second.wav"]}]})");

  // Neither file was written, so both clips are missing on disk; the lookup works all the same,
  // because it depends on the id alone.
  EXPECT_EQ(list.GetAudioClip("pop")->file, (folder.Path() / "first.wav").string());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "audioInfos[1] \"pop\" repeats the id of audioInfos[0]"));
}

TEST_F(AudioListTest, AMissingSoundFileIsAWarningNamingItAndTheListStillLoads) {
  Engine::Log::Capture log;
  const AudioList list =
      LoadText(R"({"audioInfos": [{"id": "pop", "audioType": "Single", "clips": ["sounds/gone.wav"]}]})");

  // The entry keeps its clip although the file is not there, so a lost sound file costs one sound
  // and does not stop the game from starting.
  ASSERT_NE(list.GetAudioClip("pop"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, (folder.Path() / "sounds/gone.wav").string()));
}

TEST_F(AudioListTest, AConfigurationThatCannotBeUsedIsRefusedNamingTheFileAndTheEntry) {
  struct Case {
    const char* json;
    const char* message;
  };
  const Case cases[] = {
      {"{ not json", "is not valid JSON"},
      {R"({"sounds": []})", "needs an \"audioInfos\" array"},
      {R"([1, 2])", "needs an \"audioInfos\" array"},
      {R"({"audioInfos": [7]})", "audioInfos[0] must be an object"},
      {R"({"audioInfos": [{"audioType": "Single", "clips": []}]})", "audioInfos[0] needs a non-empty string \"id\""},
      {R"({"audioInfos": [{"id": "a", "audioType": "Loop", "clips": []}]})",
       "audioInfos[0] \"a\" needs \"audioType\": \"Single\" or \"Random\", not \"Loop\""},
      {R"({"audioInfos": [{"id": "a", "audioType": "Single", "clips": "a.wav"}]})",
       "audioInfos[0] \"a\" needs a \"clips\" array"},
      {R"({"audioInfos": [{"id": "a", "audioType": "Single", "clips": [3]}]})",
       "audioInfos[0] \"a\" lists a clip that is not a file name: 3"},
      {R"({"audioInfos": [{"id": "a", "audioType": "Single", "clips": []},
                          {"id": "combo", "audioType": "Random", "clips": []}]})",
       "audioInfos[1] \"combo\" is Random but has no clips"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      LoadText(c.json);
      // Reached only when loading did not throw. It records a failure without leaving the loop, so
      // the remaining cases are still tried.
      ADD_FAILURE() << "loaded";
    } catch (const std::runtime_error& error) {
      const std::string message = error.what();
      // Each message has to begin its complaint with the file's path and a colon, so that whoever
      // edits the configuration knows where to look.
      EXPECT_NE(message.find("config/audio.json: "), std::string::npos) << message;
      EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
  }
}

TEST_F(AudioListTest, AMissingConfigurationIsRefusedNamingTheFile) {
  EXPECT_THROW(
      {
        try {
          AudioList::Load(folder.Path() / "config/none.json", folder.Path(), device);
        } catch (const std::runtime_error& error) {
          EXPECT_NE(std::string(error.what()).find("none.json: the sound configuration cannot be read"),
                    std::string::npos);
          // EXPECT_THROW sees only an exception that leaves its block. The inner catch exists to
          // check the text, so it has to pass the error on.
          throw;
        }
      },
      std::runtime_error);
}

TEST(ShippedAudioList, NamesEverySoundTheGamePlaysAndEveryFileExists) {
  const std::filesystem::path assets = TUNDREL_BUILD_ASSETS_DIR;
  Engine::NullAudioDevice device;
  // The capture must exist before Load runs, because the warnings about missing files are written
  // during loading.
  Engine::Log::Capture log;
  const AudioList list = AudioList::Load(assets / AudioList::kAssetPath, assets, device);

  for (const char* name :
       {"music_bg", "button_press", "stage_clear", "game_over", "destroy_tile", "change_color",
        "shuffle", "rocket", "bomb", "tile_fall", "select_tile", "combo", "unlock_item", "spin",
        "gift_fall", "gift_open", "chest_open"}) {
    EXPECT_NE(list.GetAudioClip(name), nullptr) << name;
  }
  // This is what proves that the files exist: a missing one does not make Load throw but leaves a
  // warning, and each log entry becomes a failure showing its text.
  for (const Engine::LogEntry& entry : log.Entries()) ADD_FAILURE() << entry.text;
}

}  // namespace
}  // namespace Tundrel
