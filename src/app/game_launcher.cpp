#include "app/game_launcher.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/background_pause.h"
#include "app/command_line.h"
#include "app/frame_times.h"
#include "app/game_scenes.h"
#include "app/language_choice.h"
#include "app/script.h"
#include "app/script_runner.h"
#include "audio/audio_setup.h"
#include "audio/vibration_listener.h"
#include "core/locator.h"
#include "core/mem_cache.h"
#include "core/runner.h"
#include "engine/anim/frame_loop.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/deferred_audio_device.h"
#include "engine/audio/sdl_audio_device.h"
#include "engine/base/background_writer.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/settings.h"
#include "engine/base/translation.h"
#include "engine/platform/desktop_ads_service.h"
#include "engine/platform/desktop_share_service.h"
#include "engine/platform/desktop_store_service.h"
#include "engine/platform/file_analytics_service.h"
#include "engine/platform/vibration.h"
#include "engine/render/application.h"
#include "widgets/toast.h"
#include "menus/purchase_crediting.h"
#include "profile/user_data.h"
#include "rules/level_config.h"

namespace Tundrel {

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// The per-user cache (rasterised pictures, the renderer measured): beside the data when a data
// folder is given, so test runs keep to their own folder; else the per-user cache folder.
std::filesystem::path CacheDir(const LaunchOptions& options) {
#ifdef __EMSCRIPTEN__
  // The page keeps the cache on a mount of its own, out of the data folder it copies after every
  // save (web/pre.js).
  return "/cache";
#endif
  if (options.dataDir) return std::filesystem::absolute(*options.dataDir) / "cache";
  if (auto dir = Engine::Files::UserCacheDir()) return *dir;
  return Engine::Files::DataDir() / "cache";
}

void SetUpFolders(const LaunchOptions& options) {
  if (options.assetsDir) Engine::Files::SetAssetsDir(std::filesystem::absolute(*options.assetsDir));
  // Without --data-dir, the per-user folder (the reason is thrown when there is none).
  const std::filesystem::path dataDir = options.dataDir ? *options.dataDir : Engine::Files::DataDir();
  if (auto problem = Engine::Files::DataDirProblem(dataDir)) throw std::runtime_error(*problem);
  Engine::Files::SetDataDir(std::filesystem::absolute(dataDir));
  Engine::Files::RemoveStaleTemporaries(Engine::Files::DataDir());
  Engine::Settings::ResetStored();
}

// The script's text from its file or standard input, parsed whole before the game opens.
std::optional<std::vector<ScriptCommand>> ReadScript(const std::string& source) {
  std::string text;
  if (source == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else if (auto read = Engine::Files::ReadAll(source)) {
    text = std::move(*read);
  } else {
    Engine::Log::Error("The script " + source + " cannot be read; check its path");
    return std::nullopt;
  }
  ParsedScript script = ParseScript(text);
  if (script.error) {
    Engine::Log::Error("Script line " + std::to_string(script.error->line) + ": " + script.error->reason);
    return std::nullopt;
  }
  return std::move(script.commands);
}

// Sound for the whole process, from the profile's switches; without a sound list the game is
// silent (the reason is logged). In a window the device opens later (see DeferredAudioDevice),
// and `deferred` is set to it.
std::unique_ptr<AudioListener> StartAudio(bool headless, const UserData& profile, Engine::FrameLoop& loop,
                                          Engine::DeferredAudioDevice*& deferred) {
  std::unique_ptr<Engine::AudioDevice> device;
  if (headless) {
    device = Engine::OpenAudioDevice(Engine::AudioOutput::Silent);
  } else {
    auto later = std::make_unique<Engine::DeferredAudioDevice>([&loop]() -> std::unique_ptr<Engine::AudioDevice> {
      std::unique_ptr<Engine::AudioDevice> opened = Engine::SdlAudioDevice::Open();
      loop.RequestWake();  // a sleeping window takes the device at once
      return opened;
    });
    deferred = later.get();
    device = std::move(later);
  }
  AudioList list;
  const std::filesystem::path assets = Engine::Files::AssetsDir();
  try {
    list = AudioList::Load(assets / AudioList::kAssetPath, assets, *device);
  } catch (const std::runtime_error& error) {
    Engine::Log::Error(std::string(error.what()) + "; the game goes on without sound");
  }
  return SetUpAudio(std::move(device), std::move(list), profile);
}

// Everything a run holds, taken down in the one safe order however the run ends: the script and
// the sound first (while SDL is still up), then the scenes with the application, then their kit.
// `deferredAudio` points into the audio system of Locator<IAudioSystem> while its device is being
// opened; the frame callback that takes the device goes first.
struct Session {
  std::unique_ptr<SceneKit> kit;
  std::unique_ptr<Engine::Application> app;
  std::unique_ptr<AudioListener> listener;
  std::unique_ptr<VibrationListener> vibration;  // where the device has a vibrator
  std::unique_ptr<ScriptRunner> runner;
  std::shared_ptr<Engine::DesktopAdsService> ads;
  Engine::DeferredAudioDevice* deferredAudio = nullptr;
  Engine::CallbackId audioPoll = 0;
  std::shared_ptr<Engine::DesktopStoreService> store;
  std::unique_ptr<PurchaseCrediting> credits;
  std::shared_ptr<Engine::DesktopShareService> share;
  BackgroundPause background;

  Session() = default;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  ~Session() {
    Engine::FrameLoop::Main().Remove(audioPoll);
    runner.reset();
    vibration.reset();
    listener.reset();
    GameCore::Locator<IAudioSystem>::Set(nullptr);
    // Its panel lives in the application's scenes.
    GameCore::Locator<Engine::IAdsService>::Set(nullptr);
    ads.reset();
    credits.reset();
    GameCore::Locator<Engine::IStoreService>::Set(nullptr);
    store.reset();
    GameCore::Locator<Engine::IAnalyticsService>::Set(nullptr);
    // Its notices are shown in the application's scenes.
    GameCore::Locator<Engine::IShareService>::Set(nullptr);
    share.reset();
    app.reset();
    kit.reset();
  }
};

// Logs once the first frame is on screen how long the start took (the figure the start-up budget
// is checked against; the wall-clock time lets a measuring script count from the process launch),
// then starts opening the sound device, which the frame loop takes when it is ready.
void OnFirstFrame(Session& session, std::chrono::steady_clock::time_point start) {
  session.app->SetOnFirstFrame([&session, start] {
    const auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
    const auto wall = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch());
    char at[32];
    std::snprintf(at, sizeof at, "%.6f", wall.count());
    Engine::Log::Line("First frame drawn " + std::to_string(static_cast<int>(elapsed.count())) +
                      " ms after start (at Unix time " + at + ")");
    if (session.deferredAudio == nullptr) return;
    session.deferredAudio->OpenInBackground();
    session.audioPoll = session.app->Loop().Add(Engine::FramePhase::Update, [&session] {
      if (!session.deferredAudio->Poll()) return;
      session.deferredAudio = nullptr;
      session.app->Loop().Remove(session.audioPoll);
      session.audioPoll = 0;
    });
  });
}

// The figures the frame budget is checked against, on standard output.
void PrintFrameTimes(const std::vector<double>& times, int width, int height) { std::cout << FrameTimesLine(times, width, height); }

int Play(const LaunchOptions& options, std::chrono::steady_clock::time_point start) {
  const std::string firstScene = options.scene.value_or("MainMenu");
  if (firstScene != "MainMenu" && firstScene != "MainGame" && firstScene != "ClassicGame") {
    Engine::Log::Error("There is no scene " + firstScene + "; the scenes are MainMenu, MainGame and ClassicGame");
    return kExitUsage;
  }
  Engine::Log::SetVerbose(options.verbose);
  if (options.logFile) Engine::Log::SetFile(*options.logFile);
  if (options.seed) Engine::Random::Seed(*options.seed);
  SetUpFolders(options);

  std::optional<std::vector<ScriptCommand>> commands;
  if (options.script) {
    commands = ReadScript(*options.script);
    if (!commands) return kExitFailure;
  }

  const std::filesystem::path assets = Engine::Files::AssetsDir();
  ChooseLanguage(assets);
  GameCore::Locator<LevelConfig>::Set(std::make_shared<LevelConfig>(LevelConfig::Load(assets / LevelConfig::kAssetPath)));
  GameCore::Locator<UserData>::Set(UserData::LoadOrCreate());

  Engine::ApplicationOptions appOptions;
  appOptions.title = Engine::Tr("Tundrel");
  appOptions.headless = options.headless;
  appOptions.width = options.width;
  appOptions.height = options.height;
  appOptions.assetsDir = assets;
  appOptions.renderer = options.renderer;
  appOptions.cacheDir = CacheDir(options);
  appOptions.rememberPlacement = !options.headless;
  appOptions.sizeFromOptions = options.sizeGiven;
  std::string error;
  auto session = std::make_unique<Session>();
  session->app = Engine::Application::Create(appOptions, Engine::FrameLoop::Main(), error);
  if (!session->app) {
    Engine::Log::Error(error);
    return kExitFailure;
  }
  Engine::Application& app = *session->app;
  GameCore::Runner::InitRunner();
  session->kit =
      std::make_unique<SceneKit>(SceneKit{app, UiKit(app.Sprites()), LoadBoardAssets(app.Sprites()), {}, {}, {}});
  RegisterGameScenes(*session->kit);
  session->ads = std::make_shared<Engine::DesktopAdsService>(
      app.Scenes(), app.Sprites(), Engine::AdsConfig::Load(assets / Engine::AdsConfig::kAssetPath),
      [](std::function<void()> action) { GameCore::Runner::CallOnMainThread(std::move(action)); });
  GameCore::Locator<Engine::IAdsService>::Set(session->ads);
  session->store = std::make_shared<Engine::DesktopStoreService>(
      app.Scenes(), app.Sprites(), []() -> Engine::Settings& { return Engine::Settings::Stored(); },
      Engine::StoreCatalog::Load(assets / Engine::StoreCatalog::kAssetPath),
      [](std::function<void()> action) { GameCore::Runner::CallOnMainThread(std::move(action)); });
  GameCore::Locator<Engine::IStoreService>::Set(session->store);
  // Headless runs log the links they would open instead of opening them.
  session->share = std::make_shared<Engine::DesktopShareService>(
      Engine::ShareConfig::Load(assets / Engine::ShareConfig::kAssetPath), !options.headless);
  session->share->SetNoticeHandler([&app, &kit = *session->kit](const std::string& text) {
    ShowToast(app.Scenes().Current(), kit.ui, text);
  });
  GameCore::Locator<Engine::IShareService>::Set(session->share);
  GameCore::Locator<Engine::IAnalyticsService>::Set(std::make_shared<Engine::FileAnalyticsService>(
      Engine::Files::DataDir() / Engine::FileAnalyticsService::kFileName, Engine::FileAnalyticsService::SystemCountry()));

  session->listener = StartAudio(options.headless, *GameCore::Locator<UserData>::Instance(), app.Loop(),
                                session->deferredAudio);
  if (!session->listener) session->deferredAudio = nullptr;  // an audio system was already set up
  if (auto audio = GameCore::Locator<IAudioSystem>::Instance(); audio && Engine::Vibration::Available()) {
    session->vibration = std::make_unique<VibrationListener>(std::move(audio), &Engine::Vibration::Buzz);
  }
  // The session owns the application and so outlives this callback.
  app.SetOnBackground([kept = session.get()](bool away) {
    auto* system = dynamic_cast<AudioSystem*>(GameCore::Locator<IAudioSystem>::Instance().get());
    Engine::MusicSource* music = system != nullptr ? &system->Device().Music() : nullptr;
    away ? kept->background.Enter(music) : kept->background.Leave(music);
  });
  // Opened straight on the game screen, the saved match goes on when there is one.
  if (firstScene == "MainGame") GameCore::MemCache::Set("load_game", std::any(true), GameCore::MemCache::kInfinity);
  app.Scenes().LoadSceneNow(firstScene);
  // Purchases a kill or a closed store left uncredited are credited now, on the profile the first
  // screen has just published, each with its notice on that screen.
  session->credits = std::make_unique<PurchaseCrediting>(
      session->kit->coinStore.saleTime,
      [&app, &kit = *session->kit](const std::string& text) { ShowToast(app.Scenes().Current(), kit.ui, text); });
  session->credits->CreditPending();
  OnFirstFrame(*session, start);
  if (commands) {
    session->runner = std::make_unique<ScriptRunner>(app, std::move(*commands));
    session->runner->Start();
  }
  app.MeasureFrames(options.frameTimes);
#ifdef __EMSCRIPTEN__
  // The page's frames run the game after this returns; the session lives until the game quits.
  app.RunInBrowser([kept = std::shared_ptr<Session>(std::move(session)), frameTimes = options.frameTimes](int exitCode) mutable {
    if (frameTimes) {
      Engine::Application& ended = *kept->app;
      PrintFrameTimes(ended.DrawnFrameCpuMs(), ended.GetRenderer().OutputWidth(), ended.GetRenderer().OutputHeight());
    }
    if (exitCode == 0 && kept->runner && kept->runner->Finished()) {
      exitCode = kept->runner->ExitCode();
      kept.reset();
    } else if (exitCode == 0) {
      kept.reset();
    } else {
      // A frame threw and may have left the scenes half changed; taking them down could touch what
      // it broke, so they stay, frozen, until the page is reloaded.
      static std::shared_ptr<Session> stopped;
      stopped = std::move(kept);
    }
    std::cout << "The game ended with exit code " << exitCode << std::endl;
    // The canvas keeps its last frame; the page says the game is over.
    const std::string tellPage = "if (Module.onGameEnded) Module.onGameEnded(" + std::to_string(exitCode) + ")";
    emscripten_run_script(tellPage.c_str());
  });
  return 0;
#else
  const int exitCode = app.Run();
  if (options.frameTimes) PrintFrameTimes(app.DrawnFrameCpuMs(), app.GetRenderer().OutputWidth(), app.GetRenderer().OutputHeight());
  return session->runner && session->runner->Finished() ? session->runner->ExitCode() : exitCode;
#endif
}

}  // namespace

int RunGame(std::span<const std::string_view> args) {
  const auto start = std::chrono::steady_clock::now();
  const CommandLineResult parsed = ParseCommandLine(args);
  if (!parsed.options) {
    std::cerr << "tundrel: " << parsed.error << "\n" << UsageText();
    return kExitUsage;
  }
  if (parsed.options->help) {
    std::cout << UsageText();
    return 0;
  }
  // While the game runs, its saves reach the disk on the writer thread; all of them are there
  // before this returns.
  struct BackgroundSaves {
    BackgroundSaves() { Engine::BackgroundWriter::SetEnabled(true); }
    ~BackgroundSaves() { Engine::BackgroundWriter::SetEnabled(false); }
    BackgroundSaves(const BackgroundSaves&) = delete;
    BackgroundSaves& operator=(const BackgroundSaves&) = delete;
  } saves;
  try {
    return Play(*parsed.options, start);
  } catch (const std::exception& failure) {
    Engine::Log::Error(std::string("The game stopped: ") + failure.what());
    return kExitFailure;
  }
}

}  // namespace Tundrel
