/*
 * Carries a window's rectangle between runs through four integer settings and brings it back onto
 * a display present now. LoadWindowPlacement only reads and checks the numbers; fitting them is a
 * separate step, where FitToDisplays takes a list such as UsableDisplayAreas returns.
 * RememberWindowPlacement goes the other way, from the live window into the settings. The fitting
 * itself makes no SDL calls.
 */
#include "engine/render/window_placement.h"

#include <algorithm>
#include <cstdint>

#include <SDL.h>

#include "engine/base/settings.h"

namespace Engine {

namespace {

constexpr const char* kX = "WindowX";
constexpr const char* kY = "WindowY";
constexpr const char* kWidth = "WindowWidth";
constexpr const char* kHeight = "WindowHeight";

// Every sum in 64 bits: a stored place may hold any int, and INT_MAX plus a width overflows an int.
std::int64_t Overlap(const WindowPlacement& a, const WindowPlacement& b) {
  const std::int64_t w = std::min(std::int64_t{a.x} + a.width, std::int64_t{b.x} + b.width) - std::max(a.x, b.x);
  const std::int64_t h = std::min(std::int64_t{a.y} + a.height, std::int64_t{b.y} + b.height) - std::max(a.y, b.y);
  // Both sides must be positive: rectangles apart on both axes give two negatives, whose product
  // would pass for an area.
  return w > 0 && h > 0 ? w * h : 0;
}

// Where a side of `length` starts so that it lies inside [start, start + room), as near `at` as it can.
int PlaceInside(int at, int length, int start, int room) {
  // A side of 400 at 1800 in a room of 0 to 1920 has 1520 as its last start, so it moves there.
  const std::int64_t last = std::int64_t{start} + room - length;
  // When the side is longer than the room, last falls before start; the max keeps the clamp's
  // bounds in order and the side begins at start.
  return static_cast<int>(std::clamp<std::int64_t>(at, start, std::max<std::int64_t>(start, last)));
}

}  // namespace

std::optional<WindowPlacement> LoadWindowPlacement(const Settings& settings) {
  const auto x = settings.FindInt(kX);
  const auto y = settings.FindInt(kY);
  const auto width = settings.FindInt(kWidth);
  const auto height = settings.FindInt(kHeight);
  // Checked before the minimum is applied, so a width of 0 is rejected while 100 becomes 270.
  if (!x || !y || !width || !height || *width < 1 || *height < 1) return std::nullopt;
  return WindowPlacement{*x, *y, std::max(*width, kMinWindowWidth), std::max(*height, kMinWindowHeight)};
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
  std::int64_t bestOverlap = Overlap(placement, *best);
  for (const WindowPlacement& display : displays) {
    // Strictly greater, so the earlier display wins a tie, and the first one stays when nothing
    // overlaps.
    if (const std::int64_t overlap = Overlap(placement, display); overlap > bestOverlap) {
      best = &display;
      bestOverlap = overlap;
    }
  }
  WindowPlacement fitted = placement;
  // std::clamp needs its upper bound no lower than its lower one, which is 1 here.
  const int roomWidth = std::max(best->width, 1);
  const int roomHeight = std::max(best->height, 1);
  fitted.width = std::clamp(placement.width, 1, roomWidth);
  fitted.height = std::clamp(placement.height, 1, roomHeight);
  // Uses the width already shrunk; the original could be too long for the display.
  fitted.x = PlaceInside(placement.x, fitted.width, best->x, best->width);
  fitted.y = PlaceInside(placement.y, fitted.height, best->y, best->height);
  return fitted;
}

std::vector<WindowPlacement> UsableDisplayAreas() {
  std::vector<WindowPlacement> areas;
  const int count = SDL_GetNumVideoDisplays();
  for (int i = 0; i < count; ++i) {
    SDL_Rect area;
    // SDL returns 0 on success; a display that cannot be queried is left out.
    if (SDL_GetDisplayUsableBounds(i, &area) == 0 && area.w > 0 && area.h > 0) {
      areas.push_back({area.x, area.y, area.w, area.h});
    }
  }
  return areas;
}

void RememberWindowPlacement(SDL_Window* window, Settings& settings) {
  constexpr Uint32 kArranged = SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Returning here leaves the previously stored place untouched.
  if (window == nullptr || (SDL_GetWindowFlags(window) & kArranged) != 0) return;
  WindowPlacement placement;
  SDL_GetWindowPosition(window, &placement.x, &placement.y);
  SDL_GetWindowSize(window, &placement.width, &placement.height);
  if (placement.width < 1 || placement.height < 1) return;
  placement.width = std::max(placement.width, kMinWindowWidth);
  placement.height = std::max(placement.height, kMinWindowHeight);
  StoreWindowPlacement(settings, placement);
  settings.Save();
}

}  // namespace Engine
