#pragma once

#include <optional>
#include <vector>

struct SDL_Window;

namespace Engine {

class Settings;

// A window's place on the desktop, in window coordinates, or a display's usable area.
struct WindowPlacement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

// The smallest window that still shows the game readably: a quarter of its 1080 × 1920 layout.
inline constexpr int kMinWindowWidth = 270;
inline constexpr int kMinWindowHeight = 480;

// The window's place as the last run left it, kept in the stored settings. A stored place with
// a key missing, of the wrong kind, or a size below 1 pixel is ignored (nullopt); a size below the
// minimum is raised to it. Any stored integers are safe: the arithmetic below is 64-bit.
std::optional<WindowPlacement> LoadWindowPlacement(const Settings& settings);
void StoreWindowPlacement(Settings& settings, const WindowPlacement& placement);

// The place moved, and shrunk if it must, to lie wholly inside one display's usable area: the
// display it overlaps most, or the first display when it overlaps none (a monitor unplugged
// since). With no display given the place comes back as it is.
WindowPlacement FitToDisplays(const WindowPlacement& placement, const std::vector<WindowPlacement>& displays);

// The usable area of every display SDL knows (the desktop minus panels and docks).
std::vector<WindowPlacement> UsableDisplayAreas();

// Stores where the window is now and writes the stored settings, unless it is minimised,
// maximised or full screen (the next run opens it as the player last arranged it by hand). A size
// below the minimum is stored as the minimum.
void RememberWindowPlacement(SDL_Window* window, Settings& settings);

}  // namespace Engine
