// The yardstick of the start-up measurements: a bare SDL2 window that draws one frame of colour,
// as fast as SDL can, and reports when that frame is on screen in the game's own words.
//   bare_window [software|accelerated] [--hold SECONDS]
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  const auto start = std::chrono::steady_clock::now();
  bool accelerated = false;
  double hold = 0.0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "accelerated") == 0) accelerated = true;
    if (std::strcmp(argv[i], "--hold") == 0 && i + 1 < argc) hold = std::atof(argv[++i]);
  }
  if (!accelerated) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                        accelerated ? SDL_WINDOW_OPENGL : 0);
  SDL_Renderer* renderer =
      window != nullptr ? SDL_CreateRenderer(window, -1, accelerated ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE) : nullptr;
  if (renderer == nullptr) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetRenderDrawColor(renderer, 40, 90, 160, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  const auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
  const auto wall = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch());
  std::fprintf(stderr, "[info] First frame drawn %d ms after start (at Unix time %.6f)\n", static_cast<int>(elapsed.count()),
               wall.count());
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(hold);
  while (std::chrono::steady_clock::now() < until) {
    SDL_Event event;
    SDL_WaitEventTimeout(&event, 50);
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
