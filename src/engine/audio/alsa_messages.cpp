#include "engine/audio/alsa_messages.h"

#include <dlfcn.h>

#include <mutex>

namespace Engine {

namespace {

// libasound's error handler: printf-like, called for each of its messages.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);

void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void SilenceAlsaMessages() {
  static std::once_flag once;
  std::call_once(once, [] {
    // The same library SDL loads for its ALSA driver; kept loaded so the handler stays valid.
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return;
    if (auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(library, "snd_lib_error_set_handler"))) {
      set(&IgnoreAlsaMessage);
    }
  });
}

}  // namespace Engine
