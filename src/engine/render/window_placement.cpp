/*
 * Carries a window's place from one run to the next and makes it fit the displays present.
 * RememberWindowPlacement stores it; a later run can load it and pass it through FitToDisplays
 * with the areas from UsableDisplayAreas.
 */
#include "engine/render/window_placement.h"

#include <algorithm>

#include <SDL.h>

#include "engine/base/settings.h"

namespace Engine {

namespace {

constexpr const char* kX = "WindowX";
constexpr const char* kY = "WindowY";
constexpr const char* kWidth = "WindowWidth";
constexpr const char* kHeight = "WindowHeight";

// The shared area in square pixels. A window 800 wide at x 1800 on a display spanning 0 to 1920
// shares 120 columns. Both sides must be positive, or two negative gaps would multiply into a
// false overlap.
long long Overlap(const WindowPlacement& a, const WindowPlacement& b) {
  const long long w = std::min<long long>(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const long long h = std::min<long long>(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace

std::optional<WindowPlacement> LoadWindowPlacement(const Settings& settings) {
  const auto x = settings.FindInt(kX);
  const auto y = settings.FindInt(kY);
  const auto width = settings.FindInt(kWidth);
  const auto height = settings.FindInt(kHeight);
  if (!x || !y || !width || !height || *width < 1 || *height < 1) return std::nullopt;
  return WindowPlacement{*x, *y, *width, *height};
}

void StoreWindowPlacement(Settings& settings, const WindowPlacement& placement) {
  settings.SetInt(kX, placement.x);
  settings.SetInt(kY, placement.y);
  settings.SetInt(kWidth, placement.width);
  settings.SetInt(kHeight, placement.height);
}

WindowPlacement FitToDisplays(const WindowPlacement& placement, const std::vector<WindowPlacement>& displays) {
  if (displays.empty()) return placement;
  const WindowPlacement* best = &displays.front();
  long long bestOverlap = Overlap(placement, *best);
  for (const WindowPlacement& display : displays) {
    // Strictly greater, so the earlier display wins a tie and the first one stays chosen when
    // nothing overlaps.
    if (const long long overlap = Overlap(placement, display); overlap > bestOverlap) {
      best = &display;
      bestOverlap = overlap;
    }
  }
  WindowPlacement fitted = placement;
  // The size is cut before the position: the upper bounds below subtract it, and std::clamp needs
  // them not to fall under the lower ones. That holds for displays at least 1 pixel on each side.
  fitted.width = std::clamp(placement.width, 1, std::max(best->width, 1));
  fitted.height = std::clamp(placement.height, 1, std::max(best->height, 1));
  // An 800 wide window at x 1800 on a display from 0 to 1920 moves to 1120, its right edge on the
  // display's.
  fitted.x = std::clamp(placement.x, best->x, best->x + best->width - fitted.width);
  fitted.y = std::clamp(placement.y, best->y, best->y + best->height - fitted.height);
  return fitted;
}

std::vector<WindowPlacement> UsableDisplayAreas() {
  std::vector<WindowPlacement> areas;
  // Negative on an SDL error; the loop then does not run, and the empty list makes FitToDisplays
  // return the place unchanged.
  const int count = SDL_GetNumVideoDisplays();
  for (int i = 0; i < count; ++i) {
    SDL_Rect area;
    if (SDL_GetDisplayUsableBounds(i, &area) == 0 && area.w > 0 && area.h > 0) {
      areas.push_back({area.x, area.y, area.w, area.h});
    }
  }
  return areas;
}

void RememberWindowPlacement(SDL_Window* window, Settings& settings) {
  constexpr Uint32 kArranged = SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Returning early leaves the previously stored place as it was.
  if (window == nullptr || (SDL_GetWindowFlags(window) & kArranged) != 0) return;
  WindowPlacement placement;
  SDL_GetWindowPosition(window, &placement.x, &placement.y);
  SDL_GetWindowSize(window, &placement.width, &placement.height);
  if (placement.width < 1 || placement.height < 1) return;
  StoreWindowPlacement(settings, placement);
  settings.Save();
}

}  // namespace Engine
