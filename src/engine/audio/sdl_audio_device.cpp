#include "engine/audio/sdl_audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "engine/audio/alsa_messages.h"
#include "engine/base/log.h"

namespace Engine {

namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
// About 23 ms at 44.1 kHz: short enough that a pop sounds with the tap.
constexpr int kBufferFrames = 1024;

}  // namespace

void SdlAudioDevice::ChunkDeleter::operator()(Mix_Chunk* chunk) const { free(chunk); }

class SdlAudioDevice::EffectVoice final : public EffectSource {
 public:
  explicit EffectVoice(SdlAudioDevice& device) : _device(device) {}

  void PlayOneShot(const AudioClip& clip) override {
    Mix_Chunk* chunk = _device.ChunkOf(clip);
    if (chunk == nullptr) return;
    const MixerLibrary& mix = _device._mix;
    if (mix.playChannelTimed(-1, chunk, 0, -1) != -1) return;
    // Every channel is busy: the effect that started first gives way to the new one.
    const int oldest = mix.groupOldest(-1);
    if (oldest != -1) mix.playChannelTimed(oldest, chunk, 0, -1);
  }

 private:
  SdlAudioDevice& _device;
};

class SdlAudioDevice::MusicVoice final : public MusicSource {
 public:
  explicit MusicVoice(SdlAudioDevice& device) : _device(device) {}
  ~MusicVoice() override { Stop(); }
  MusicVoice(const MusicVoice&) = delete;
  MusicVoice& operator=(const MusicVoice&) = delete;

  void SetClip(const AudioClip& clip) override {
    Slot& slot = _device.SlotOf(clip);
    Stop();
    _clip = clip;
    if (slot.failed) return;
    _stream = Stream(_device._mix.loadMusic(slot.file.c_str()), MusicDeleter{_device._mix.freeMusic});
    if (!_stream) {
      slot.failed = true;
      Log::Warning("Sound file " + slot.file + " could not be played (" + SDL_GetError() +
                   "); it plays as silence");
    }
  }
  const AudioClip* Clip() const override { return _clip ? &*_clip : nullptr; }
  void SetLoop(bool loop) override { _loop = loop; }
  bool Loop() const override { return _loop; }

  void Play() override {
    if (!_stream) return;
    const MixerLibrary& mix = _device._mix;
    if (_paused && mix.playingMusic()) {
      mix.resumeMusic();
    } else if (mix.playMusic(_stream.get(), _loop ? -1 : 1) != 0) {
      Log::Warning("Music " + _clip->file + " could not start: " + SDL_GetError());
      return;
    }
    _paused = false;
  }
  void Pause() override {
    if (!IsPlaying()) return;
    _device._mix.pauseMusic();
    _paused = true;
  }
  bool IsPlaying() const override { return _stream && !_paused && _device._mix.playingMusic() != 0; }

  void SetVolume(float volume) override {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    _device._mix.volumeMusic(static_cast<int>(std::lround(_volume * MIX_MAX_VOLUME)));
  }
  float Volume() const override { return _volume; }

 private:
  void Stop() {
    if (_stream) _device._mix.haltMusic();
    _stream.reset();
    _paused = false;
  }

  struct MusicDeleter {
    decltype(&Mix_FreeMusic) free;
    void operator()(Mix_Music* music) const { free(music); }
  };
  using Stream = std::unique_ptr<Mix_Music, MusicDeleter>;

  SdlAudioDevice& _device;
  std::optional<AudioClip> _clip;
  Stream _stream{nullptr, MusicDeleter{_device._mix.freeMusic}};
  bool _loop = false;
  bool _paused = false;
  float _volume = 1.0f;
};

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
#ifndef __EMSCRIPTEN__  // the browser's sound has no ALSA to quieten
  SilenceAlsaMessages();
#endif
  std::string missing;
  const MixerLibrary* mix = MixerLibrary::Open(missing);
  if (mix == nullptr) {
    Log::Warning("No sound: " + missing + "; the game goes on without sound");
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("No audio device (") + SDL_GetError() +
                 "); the game goes on without sound");
    return nullptr;
  }
  if (mix->openAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kBufferFrames) != 0) {
    Log::Warning(std::string("No audio device (") + SDL_GetError() +
                 "); the game goes on without sound");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  mix->allocateChannels(kEffectChannels);
  return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(*mix));
}

SdlAudioDevice::SdlAudioDevice(const MixerLibrary& mix)
    : _mix(mix),
      _effects(std::make_unique<EffectVoice>(*this)), _music(std::make_unique<MusicVoice>(*this)) {
  _music->SetVolume(1.0f);
}

SdlAudioDevice::~SdlAudioDevice() {
  _mix.haltChannel(-1);
  _music.reset();
  // Chunks may only be freed once no channel plays them.
  _slotList.clear();
  _mix.closeAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // When sound was all that SDL was started for, SDL is shut down as well, as it was found.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

AudioClip SdlAudioDevice::Load(const std::filesystem::path& file) {
  const std::string name = file.string();
  const auto found = _slotByFile.find(name);
  if (found != _slotByFile.end()) return AudioClip{found->second, name};

  Slot slot{name, Chunk(nullptr, ChunkDeleter{_mix.freeChunk}), false};
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    Log::Warning("Sound file " + name + " was not found; it plays as silence");
    slot.failed = true;
  }
  const int index = static_cast<int>(_slotList.size());
  _slotList.push_back(std::move(slot));
  _slotByFile.emplace(name, index);
  return AudioClip{index, name};
}

EffectSource& SdlAudioDevice::Effects() { return *_effects; }
MusicSource& SdlAudioDevice::Music() { return *_music; }

SdlAudioDevice::Slot& SdlAudioDevice::SlotOf(const AudioClip& clip) {
  if (clip.slot < 0 || clip.slot >= static_cast<int>(_slotList.size()) ||
      _slotList[static_cast<std::size_t>(clip.slot)].file != clip.file) {
    throw std::logic_error("The sound clip " + clip.file +
                           " was not loaded by this audio device; load it with its Load");
  }
  return _slotList[static_cast<std::size_t>(clip.slot)];
}

Mix_Chunk* SdlAudioDevice::ChunkOf(const AudioClip& clip) {
  Slot& slot = SlotOf(clip);
  if (slot.chunk || slot.failed) return slot.chunk.get();
  // The file is opened and closed here: the mixer does not free it when decoding fails.
  if (SDL_RWops* file = SDL_RWFromFile(slot.file.c_str(), "rb")) {
    slot.chunk.reset(_mix.loadWav(file, 0));
    SDL_RWclose(file);
  }
  // The mixer converts a sound in a buffer sized for the widest step of the conversion: a mono
  // file becomes stereo in a buffer twice the stereo sound. What the sound does not fill is given
  // back, as the mixer frees a buffer it allocated with SDL_free.
  if (slot.chunk && slot.chunk->allocated != 0 && slot.chunk->alen > 0) {
    if (void* tight = SDL_realloc(slot.chunk->abuf, slot.chunk->alen)) slot.chunk->abuf = static_cast<Uint8*>(tight);
  }
  if (!slot.chunk) {
    slot.failed = true;
    Log::Warning("Sound file " + slot.file + " could not be played (" + SDL_GetError() +
                 "); it plays as silence");
  }
  return slot.chunk.get();
}

}  // namespace Engine
