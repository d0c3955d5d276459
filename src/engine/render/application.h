#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/background_state.h"
#include "engine/input/input.h"
#include "engine/input/ui_events.h"
#include "engine/render/cache_pruner.h"
#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"
#include "engine/render/renderer_choice.h"
#include "engine/render/screen_updater.h"
#include "engine/render/sprite_library.h"
#include "engine/scene/scene_manager.h"

struct SDL_Window;

namespace Engine {

class FrameLoop;

struct ApplicationOptions {
  bool headless = false;      // no window: the software renderer into a surface, fixed 1/60 s steps
  int width = 540;            // window size (in window coordinates) or surface size (pixels)
  int height = 960;
  std::string title = "Tundrel";
  bool vsync = true;
  std::filesystem::path assetsDir;  // sprites/ and fonts/ are read from here
  // A window opens where the last run left it (kept in the stored settings, moved onto a display
  // that is there now) and its place is stored when it closes. With sizeFromOptions the size
  // above wins over the stored one and only the position is restored.
  bool rememberPlacement = false;
  bool sizeFromOptions = false;
  RendererKind renderer = RendererKind::Automatic;  // for a window; headless always draws in software
  std::filesystem::path cacheDir;   // per-user cache: pictures, the renderer choice; empty keeps nothing
  // Headless, nobody sees the frames: only the first one is drawn (and screenshots draw their own)
  // unless frames are measured or this asks for every frame, as tests of what frames draw do.
  bool drawEveryFrame = false;
};

// The application shell: SDL set-up, the window (or the off-screen surface), the renderer, the
// scenes, input and the interface's pointer routing, and running the frame loop. In a window it
// steps with the real clock, at most 60 frames a second, and, when nothing moves, sleeps in
// SDL_WaitEventTimeout until the next event or routine; headless it steps the fixed 1/60 s clock
// as fast as the machine allows. Frames are drawn only where the screen changes (ScreenUpdater).
// The window stays hidden until its first frame is drawn, so it never shows an empty one.
// Pictures and fonts asked for ahead (Renderer::Warm) are made in the time frames leave over,
// and before the window loop sleeps.
// In the background (minimised, hidden, unfocused, or the phone's app sent away) no frame runs,
// so the game clock, the tweens and the routines hold, and the window loop waits for events
// without using the processor; SetOnBackground hears the game leave and come back.
// Create fails cleanly (null, with `error` = "No display available: <reason>") when a window cannot
// be opened, so the caller prints one line and exits non-zero.
class Application {
 public:
  static std::unique_ptr<Application> Create(const ApplicationOptions& options, FrameLoop& loop, std::string& error);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  FrameLoop& Loop() { return _loop; }
  SceneManager& Scenes() { return _scenes; }
  Input& GetInput() { return _input; }
  UiEvents& Ui() { return _ui; }
  Renderer& GetRenderer() { return *_renderer; }
  SpriteLibrary& Sprites() { return _sprites; }
  bool Headless() const { return _options.headless; }

  // Runs one frame: polls events (window), steps the loop (input, update, tweens, late update,
  // draw, end of frame) with dt; in the background the loop does not step.
  void RunFrame(float dt);
  // Runs frames until Quit; returns the process exit code (0).
  int Run();
#ifdef __EMSCRIPTEN__
  // In the browser the page's animation frames run the game, one frame each, resting like the
  // desktop loop when nothing moves. RunInBrowser returns at once and the frames go on after it,
  // so the application and all its frames touch must outlive the call. When the game quits (0)
  // or a frame throws (1, logged), the frames stop and `onQuit` runs; it may destroy the
  // application.
  void RunInBrowser(std::function<void(int exitCode)> onQuit);
  // The page is being left or hidden, when it gets no more frames: the input it has delivered is
  // played out at once, with no game time passing (a tap right before a close still pops, and is
  // saved), then the game holds as in the background until the page is shown again.
  void LeavePage();
#endif
  void Quit() { _quit = true; }
  // Switches the window between full screen (on its display, at the display's size) and a window;
  // F11 does it. Headless there is no window and nothing happens.
  void ToggleFullScreen();
  bool QuitRequested() const { return _quit; }
  // Draws a fresh frame of the scenes (not shown) and writes it as a PNG.
  bool SaveScreenshot(const std::filesystem::path& file);
  // Called once, right after the first frame is on screen (headless: after it is drawn).
  void SetOnFirstFrame(std::function<void()> callback) { _onFirstFrame = std::move(callback); }
  const ScreenUpdater& Updater() const { return _updater; }
  // Called with true when the game goes to the background and with false when it is back.
  void SetOnBackground(std::function<void(bool inBackground)> callback) { _onBackground = std::move(callback); }
  bool InBackground() const { return _background.Paused(); }
  // The next frame is drawn whole, as after the window was exposed.
  void InvalidateScreen() { _updater.Invalidate(); }
  // Lets the renderer free what only speeds up drawing, once after each stretch of drawn frames;
  // the loop calls it before it sleeps for a while and once a headless run stops drawing.
  void RestScreen();

  // CPU time of each frame that drew something (milliseconds of this thread), once asked for.
  void MeasureFrames(bool on) { _measureFrames = on; }
  bool MeasuresFrames() const { return _measureFrames; }
  const std::vector<double>& DrawnFrameCpuMs() const { return _frameCpuMs; }
  // Mouse and finger motion events the window delivered so far, for measuring runs.
  std::uint64_t MotionEvents() const { return _motionEvents; }

 private:
  Application(const ApplicationOptions& options, FrameLoop& loop, SDL_Window* window, std::unique_ptr<Renderer> renderer);
  // Takes the waiting events, first waiting up to timeoutMs (-1: for ever) for one when asked to;
  // true when any of them needs a frame (see HandleEvent).
  bool PollEvents(bool wait, int timeoutMs);
  // True unless the event changes nothing a frame would show or play: the mouse moving with its
  // button up, or an event no part of the game reads.
  bool HandleEvent(const union SDL_Event& event);
  // After a batch of events in which the resting mouse moved, the idle wait naps before reading
  // the next ones.
  void NoteRestingMouse();
  // Waits for events while the loop is idle, until one needs a frame, the game quits or the next
  // timed routine is due.
  void WaitWhileIdle(std::chrono::steady_clock::time_point lastStep);
  void UpdateScreenSize();
  void Draw();
  // Sleeps out the rest of the frame period since lastStep; true when it slept.
  static bool PaceFrame(std::chrono::steady_clock::time_point lastStep);
#ifdef __EMSCRIPTEN__
  static void BrowserFrame(void* app);
#endif
  // Steps the loop once, timing it when frames are measured.
  void Step(float dt);
  // Steps the loop, then makes waiting warm-ups in what the frame left of its time (see
  // Renderer::MakeWarmUps): a frame that drew nothing may read files for them.
  void StepAndWarm(float dt);

  ApplicationOptions _options;
  FrameLoop& _loop;
  SDL_Window* _window;
  std::unique_ptr<Renderer> _renderer;
  SpriteLibrary _sprites;
  SceneManager _scenes;
  Input _input;
  UiEvents _ui;
  DrawList _drawList;
  ScreenUpdater _updater;
  std::function<void()> _onFirstFrame;
  // Keeps the picture cache within its cap, from the first frame on, off the frame's thread.
  CachePruner _cachePruner;
  BackgroundState _background;
  std::function<void(bool)> _onBackground;
  bool _shown = false;  // the window is mapped (headless: the first frame was drawn)
  bool _measureFrames = false;
  // The scene the last frame showed, to tell the renderer when another replaces it.
  const Scene* _sceneShown = nullptr;
  std::string _sceneNameShown;
  std::vector<double> _frameCpuMs;
  std::uint64_t _framesAtRest = ~std::uint64_t{0};
  std::uint64_t _motionEvents = 0;
  // The window system may have lost or resized the picture since the last frame.
  bool _screenLost = false;
  // The window's size before it went full screen, given back when it leaves.
  int _windowedWidth = 0;
  int _windowedHeight = 0;
  bool _restingMouseMoved = false;
  bool _restingMouseNap = false;  // the last poll took moves of the resting mouse
  std::uint64_t _inputCallback = 0;
  std::uint64_t _drawCallback = 0;
  bool _quit = false;
  bool _warming = false;  // warm-ups are waiting: the window loop steps on instead of sleeping
};

}  // namespace Engine
