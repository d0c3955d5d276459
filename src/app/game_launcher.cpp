#include "app/game_launcher.h"

#include <SDL.h>

#include <chrono>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/command_line.h"
#include "app/game_scenes.h"
#include "app/script.h"
#include "app/script_runner.h"
#include "audio/audio_setup.h"
#include "core/locator.h"
#include "core/runner.h"
#include "engine/anim/frame_loop.h"
#include "engine/audio/audio_device.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/settings.h"
#include "engine/render/application.h"
#include "profile/user_data.h"
#include "rules/level_config.h"

namespace Tundrel {

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// The per-user folder the platform gives games, or none when it gives none.
std::optional<std::filesystem::path> PlatformDataDir() {
  char* path = SDL_GetPrefPath("", "tundrel");
  if (path == nullptr) return std::nullopt;
  std::filesystem::path dir(path);
  SDL_free(path);
  return dir;
}

void SetUpFolders(const LaunchOptions& options) {
  if (options.assetsDir) Engine::Files::SetAssetsDir(std::filesystem::absolute(*options.assetsDir));
  std::optional<std::filesystem::path> dataDir = options.dataDir;
  if (!dataDir) dataDir = PlatformDataDir();
  if (dataDir) {
    std::error_code error;
    std::filesystem::create_directories(*dataDir, error);
    if (error) {
      throw std::runtime_error("the data folder " + dataDir->string() + " cannot be created: " + error.message());
    }
    Engine::Files::SetDataDir(std::filesystem::absolute(*dataDir));
  }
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
// silent (the reason is logged).
std::unique_ptr<AudioListener> StartAudio(bool headless, const UserData& profile) {
  auto device = Engine::OpenAudioDevice(headless ? Engine::AudioOutput::Silent : Engine::AudioOutput::Speakers);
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
struct Session {
  std::unique_ptr<SceneKit> kit;
  std::unique_ptr<Engine::Application> app;
  std::unique_ptr<AudioListener> listener;
  std::unique_ptr<ScriptRunner> runner;

  Session() = default;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  ~Session() {
    runner.reset();
    listener.reset();
    GameCore::Locator<IAudioSystem>::Set(nullptr);
    app.reset();
    kit.reset();
  }
};

// Writes once, at the end of the first frame, how long the start took: the figure the start-up
// budget is checked against.
void ReportFirstFrame(Engine::FrameLoop& loop, std::chrono::steady_clock::time_point start) {
  auto id = std::make_shared<Engine::CallbackId>(0);
  *id = loop.Add(Engine::FramePhase::EndOfFrame, [&loop, start, id] {
    const auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
    Engine::Log::Line("First frame drawn " + std::to_string(static_cast<int>(elapsed.count())) +
                      " ms after start");
    loop.Remove(*id);
  });
}

int Play(const LaunchOptions& options, std::chrono::steady_clock::time_point start) {
  const std::string firstScene = options.scene.value_or("MainMenu");
  if (firstScene != "MainMenu" && firstScene != "MainGame") {
    Engine::Log::Error("There is no scene " + firstScene + "; the scenes are MainMenu and MainGame");
    return kExitUsage;
  }
  if (options.logFile) Engine::Log::SetFile(*options.logFile);
  if (options.seed) Engine::Random::Seed(*options.seed);
  SetUpFolders(options);

  std::optional<std::vector<ScriptCommand>> commands;
  if (options.script) {
    commands = ReadScript(*options.script);
    if (!commands) return kExitFailure;
  }

  const std::filesystem::path assets = Engine::Files::AssetsDir();
  GameCore::Locator<LevelConfig>::Set(std::make_shared<LevelConfig>(LevelConfig::Load(assets / LevelConfig::kAssetPath)));
  GameCore::Locator<UserData>::Set(UserData::LoadOrCreate());

  Engine::ApplicationOptions appOptions;
  appOptions.headless = options.headless;
  appOptions.width = options.width;
  appOptions.height = options.height;
  appOptions.assetsDir = assets;
  std::string error;
  auto session = std::make_unique<Session>();
  session->app = Engine::Application::Create(appOptions, Engine::FrameLoop::Main(), error);
  if (!session->app) {
    Engine::Log::Error(error);
    return kExitFailure;
  }
  Engine::Application& app = *session->app;
  GameCore::Runner::InitRunner();
  session->kit = std::make_unique<SceneKit>(SceneKit{app, UiKit(app.Sprites()), {}});
  session->kit->tilePictures = TilePictures::Load(assets / TilePictures::kAssetPath, app.Sprites());
  RegisterGameScenes(*session->kit);

  session->listener = StartAudio(options.headless, *GameCore::Locator<UserData>::Instance());
  app.Scenes().LoadSceneNow(firstScene);
  ReportFirstFrame(app.Loop(), start);
  if (commands) {
    session->runner = std::make_unique<ScriptRunner>(app, std::move(*commands));
    session->runner->Start();
  }
#ifdef __EMSCRIPTEN__
  // The page's frames run the game after this returns; the session lives until the game quits.
  app.RunInBrowser([kept = std::shared_ptr<Session>(std::move(session))](int exitCode) mutable {
    if (exitCode == 0 && kept->runner && kept->runner->Finished()) exitCode = kept->runner->ExitCode();
    kept.reset();
    Engine::Log::Line("The game ended with exit code " + std::to_string(exitCode));
  });
  return 0;
#else
  const int exitCode = app.Run();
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
  try {
    return Play(*parsed.options, start);
  } catch (const std::exception& failure) {
    Engine::Log::Error(std::string("The game stopped: ") + failure.what());
    return kExitFailure;
  }
}

}  // namespace Tundrel
