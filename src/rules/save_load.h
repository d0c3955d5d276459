#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/request.h"
#include "core/request_handler.h"
#include "engine/base/files.h"
#include "engine/base/json_file.h"
#include "engine/base/write_batch.h"
#include "rules/serializer_settings.h"

namespace Tundrel {

class MainGameData;

// Writes the match to its file after a turn that changed it, or deletes the file once the match
// has ended (when deleteWhenEnded).
class SaveGameAction : public GameCore::Action {
 public:
  std::filesystem::path filePath;
  bool deleteWhenEnded = true;
  SerializerSettings settings;

  // The file is fileName in the persistent data folder as it is now.
  SaveGameAction(SerializerSettings settings, const std::string& fileName, bool deleteWhenEnded);
};

// Reads a saved match back into the hub.
class LoadGameAction : public GameCore::Action {
 public:
  std::string fileName;
  SerializerSettings settings;

  LoadGameAction(SerializerSettings settings, std::string fileName);
  // fileName in the persistent data folder, looked up at each call.
  std::filesystem::path FilePath() const;
};

// Replays the events that let the presentation draw a loaded match.
class RemapDataAction : public GameCore::Action {};

// Writes the board to the diagnostic log after a changing turn.
class LogBoardAction : public GameCore::Action {};

// Saves atomically, so a failed write (logged as a warning) leaves the previous file whole; the
// turn goes on either way.
class SaveGameActionExecutor : public GameCore::ActionExecutor<SaveGameAction> {
 protected:
  bool Execute(SaveGameAction& request) override;
};

// Reads the file into a new T (T::FromJson) and swaps it into the hub. Refused when there is no
// file; also refused when the file cannot be read (see Engine::ReadJsonFile), repeats a member or
// holds an impossible match: that file is then kept aside as "<name>.corrupt[.N]" with a warning,
// so the caller's new match never overwrites it.
template <class T>
class LoadGameActionExecutor : public GameCore::ActionExecutor<LoadGameAction> {
 protected:
  bool IsValid(LoadGameAction& request) override {
    std::error_code error;
    return std::filesystem::exists(request.FilePath(), error);
  }

  bool Execute(LoadGameAction& request) override {
    const std::filesystem::path path = request.FilePath();
    // A save of several files that was cut short is finished before the match is read.
    Engine::WriteBatch::Recover(path.parent_path());
    const Engine::JsonFileRead read = Engine::ReadJsonFile(path);
    if (!read.Ok()) return false;
    if (!read.repeatedKeys.empty()) {
      Engine::Files::KeepAside(path, "it gives the member \"" + read.repeatedKeys.front() + "\" more than once");
      return false;
    }
    std::shared_ptr<T> data;
    try {
      data = T::FromJson(read.value);
    } catch (const std::runtime_error& problem) {
      Engine::Files::KeepAside(path, std::string("it does not hold a possible match: ") + problem.what());
      return false;
    }
    DataSource().ReplaceGameData(std::move(data));
    return true;
  }
};

// Emits score, stage, coins, powerups, preview, board and, for a cleared stage, the clear mark,
// without animation; then runs the end-of-stage check of a playing match, which ends the stage of
// a board without a pair as a pop would. Never refuses.
class RemapDataActionExecutor : public GameCore::ActionExecutor<RemapDataAction> {
 protected:
  bool Execute(RemapDataAction& request) override;
};

// Logs "v<version> " and the board row by row from the top, a colour digit or "_" per cell.
class LogBoardActionExecutor : public GameCore::ActionExecutor<LogBoardAction> {
 public:
  static std::string BoardText(const MainGameData& gameData);

 protected:
  bool Execute(LogBoardAction& request) override;
};

}  // namespace Tundrel
