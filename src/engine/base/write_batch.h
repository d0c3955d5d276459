#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

// One unit of stored files: while a batch is open, Files::WriteAtomic and Files::Remove are held,
// and when the outermost batch closes they reach the disk together. With more than one file in
// one folder, a journal of every change is first written atomically beside them; it is removed
// once all changes are in place, and a start that finds one (the process was stopped half-way)
// puts every change of it in place before the files are read. So a kill at any moment leaves
// either all of a batch's changes or none. When the journal cannot be written, nothing of the
// batch is written and the previous files stay whole; when a change cannot be put in place, the
// journal stays and is finished before any later write to the folder. Opened on the main thread only; batches
// opened inside an open one join it. While the BackgroundWriter runs, a closed batch reaches the
// disk on its thread, before any later file call of the main thread returns.
class WriteBatch {
 public:
  static constexpr const char* kJournalName = "pending-writes.journal";
  // A write (contents) or a removal (none) of one file.
  using Change = std::pair<std::filesystem::path, std::optional<std::string>>;
  // Told, on the main thread, of every unit of stored files as it is handed to the disk: the
  // changes of a batch as it closes, or one write or removal made outside any batch. So a scripted
  // run can learn every state the disk may be left in; at most one, none by default.
  using Observer = std::function<void(const std::vector<Change>& unit)>;

  WriteBatch();
  ~WriteBatch();
  WriteBatch(const WriteBatch&) = delete;
  WriteBatch& operator=(const WriteBatch&) = delete;

  // Takes a write (contents) or a removal (none) when a batch is open; false when none is open.
  static bool Hold(const std::filesystem::path& path, std::optional<std::string> contents);

  // Finishes a batch that was cut short in this folder: every change of its journal is put in
  // place and the journal removed. A journal that cannot be read is kept aside with a warning
  // and nothing of it is applied. Does nothing when there is no journal.
  static void Recover(const std::filesystem::path& folder);
  // Finishes a journal that this process left in the folder because one of its changes could not
  // be written, so a later write is never overtaken by an older one at the next start.
  static void FinishPending(const std::filesystem::path& folder);

  // Replaces the observer (an empty one removes it).
  static void SetObserver(Observer observer);
  static bool HasObserver();
  // Tells the observer of a unit written outside any batch (Files does, for its lone writes).
  static void Observe(const std::vector<Change>& unit);

 private:
  static void Commit(std::vector<Change> changes);
};

}  // namespace Engine
