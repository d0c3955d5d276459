/*
 * Calls JavaScript hooks on Module, testing that each exists first, so a page may leave them out.
 */
#include "engine/platform/vibration.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace Engine::Vibration {

bool Available() {
#ifdef __EMSCRIPTEN__
  // Without canVibrate this yields 0, hence false.
  return EM_ASM_INT({ return Module.canVibrate && Module.canVibrate() ? 1 : 0; }) != 0;
#else
  return false;
#endif
}

void Buzz([[maybe_unused]] int milliseconds) {
#ifdef __EMSCRIPTEN__
  EM_ASM({ if (Module.vibrate) Module.vibrate($0); }, milliseconds);
#endif
}

}  // namespace Engine::Vibration
