#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace Engine {

// A sound loaded by an audio device: the file it came from and its slot in that device. A clip
// whose file could not be read still exists (the device warned once, naming the file) and plays
// silence, so a missing sound never stops the game.
struct AudioClip {
  int slot = -1;
  std::string file;

  friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

// The voice for short effects: every one-shot sounds on a channel of its own, layered over the
// effects still sounding; when every channel is busy the oldest effect gives way.
class EffectSource {
 public:
  virtual ~EffectSource() = default;
  virtual void PlayOneShot(const AudioClip& clip) = 0;
};

// The voice for music: one clip, looping or not, at a volume from 0 to 1, that can be paused and
// resumed. There is one per device.
class MusicSource {
 public:
  virtual ~MusicSource() = default;

  // Stops what was playing and takes the new clip, which waits for Play.
  virtual void SetClip(const AudioClip& clip) = 0;
  // The clip set last, or nullptr before the first SetClip.
  virtual const AudioClip* Clip() const = 0;
  virtual void SetLoop(bool loop) = 0;
  virtual bool Loop() const = 0;
  // Resumes the clip where Pause left it, or starts it from the beginning. Nothing without a clip.
  virtual void Play() = 0;
  virtual void Pause() = 0;
  virtual bool IsPlaying() const = 0;
  // Clamped to 0..1.
  virtual void SetVolume(float volume) = 0;
  virtual float Volume() const = 0;
};

// The process's sound output: loads sound files and owns the effect voice and the music voice.
// Clips and voices belong to the device that made them and must not outlive it. Main thread only.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  // The clip of a sound file; loading the same file again gives the same clip. A file that
  // cannot be found logs a warning naming it and gives a clip that plays silence.
  virtual AudioClip Load(const std::filesystem::path& file) = 0;
  virtual EffectSource& Effects() = 0;
  virtual MusicSource& Music() = 0;
};

enum class AudioOutput {
  // The machine's default sound output; silence (after one warning) when it has none.
  Speakers,
  // No device at all, as in headless runs: nothing sounds, but what would have played is recorded.
  Silent,
};

// Opens the sound output. Never fails: without a usable device it gives the silent one.
std::unique_ptr<AudioDevice> OpenAudioDevice(AudioOutput output);

}  // namespace Engine
