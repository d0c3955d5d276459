#pragma once

#include <string>

namespace Engine {
class Scene;
}

namespace Tundrel {

class UiKit;

// A short notice near the bottom of the screen ("Message copied ..."): it fades in, stays two
// seconds, fades out and removes itself. A newer notice replaces one still showing. It lives in
// the scene it was shown in and goes with it.
void ShowToast(Engine::Scene& scene, const UiKit& kit, const std::string& text);

}  // namespace Tundrel
