#pragma once

namespace Engine {

// Stops libasound from printing its own "ALSA lib ..." lines on stderr (it prints a dozen when
// there is no sound card, before SDL gives up on it); the audio device's one warning says what
// matters. Loads the library only if it is installed and does nothing otherwise. Safe to call
// more than once, from any thread.
void SilenceAlsaMessages();

}  // namespace Engine
