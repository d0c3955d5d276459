#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace Tundrel {

class ScreenProbe;

// The state of a run as one JSON object, for scripted checks: the scene's name, the match on
// screen in the match file's form (null without one), the highlighted group's cells, the profile in its stored form, lockTouch,
// whether a board animation is playing (animating), selectingPowerup (by name), the names of the popups shown and,
// under "elements", the interface elements on screen with their rectangles in pixels. `probe` may be null.
nlohmann::ordered_json DumpState(const std::string& sceneName, const ScreenProbe* probe,
                                 nlohmann::ordered_json elements);

}  // namespace Tundrel
