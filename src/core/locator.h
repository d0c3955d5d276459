#pragma once

#include <memory>

namespace GameCore {

// One process-wide slot per service type (the player profile, the level configuration, the audio
// system, the camera fitter). Instance is nullptr until something is Set. Main thread only.
template <class T>
class Locator {
 public:
  static void Set(std::shared_ptr<T> instance) { _instance = std::move(instance); }
  static const std::shared_ptr<T>& Instance() { return _instance; }

 private:
  static inline std::shared_ptr<T> _instance;
};

}  // namespace GameCore
