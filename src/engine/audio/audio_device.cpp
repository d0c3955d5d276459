/*
 * Tries the SDL device when speakers are wanted, and gives the silent one if that open returns
 * null.
 */
#include "engine/audio/audio_device.h"

#include "engine/audio/null_audio_device.h"
#include "engine/audio/sdl_audio_device.h"

namespace Engine {

std::unique_ptr<AudioDevice> OpenAudioDevice(AudioOutput output) {
  if (output == AudioOutput::Speakers) {
    if (auto device = SdlAudioDevice::Open()) return device;
  }
  return std::make_unique<NullAudioDevice>();
}

}  // namespace Engine
