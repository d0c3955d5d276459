#pragma once

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/script.h"
#include "engine/anim/routine.h"
#include "engine/base/vector2.h"
#include "engine/base/write_batch.h"

namespace Engine {
class Application;
class Button;
class GameObject;
}

namespace Tundrel {

class ScreenProbe;

// Plays a parsed script on the running game, one command after another, as a routine of the frame
// loop, so waits are game time (the fixed step headless, real time in a window). Taps go through
// the real input path as synthetic touches; a press clicks only a button a finger could reach
// there (nothing covers its centre). The first command that fails stops the script with
// its line and reason in the log and the exit code 1; "quit" ends the run with 0. When the script
// runs out, a headless run ends (exit code 0) and a window stays open for play.
class ScriptRunner {
 public:
  static constexpr double kIdleTimeout = 120.0;

  ScriptRunner(Engine::Application& app, std::vector<ScriptCommand> commands);
  ~ScriptRunner();
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  void Start();
  bool Finished() const { return _finished; }
  int ExitCode() const { return _exitCode; }
  const std::optional<ScriptError>& Failure() const { return _failure; }

 private:
  Engine::Routine Run();
  // Commands that finish at once; the reason when they fail.
  std::optional<std::string> RunNow(const ScriptCommand& command);
  // Clicks the named button when a finger could press it now; else the reason it cannot.
  std::optional<std::string> Press(const std::string& name);
  // The first object of that name active on screen, in the scene before the persistent one.
  Engine::GameObject* Shown(const std::string& name) const;
  // The named button when it is shown, interactable and a tap on its centre would reach it (no
  // cover, advert or dialog over it); else nullptr, with the reason in `why`.
  Engine::Button* PressableButton(const std::string& name, std::string& why) const;
  // Why a tap on the button's centre would not reach it (off the screen, or what covers it), or
  // none when it would.
  std::optional<std::string> WhyATapMisses(Engine::GameObject& button) const;
  // "complete", "skip", "ready on" or "ready off" on the desktop advertising service.
  std::optional<std::string> Ads(const std::string& choice);
  // "approve" or "decline" for the purchase the desktop store is asking about.
  std::optional<std::string> Store(const std::string& choice);
  std::optional<std::string> ExpectText(const std::string& name, const std::string& text);
  std::optional<std::string> Screenshot(const std::string& file);
  // Prints the CPU figures of the frames drawn since the last mark (or the start) under `label`.
  std::optional<std::string> FrameTimes(const std::string& label);
  std::optional<std::string> Dump(const std::string& file);
  // From now on, every unit of stored files the game hands to the disk in the data folder adds
  // one JSON line to `file`: "files" (each file of the unit by name, with its text, null when
  // removed) and the "profile" and "match" as the game holds them at that moment. So a check of
  // what a kill left can tell every state the disk may be in from a save torn apart.
  std::optional<std::string> RecordSaves(const std::string& file);
  void RecordUnit(const std::vector<Engine::WriteBatch::Change>& unit);
  // Where a world point is on screen, or the reason it cannot be tapped.
  std::optional<std::string> ScreenPoint(float x, float y, Engine::Vector2& screen) const;
  ScreenProbe* Probe() const;
  // The interface elements on screen with their rectangles in pixels, for "dump".
  nlohmann::ordered_json Elements() const;
  // The game is idle once no touch is locked, nothing is busy and no service answer is on its way.
  bool Idle() const;
  bool AnswerOnItsWay() const;
  void Finish(int exitCode, bool quit);

  Engine::Application& _app;
  std::vector<ScriptCommand> _commands;
  Engine::RoutineHandle _routine;
  bool _finished = false;
  int _exitCode = 0;
  std::optional<ScriptError> _failure;
  // Open while record_saves records; the observer it sets is removed with the runner.
  std::ofstream _record;
  std::size_t _framesMarked = 0;
  std::uint64_t _motionMarked = 0;
};

}  // namespace Tundrel
