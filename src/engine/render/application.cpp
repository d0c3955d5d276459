#include "engine/render/application.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <string>

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/anim/frame_clock.h"
#include "engine/anim/frame_loop.h"
#include "engine/base/log.h"
#include "engine/base/settings.h"
#include "engine/input/key_codes.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/window_placement.h"

namespace Engine {

namespace {

constexpr float kFixedStep = 1.0f / 60.0f;
// Longest step after a stall; and how long a timed sleep may last before the game clock catches up.
constexpr float kMaxStep = 0.1f;
// Frames come at most this often, whether or not presenting waits for the display.
constexpr double kFramePeriod = 1.0 / 60.0;
constexpr int kMaxTimedSleepMs = 100;
// After moves of the resting mouse the loop reads the next events a frame period later, so a mouse
// that reports hundreds of moves a second wakes the game at most once a frame: each wake-up costs
// more in the window system's reading than the moves do. A press that comes right after a move
// waits at most that frame, as it would behind a drawn one; once the mouse holds still the loop
// waits for events again.
constexpr double kRestingMouseNap = kFramePeriod;
// Sleeping at least this long with the screen unchanged lets the renderer free what only speeds
// up drawing.
constexpr double kRestSeconds = 0.5;
// Work made ahead of the frames that need it: a frame that drew nothing may spend this long on it,
// reading files; one that drew, what is left of this much, on what needs no file (the frame
// budget: a drawn frame's work, what it makes ahead included, stays within 2 ms).
constexpr double kIdleWarmSeconds = 0.008;
constexpr double kDrawnFrameSeconds = 0.002;
// Input and drawing run before other callbacks of their phase.
constexpr int kInputOrder = -1000;
constexpr int kDrawOrder = 0;

// Starts the SDL parts the application needs; each Application holds one reference.
bool InitSdl(bool video, std::string& error) {
#ifndef __EMSCRIPTEN__
  // The game reads no typed text, so the window's input method needs no compose table: parsing the
  // locale's (thousands of lines) was a sixth of the time to the first frame. A player's own choice
  // of table is left alone.
  if (video) setenv("XCOMPOSEFILE", "/dev/null", 0);
#endif
  const Uint32 systems = video ? SDL_INIT_VIDEO | SDL_INIT_EVENTS : 0;
  if (SDL_Init(systems) != 0) {
    error = SDL_GetError();
    return false;
  }
  // The picture decoder and the font rasteriser load when first needed (media_libraries.h).
  return true;
}

void QuitSdl() {
  SDL_Quit();
}

}  // namespace

std::unique_ptr<Application> Application::Create(const ApplicationOptions& options, FrameLoop& loop, std::string& error) {
  const std::filesystem::path fonts = options.assetsDir / "fonts";
  if (options.headless) {
    if (!InitSdl(false, error)) {
      error = "Headless drawing is not available: " + error;
      return nullptr;
    }
    std::string reason;
    auto renderer = SdlRenderer::ForSurface(options.width, options.height, fonts, reason);
    if (!renderer) {
      QuitSdl();
      error = "Headless drawing is not available: " + reason;
      return nullptr;
    }
    if (!options.cacheDir.empty()) renderer->SetRasterCache(RasterCache(options.cacheDir / "pictures"));
    return std::unique_ptr<Application>(new Application(options, loop, nullptr, std::move(renderer)));
  }

  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  std::string reason;
  if (!InitSdl(true, reason)) {
    error = "No display available: " + reason;
    return nullptr;
  }
  // With no window system SDL falls back to drivers that draw nowhere; a window nobody can see is
  // no display, unless someone asked for that driver by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string chosen = driver != nullptr ? driver : "";
  if ((chosen == "offscreen" || chosen == "dummy") && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
    QuitSdl();
    error = "No display available: no window system is running (SDL found only its \"" + chosen + "\" driver)";
    return nullptr;
  }
  const RendererDecision decision = ChooseRenderer(options.renderer, options.cacheDir);
  const Uint32 glFlag = decision.kind == RendererKind::Accelerated ? SDL_WINDOW_OPENGL : 0;
  WindowPlacement place{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED), options.width,
                        options.height};
  if (const auto stored = options.rememberPlacement ? LoadWindowPlacement(Settings::Stored()) : std::nullopt) {
    place = *stored;
    if (options.sizeFromOptions) {
      place.width = options.width;
      place.height = options.height;
    }
    place = FitToDisplays(place, UsableDisplayAreas());
  }
  SDL_Window* window = SDL_CreateWindow(options.title.c_str(), place.x, place.y, place.width, place.height,
                                        SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN | glFlag);
  if (window == nullptr) {
    error = std::string("No display available: ") + SDL_GetError();
    QuitSdl();
    return nullptr;
  }
  // Not shrunk by hand below what shows the game; a smaller size asked for on the command line stays.
  SDL_SetWindowMinimumSize(window, std::min(kMinWindowWidth, place.width), std::min(kMinWindowHeight, place.height));
  auto renderer = SdlRenderer::ForWindow(window, decision.kind, options.vsync, fonts, reason);
  if (!renderer) {
    SDL_DestroyWindow(window);
    QuitSdl();
    error = "No display available: " + reason;
    return nullptr;
  }
  Log::Line(std::string(renderer->IsSoftware() ? "Software" : "Accelerated") + " renderer: " + decision.reason);
  if (!options.cacheDir.empty()) renderer->SetRasterCache(RasterCache(options.cacheDir / "pictures"));
  return std::unique_ptr<Application>(new Application(options, loop, window, std::move(renderer)));
}

Application::Application(const ApplicationOptions& options, FrameLoop& loop, SDL_Window* window,
                         std::unique_ptr<Renderer> renderer)
    : _options(options),
      _loop(loop),
      _window(window),
      _renderer(std::move(renderer)),
      _sprites(options.assetsDir / "sprites"),
      _scenes(loop),
      _ui(_scenes, _input),
      _updater(*_renderer) {
  UpdateScreenSize();
  _inputCallback = _loop.Add(FramePhase::Input, [this] {
    _input.NewFrame();
    for (const KeyPress& press : _input.Keys()) {
      if (press.key == Key::F11) ToggleFullScreen();
    }
    _ui.Step();
  }, kInputOrder);
  _drawCallback = _loop.Add(FramePhase::Draw, [this] { Draw(); }, kDrawOrder);
  if (_window != nullptr) {
    // Routines finishing on other threads wake a sleeping window loop with an empty event.
    _loop.SetWakeHandler([] {
      SDL_Event wake{};
      wake.type = SDL_USEREVENT;
      SDL_PushEvent(&wake);
    });
  }
}

Application::~Application() {
  _loop.Remove(_inputCallback);
  _loop.Remove(_drawCallback);
  if (_window != nullptr) _loop.SetWakeHandler(nullptr);
  _renderer.reset();
  if (_window != nullptr && _options.rememberPlacement) RememberWindowPlacement(_window, Settings::Stored());
  if (_window != nullptr) SDL_DestroyWindow(_window);
  QuitSdl();
}

void Application::UpdateScreenSize() {
  const int width = _renderer->OutputWidth();
  const int height = _renderer->OutputHeight();
  _scenes.SetScreenSize(width, height);
  _input.SetScreenSize(width, height);
  if (_window != nullptr) {
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(_window, &windowWidth, &windowHeight);
    if (windowWidth > 0 && windowHeight > 0) {
      _input.SetPixelScale(static_cast<float>(width) / static_cast<float>(windowWidth),
                           static_cast<float>(height) / static_cast<float>(windowHeight));
    }
  }
}

void Application::ToggleFullScreen() {
  if (_window == nullptr) return;
  const bool full = (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (!full) SDL_GetWindowSize(_window, &_windowedWidth, &_windowedHeight);
  if (SDL_SetWindowFullscreen(_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    Log::Warning(std::string("Full screen could not be switched: ") + SDL_GetError());
  }
  // Back in a window, it gets its size from before: without a window manager nobody else gives it
  // back, and the game would go on drawing for the size of the screen.
  if (full && _windowedWidth > 0 && _windowedHeight > 0) SDL_SetWindowSize(_window, _windowedWidth, _windowedHeight);
  UpdateScreenSize();
  _updater.Invalidate();
}

void Application::Draw() {
  if (&_scenes.Current() != _sceneShown || _scenes.CurrentName() != _sceneNameShown) {
    _sceneShown = &_scenes.Current();
    _sceneNameShown = _scenes.CurrentName();
    _renderer->ScreenReplaced();
  }
  if (_window == nullptr && _shown && !_options.drawEveryFrame && !_measureFrames) {
    _updater.Invalidate();  // the surface no longer shows the scenes, should drawing resume
    RestScreen();
    return;
  }
  _updater.Update(_scenes, _drawList);
  if (_shown) return;
  if (_window != nullptr) {
    // Shown only now that a whole frame is ready, and drawn again at once: pixels drawn before
    // the window was mapped may not have reached it.
    SDL_ShowWindow(_window);
    _updater.Invalidate();
    _updater.Update(_scenes, _drawList);
  }
  _shown = true;
  if (auto* sdl = dynamic_cast<SdlRenderer*>(_renderer.get())) sdl->SetKeepTexts(false);
  if (!_options.cacheDir.empty()) _cachePruner.Start(_options.cacheDir / "pictures");
  if (_onFirstFrame) _onFirstFrame();
}

bool Application::HandleEvent(const SDL_Event& event) {
  if (const auto change = _background.Handle(event); change != BackgroundState::Change::None) {
    // A phone may drop what was on screen while the app was away.
    if (change == BackgroundState::Change::Resumed) {
      _updater.Invalidate();
      _screenLost = true;
    }
    Log::Line(change == BackgroundState::Change::Paused ? "In the background: the game holds"
                                                        : "Back from the background: the game goes on");
    if (_onBackground) _onBackground(change == BackgroundState::Change::Paused);
    return true;
  }
  switch (event.type) {
    case SDL_QUIT:
      _quit = true;
      return true;
    case SDL_USEREVENT:
      return true;  // a routine finished on another thread
    case SDL_WINDOWEVENT:
      // The window system may have lost what was on screen, or given the window another size
      // without saying so in a size event of its own (no window manager): the size is read again
      // and the next frame is drawn whole, even while the game holds.
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED ||
          event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_RESTORED ||
          event.window.event == SDL_WINDOWEVENT_MAXIMIZED || event.window.event == SDL_WINDOWEVENT_SHOWN) {
        UpdateScreenSize();
        _updater.Invalidate();
        _screenLost = true;
      }
      return true;
    case SDL_MOUSEMOTION:
    case SDL_FINGERMOTION:
      ++_motionEvents;
      break;
    default:
      break;
  }
  if (_input.Queue(event)) return true;
  _restingMouseMoved = _restingMouseMoved || event.type == SDL_MOUSEMOTION;
  return false;
}

void Application::NoteRestingMouse() {
  if (!_restingMouseMoved) return;
  _restingMouseMoved = false;
  _restingMouseNap = true;
}

bool Application::PollEvents(bool wait, int timeoutMs) {
  bool needed = false;
  if (wait) {
    SDL_Event event;
    // The wait reads everything the window system has sent so far into SDL's queue.
    const int got = timeoutMs < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeoutMs);
    if (got != 0) needed = HandleEvent(event);
  } else {
    SDL_PumpEvents();
  }
  // Taken from the queue without reading the window system again for each one, as SDL_PollEvent
  // would: a burst of mouse moves costs one read.
  constexpr int kBatch = 16;
  SDL_Event events[kBatch];
  for (int got; (got = SDL_PeepEvents(events, kBatch, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0;) {
    for (int i = 0; i < got; ++i) needed = HandleEvent(events[i]) || needed;
  }
  NoteRestingMouse();
  return needed;
}

void Application::WaitWhileIdle(std::chrono::steady_clock::time_point lastStep) {
  using Steady = std::chrono::steady_clock;
  // Nothing moves: sleep until an event, or until the next timed routine (in short naps so the
  // game clock, which advances by capped steps, keeps up with real time). The nap counts from the
  // last step, so events that need no frame do not put the routine off.
  const std::optional<double> wake = _loop.NextWakeTime();
  std::optional<Steady::time_point> until;
  if (wake) {
    const double seconds = std::min(static_cast<double>(kMaxTimedSleepMs) / 1000.0, std::max(0.0, *wake - _loop.Time()));
    until = lastStep + std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(seconds));
  }
  if (!wake || *wake - _loop.Time() >= kRestSeconds) RestScreen();
  while (!_quit) {
    int timeout = -1;
    if (until) {
      const double left = std::chrono::duration<double>(*until - Steady::now()).count();
      if (left <= 0.0) return;
      timeout = static_cast<int>(std::ceil(left * 1000.0));
    }
    _restingMouseNap = false;
    if (PollEvents(true, timeout)) return;
    if (!_restingMouseNap) continue;
    // Only moves of the resting mouse came: the next ones are read together a nap later.
    const auto next = Steady::now() + std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(kRestingMouseNap));
    const double nap = std::chrono::duration<double>((until ? std::min(next, *until) : next) - Steady::now()).count();
    if (nap > 0.001) SDL_Delay(static_cast<Uint32>(nap * 1000.0));
  }
}

void Application::StepAndWarm(float dt) {
  const auto start = std::chrono::steady_clock::now();
  const std::uint64_t drawn = _updater.FramesDrawn();
  _loop.Step(dt);
  // Headless runs that draw no frames have nothing to make ahead for.
  if (_window == nullptr && !_options.drawEveryFrame && !_measureFrames) return;
  if (_updater.FramesDrawn() == drawn) {
    _warming = _renderer->MakeWarmUps(kIdleWarmSeconds, true);
    return;
  }
  const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (spent < kDrawnFrameSeconds) _warming = _renderer->MakeWarmUps(kDrawnFrameSeconds - spent, false);
}

void Application::Step(float dt) {
  if (!_measureFrames) {
    StepAndWarm(dt);
    return;
  }
  const auto cpuNow = [] {
    timespec now{};
#ifdef __EMSCRIPTEN__
    // The browser gives no per-thread CPU clock; its one thread's frame is timed by the wall clock.
    clock_gettime(CLOCK_MONOTONIC, &now);
#else
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
#endif
    return 1000.0 * static_cast<double>(now.tv_sec) + 1e-6 * static_cast<double>(now.tv_nsec);
  };
  const std::uint64_t drawn = _updater.FramesDrawn();
  const double before = cpuNow();
  StepAndWarm(dt);
  if (_updater.FramesDrawn() != drawn) _frameCpuMs.push_back(cpuNow() - before);
}

void Application::RunFrame(float dt) {
  if (_window != nullptr) PollEvents(false, 0);
  if (!_background.Paused()) Step(dt);
}

bool Application::PaceFrame(std::chrono::steady_clock::time_point lastStep) {
  const double early = kFramePeriod - std::chrono::duration<double>(std::chrono::steady_clock::now() - lastStep).count();
  if (early <= 0.001) return false;
  SDL_Delay(static_cast<Uint32>(early * 1000.0));
  return true;
}

int Application::Run() {
  if (_options.headless) {
    const FixedStepClock clock(kFixedStep);
    while (!_quit) Step(clock.NextDelta());
    return 0;
  }
  using Steady = std::chrono::steady_clock;
  // As if a frame had just ended a period ago, so the first frame is not held back by the pacing.
  auto last = Steady::now() - std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(kFramePeriod));
  std::uint64_t structure = _scenes.StructureVersion();
  bool stepAgain = true;  // the first frame, and one after a scene load or destroys at a frame's end
  while (!_quit) {
    if (_background.Paused()) {
      // Nothing runs until the game is back; the time away does not count as game time. A window
      // that is exposed or resized meanwhile (it may be in view without the focus) is laid out
      // and drawn again by a frame that takes no time, so it never stays black or cropped.
      RestScreen();
      PollEvents(true, -1);
      if (_screenLost && _background.Paused() && !_quit) {
        _screenLost = false;
        Step(0.0f);
      }
      last = Steady::now();
      continue;
    }
    bool sleptForEvent = false;
    // A picture lost while the game held (or just now) is drawn before the loop sleeps again.
    if (!stepAgain && !_screenLost && !_warming && _loop.Idle() && !_input.HasPending()) {
      sleptForEvent = !_loop.NextWakeTime().has_value();
      WaitWhileIdle(last);
      // Input that comes faster than frames (a moving pointer) is taken a frame's worth at a time.
      if (PaceFrame(last)) PollEvents(false, 0);
    } else {
      // Keeps a moving screen to the frame rate when presenting does not wait for the display.
      PaceFrame(last);
      PollEvents(false, 0);
    }
    const auto now = Steady::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    // After sleeping with nothing scheduled the game clock need not catch up: a tween started by
    // the waking input begins with an ordinary step instead of leaping ahead.
    dt = sleptForEvent ? kFixedStep : std::clamp(dt, 0.0f, kMaxStep);
    _screenLost = false;
    Step(dt);
    // Input changes the screen, if at all, within its own frame; a structure change at the end of
    // a frame is drawn by the next one.
    const std::uint64_t nowStructure = _scenes.StructureVersion();
    stepAgain = nowStructure != structure;
    structure = nowStructure;
  }
  return 0;
}

#ifdef __EMSCRIPTEN__
namespace {

// What the browser's frames carry from one to the next (one application per page).
struct BrowserRun {
  Application* app = nullptr;  // while the page's frames run it
  std::function<void(int)> onQuit;
  std::chrono::steady_clock::time_point last;
  std::uint64_t structure = 0;
  bool stepAgain = true;
  bool rested = false;  // frames were skipped with nothing scheduled
  bool announced = false;  // the page was told of the first frame
  std::string failure;  // what a step outside the frames threw; the next frame stops the game
};

BrowserRun& Browser() {
  static BrowserRun run;
  return run;
}

}  // namespace

void Application::RunInBrowser(std::function<void(int)> onQuit) {
  BrowserRun& run = Browser();
  run.app = this;
  run.onQuit = std::move(onQuit);
  run.last = std::chrono::steady_clock::now();
  run.structure = _scenes.StructureVersion();
  // 0 frames per second: one step per animation frame of the page.
  emscripten_set_main_loop_arg(&Application::BrowserFrame, this, 0, 0);
}

// One turn of Run's window loop, where the page's frame stands in for the wait: with nothing
// moving, the frame is skipped until an event comes or the next timed routine is due.
void Application::BrowserFrame(void* instance) {
  auto& app = *static_cast<Application*>(instance);
  BrowserRun& run = Browser();
  int exitCode = 0;
  try {
    if (!run.failure.empty()) throw std::runtime_error(run.failure);
    bool events = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) events = app.HandleEvent(event) || events;
    if (app._background.Paused() && !app._quit) {
      run.last = std::chrono::steady_clock::now();  // the time away is no game time
      return;
    }
    const auto now = std::chrono::steady_clock::now();
    const float elapsed = std::chrono::duration<float>(now - run.last).count();
    if (!run.stepAgain && !events && app._loop.Idle() && !app._input.HasPending()) {
      const std::optional<double> wake = app._loop.NextWakeTime();
      if (!wake) {
        run.rested = true;
        return;
      }
      if (app._loop.Time() + elapsed < *wake && elapsed < kMaxStep) return;
    }
    run.last = now;
    app.Step(run.rested ? kFixedStep : std::clamp(elapsed, 0.0f, kMaxStep));
    run.rested = false;
    const std::uint64_t structure = app._scenes.StructureVersion();
    run.stepAgain = structure != run.structure;
    run.structure = structure;
    if (app._shown && !run.announced) {
      run.announced = true;
      EM_ASM(if (Module.onFirstFrame) Module.onFirstFrame(););
    }
    if (!app._quit) return;
  } catch (const std::exception& failure) {
    Log::Error(std::string("The game stopped: ") + failure.what());
    exitCode = 1;
  }
  emscripten_cancel_main_loop();
  run.app = nullptr;
  // The call may destroy the application: nothing of it is touched afterwards.
  const std::function<void(int)> onQuit = std::move(run.onQuit);
  run.onQuit = nullptr;
  if (onQuit) onQuit(exitCode);
}

void Application::LeavePage() {
  BrowserRun& run = Browser();
  if (_quit || !run.failure.empty()) return;
  try {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) HandleEvent(event);
    if (_input.HasPending()) Step(0.0f);
  } catch (const std::exception& failure) {
    run.failure = failure.what();
    return;
  }
  SDL_Event hidden{};
  hidden.type = SDL_WINDOWEVENT;
  hidden.window.event = SDL_WINDOWEVENT_HIDDEN;
  HandleEvent(hidden);
}

}  // namespace Engine

// Called by the page on pagehide and when it is hidden.
extern "C" EMSCRIPTEN_KEEPALIVE void tundrel_page_hidden() {
  if (Engine::Application* app = Engine::Browser().app) app->LeavePage();
}

namespace Engine {
#endif

void Application::RestScreen() {
  if (_updater.FramesDrawn() == _framesAtRest) return;
  _updater.Rest();
  _framesAtRest = _updater.FramesDrawn();
}

bool Application::SaveScreenshot(const std::filesystem::path& file) {
  DrawFrame(_scenes, *_renderer, _drawList, false);
  _updater.Invalidate();  // the fresh frame was drawn over what the updater knows is on screen
  return _renderer->SaveScreenshot(file);
}

}  // namespace Engine
