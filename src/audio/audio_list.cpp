/*
 * Builds the sound list from JSON and finds clips in it by id. Load walks the entries in file
 * order, checks the fields, loads the clips through the device and throws through Fail at the
 * first unusable entry. Duplicate ids are kept, and the front-to-back search in GetAudioClip
 * relies on that order to let the first entry win.
 */
#include "audio/audio_list.h"

#include <map>
#include <optional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/base/files.h"
#include "engine/base/log.h"

namespace Tundrel {

namespace {

using Json = nlohmann::json;

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& what) {
  throw std::runtime_error(file.string() + ": " + what);
}

std::string EntryName(std::size_t index) { return "audioInfos[" + std::to_string(index) + "]"; }

// A missing key and an unknown value both end in Fail; the message quotes the value only when
// there is one, so "Loop" adds: , not "Loop".
AudioType ReadType(const Json& entry, const std::filesystem::path& file, const std::string& name) {
  const auto found = entry.find("audioType");
  if (found != entry.end() && found->is_string()) {
    if (*found == "Single") return AudioType::Single;
    if (*found == "Random") return AudioType::Random;
  }
  Fail(file, name + " needs \"audioType\": \"Single\" or \"Random\"" +
                 (found == entry.end() ? std::string() : ", not " + found->dump()));
}

}  // namespace

AudioList AudioList::Load(const std::filesystem::path& file, const std::filesystem::path& assetsDir,
                          Engine::AudioDevice& device) {
  const std::optional<std::string> text = Engine::Files::ReadAll(file);
  if (!text) Fail(file, "the sound configuration cannot be read; check that the file exists");
  const Json json = Json::parse(*text, nullptr, false);
  if (json.is_discarded()) Fail(file, "the sound configuration is not valid JSON");
  const auto infos = json.is_object() ? json.find("audioInfos") : json.end();
  if (!json.is_object() || infos == json.end() || !infos->is_array()) {
    Fail(file, "the sound configuration needs an \"audioInfos\" array of sound entries");
  }

  AudioList list;
  std::map<std::string, std::size_t, std::less<>> firstIndex;
  for (std::size_t i = 0; i < infos->size(); ++i) {
    const Json& entry = (*infos)[i];
    std::string name = EntryName(i);
    if (!entry.is_object()) Fail(file, name + " must be an object with id, audioType and clips");
    const auto id = entry.find("id");
    if (id == entry.end() || !id->is_string() || id->get<std::string>().empty()) {
      Fail(file, name + " needs a non-empty string \"id\"");
    }
    AudioInfo info;
    info.id = id->get<std::string>();
    // From here on messages carry the id as well as the position, such as audioInfos[2] "bomb".
    name += " \"" + info.id + "\"";
    info.audioType = ReadType(entry, file, name);

    const auto clips = entry.find("clips");
    if (clips == entry.end() || !clips->is_array()) {
      Fail(file, name + " needs a \"clips\" array of sound files");
    }
    for (const Json& clip : *clips) {
      if (!clip.is_string() || clip.get<std::string>().empty()) {
        Fail(file, name + " lists a clip that is not a file name: " + clip.dump());
      }
      info.clips.push_back(device.Load(assetsDir / clip.get<std::string>()));
    }
    // A Single entry without clips passes and simply yields nullptr when asked for its clip.
    if (info.audioType == AudioType::Random && info.clips.empty()) {
      Fail(file, name + " is Random but has no clips; give it at least one clip");
    }

    // emplace leaves an existing key alone, so the map keeps the first position: with one id at 0,
    // 3 and 5, both later entries are reported as repeating audioInfos[0].
    const auto [earlier, added] = firstIndex.emplace(info.id, i);
    if (!added) {
      Engine::Log::Warning(file.string() + ": " + name + " repeats the id of " +
                           EntryName(earlier->second) + "; the first entry is the one played");
    }
    list.audioInfos.push_back(std::move(info));
  }
  return list;
}

const Engine::AudioClip* AudioList::GetAudioClip(std::string_view id) const {
  for (const AudioInfo& info : audioInfos) {
    // The search ends at the first matching id even if that entry has no clips; a later duplicate
    // is not tried. The pointer refers into this list and must not outlive it.
    if (info.id == id) return info.GetAudioClip();
  }
  return nullptr;
}

}  // namespace Tundrel
