/*
 * Validates the JSON list of game sounds against the assets folder and against the names the game
 * plays. CheckAudioList opens and parses the file, then feeds each entry to a ListChecker, which
 * tests its fields and clip files while recording ids and clips. Once the last entry is in, those
 * records are used to find played names without an entry and sound files that no entry names.
 * Problems are collected as text in the report.
 */
#include "audio_list_check.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "clip_check.h"
#include "wav_file.h"

namespace Tundrel::Synth {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Clip paths are relative to the assets folder and must stay inside it.
bool SafeClipPath(const std::string& clip) {
  const fs::path path(clip);
  // On Windows a path such as "C:a.wav" has a root name without being absolute, so both tests are
  // needed. The extension must be lower-case.
  if (clip.empty() || path.is_absolute() || path.has_root_name() || path.extension() != ".wav") {
    return false;
  }
  // Whole path components are compared, so "a..b.wav" passes while "sounds/../b.wav" is refused
  // even though it would stay inside.
  return std::none_of(path.begin(), path.end(), [](const fs::path& part) { return part == ".."; });
}

// One pass over an audio list: checks entries as they come, remembers the ids and clips seen for
// the checks that need the whole list, and collects every problem instead of stopping at one.
class ListChecker {
 public:
  ListChecker(const fs::path& config, const fs::path& assets)
      : _configName(config.filename().string()), _assets(assets) {}

  void CheckEntry(const json& entry, std::size_t index) {
    const std::string where = _configName + ": audioInfos[" + std::to_string(index) + "]";
    // The order of the tests matters: a key has to be known to exist before it is indexed in a
    // const json, and get<std::string> throws on a value of another type.
    if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_string() ||
        entry["id"].get<std::string>().empty()) {
      Problem(where + ": needs a non-empty string \"id\"");
      return;
    }
    const std::string id = entry["id"].get<std::string>();
    const std::string named = where + " \"" + id + "\"";
    // A repeated id is reported but its entry is still examined, so its clips count as named.
    if (!_ids.insert(id).second) {
      Problem(named + ": the id is listed twice; only the first entry would ever play");
    }
    // A missing or non-string type becomes an empty string and fails the same test as an unknown
    // word.
    const std::string type = entry.contains("audioType") && entry["audioType"].is_string()
                                 ? entry["audioType"].get<std::string>()
                                 : "";
    if (type != "Single" && type != "Random") {
      Problem(named + ": audioType must be \"Single\" or \"Random\"");
    }
    if (!entry.contains("clips") || !entry["clips"].is_array() || entry["clips"].empty()) {
      Problem(named + ": needs a non-empty \"clips\" list");
      return;
    }
    if (type == "Single" && entry["clips"].size() > 1) {
      Problem(named + ": a Single entry plays only its first clip, but lists " +
              std::to_string(entry["clips"].size()));
    }
    // The prefix decides the kind: "music_bg" is checked as music and "rocket" as an effect.
    const ClipKind kind = id.rfind("music", 0) == 0 ? ClipKind::Music : ClipKind::Effect;
    for (const json& clip : entry["clips"]) {
      if (!clip.is_string() || !SafeClipPath(clip.get<std::string>())) {
        // dump prints any JSON value, so a clip that is a number or null can be shown in the
        // message.
        Problem(named + ": clip " + clip.dump() +
                " is not a relative .wav path inside the assets folder");
        continue;
      }
      CheckClipFile(clip.get<std::string>(), kind);
    }
  }

  // This must run after the last CheckEntry call; before that, ids still to come would be reported
  // as missing.
  void CheckPlayedNames() {
    for (const std::string& name : PlayedSoundNames()) {
      if (_ids.count(name) == 0) {
        Problem(_configName + ": the game plays \"" + name + "\" but no entry has that id");
      }
    }
  }

  // A written sound that no entry names is dead weight, or an entry someone forgot.
  void CheckUnlisted() {
    std::error_code error;
    const fs::path folder = _assets / "sounds";
    // An assets folder without a "sounds" folder has nothing unlisted, so this is no problem in
    // itself.
    if (!fs::is_directory(folder, error)) {
      return;
    }
    for (const fs::directory_entry& file : fs::directory_iterator(folder, error)) {
      if (file.path().extension() != ".wav") {
        continue;
      }
      // The path has to take the form CheckClipFile stores, relative to the assets folder with
      // forward slashes, such as "sounds/bomb.wav", or the lookup would miss it.
      const std::string relative = fs::relative(file.path(), _assets, error).generic_string();
      if (_clips.count(relative) == 0) {
        Problem(relative + ": written but not named in " + _configName);
      }
    }
  }

  void Problem(std::string text) { _report.problems.push_back(std::move(text)); }
  // The report is moved out, so this can be called only on an expiring checker, which is not to be
  // used afterwards.
  AudioListReport Report() && { return std::move(_report); }

 private:
  void CheckClipFile(const std::string& clip, ClipKind kind) {
    // Normalising makes "sounds/./bomb.wav" and "sounds/bomb.wav" one clip, so a file shared by
    // several entries is read and reported once. The name is recorded before reading, so a broken
    // file still counts as listed.
    const std::string relative = fs::path(clip).lexically_normal().generic_string();
    if (!_clips.insert(relative).second) {
      return;  // checked already
    }
    WavAudio audio;
    std::string error;
    if (!ReadWav(_assets / relative, audio, error)) {
      Problem(relative + ": " + (fs::exists(_assets / relative) ? error : "is missing"));
      return;
    }
    // Only files that could be read are counted, whether or not CheckClip finds faults in them.
    ++_report.clipsChecked;
    for (const std::string& fault : CheckClip(audio, kind)) {
      Problem(relative + ": " + fault);
    }
  }

  std::string _configName;
  fs::path _assets;
  std::set<std::string> _ids;
  std::set<std::string> _clips;
  AudioListReport _report;
};

}  // namespace

const std::vector<std::string>& PlayedSoundNames() {
  // Each name here must be the id of an entry in the audio list. The list is built once and lives
  // until the program ends, so the returned reference stays valid.
  static const std::vector<std::string> kNames{
      "button_press", "stage_clear", "game_over", "destroy_tile", "change_color", "shuffle",
      "rocket",       "bomb",        "tile_fall", "select_tile",  "combo",        "unlock_item",
      "spin",         "gift_fall",   "gift_open", "chest_open",   "music_bg"};
  return kNames;
}

AudioListReport CheckAudioList(const fs::path& config, const fs::path& assetsFolder) {
  ListChecker checker(config, assetsFolder);
  std::ifstream file(config);
  if (!file) {
    checker.Problem(config.string() + ": cannot be opened");
    return std::move(checker).Report();
  }
  // The last argument turns parse exceptions off, so malformed text comes back as a discarded
  // value that is tested next.
  const json list = json::parse(file, nullptr, false);
  if (list.is_discarded()) {
    checker.Problem(config.filename().string() + ": is not valid JSON");
    return std::move(checker).Report();
  }
  if (!list.is_object() || !list.contains("audioInfos") || !list["audioInfos"].is_array()) {
    checker.Problem(config.filename().string() + ": needs an \"audioInfos\" list at the top");
    // Without a list the later checks would report every played name and every sound file, so the
    // check ends with the one real cause.
    return std::move(checker).Report();
  }
  const json& entries = list["audioInfos"];
  for (std::size_t i = 0; i < entries.size(); ++i) {
    checker.CheckEntry(entries[i], i);
  }
  checker.CheckPlayedNames();
  checker.CheckUnlisted();
  return std::move(checker).Report();
}

}  // namespace Tundrel::Synth
