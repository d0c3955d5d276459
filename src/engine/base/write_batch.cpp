#include "engine/base/write_batch.h"

#include <algorithm>
#include <exception>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/base/background_writer.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/stored_json.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

struct OpenBatch {
  int depth = 0;
  // In the order of first change; a later change of the same file replaces the earlier one.
  std::vector<std::pair<fs::path, std::optional<std::string>>> changes;
  // Folders whose journal stayed because one of its changes failed to reach the disk.
  std::set<fs::path> unfinished;
};

OpenBatch& Open() {
  static OpenBatch batch;
  return batch;
}

WriteBatch::Observer& TheObserver() {
  static WriteBatch::Observer observer;
  return observer;
}

// A journal names files only by their plain names, so a damaged or planted one cannot reach
// outside its own folder.
bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

bool Apply(const fs::path& path, const std::optional<std::string>& contents) {
  return contents ? Files::WriteAtomicNow(path, *contents) : Files::RemoveNow(path);
}

}  // namespace

WriteBatch::WriteBatch() { ++Open().depth; }

WriteBatch::~WriteBatch() {
  OpenBatch& batch = Open();
  if (--batch.depth > 0) return;
  // Written even when the batch closes because of an exception: the changes were made in memory,
  // and without the batch they would already be on disk. On the writer thread when it runs, so
  // the frame that closed the batch does not wait for the disk.
  std::vector<Change> changes = std::exchange(batch.changes, {});
  if (changes.empty()) return;
  if (HasObserver()) Observe(changes);
  std::vector<fs::path> folders;
  for (const Change& change : changes) {
    fs::path folder = change.first.parent_path();
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(std::move(folder));
  }
  BackgroundWriter::Run([changes = std::move(changes)]() mutable {
    try {
      Commit(std::move(changes));
    } catch (const std::exception& failure) {
      Log::Warning(std::string("Could not save the stored files of this turn: ") + failure.what());
    }
  }, std::move(folders));
}

bool WriteBatch::Hold(const fs::path& path, std::optional<std::string> contents) {
  OpenBatch& batch = Open();
  if (batch.depth == 0) return false;
  const auto same = std::find_if(batch.changes.begin(), batch.changes.end(),
                                 [&](const auto& change) { return change.first == path; });
  if (same != batch.changes.end()) {
    same->second = std::move(contents);
  } else {
    batch.changes.emplace_back(path, std::move(contents));
  }
  return true;
}

void WriteBatch::SetObserver(Observer observer) { TheObserver() = std::move(observer); }

bool WriteBatch::HasObserver() { return static_cast<bool>(TheObserver()); }

void WriteBatch::Observe(const std::vector<Change>& unit) {
  if (const Observer& observer = TheObserver()) observer(unit);
}

void WriteBatch::FinishPending(const fs::path& folder) {
  BackgroundWriter::WaitAll();
  if (Open().unfinished.contains(folder)) Recover(folder);
}

void WriteBatch::Commit(std::vector<Change> changes) {
  if (changes.empty()) return;
  const fs::path folder = changes.front().first.parent_path();
  FinishPending(folder);
  const bool oneFolder = std::all_of(changes.begin(), changes.end(),
                                     [&](const Change& change) { return change.first.parent_path() == folder; });
  if (changes.size() == 1 || !oneFolder) {
    for (const Change& change : changes) Apply(change.first, change.second);
    return;
  }

  nlohmann::json files = nlohmann::json::array();
  for (const auto& [path, contents] : changes) {
    nlohmann::json entry = {{"name", path.filename().string()}};
    if (contents) {
      entry["text"] = *contents;
    } else {
      entry["remove"] = true;
    }
    files.push_back(std::move(entry));
  }
  std::string journalText;
  try {
    journalText = nlohmann::json({{"files", std::move(files)}}).dump();
  } catch (const nlohmann::json::exception&) {
    // Only text that is not UTF-8 cannot go into the journal; such files are written one by one.
    for (const Change& change : changes) Apply(change.first, change.second);
    return;
  }
  const fs::path journal = folder / kJournalName;
  if (!Files::WriteAtomicNow(journal, journalText)) {
    Log::Warning("None of this turn's files is saved, so they stay in step: the journal " +
                 journal.string() + " could not be written");
    return;
  }
  bool allInPlace = true;
  for (const Change& change : changes) allInPlace = Apply(change.first, change.second) && allInPlace;
  if (allInPlace) {
    Files::RemoveNow(journal);
    return;
  }
  // The files are out of step until the journal's changes are all in place: it stays, and is
  // finished before the next write to this folder or at the next start.
  Open().unfinished.insert(folder);
  Log::Warning("Not all of this turn's files could be saved; " + journal.string() +
               " keeps them and is finished before the next save or at the next start");
}

void WriteBatch::Recover(const fs::path& folder) {
  BackgroundWriter::WaitAll();
  const fs::path journal = folder / kJournalName;
  const StoredRead read = Files::ReadStored(journal);
  if (read.status == StoredRead::Status::Missing) return;
  if (read.status == StoredRead::Status::Unreadable) {
    Files::KeepAside(journal, read.problem);
    return;
  }
  const StoredJson parsed = ParseStoredJson(read.contents);
  std::vector<Change> changes;
  std::string problem = parsed.problem;
  if (problem.empty()) {
    const nlohmann::json& root = parsed.value;
    const auto files = root.is_object() ? root.find("files") : root.end();
    if (!root.is_object() || files == root.end() || !files->is_array()) {
      problem = "it is not an object with an array \"files\"";
    } else {
      for (const nlohmann::json& entry : *files) {
        const auto name = entry.is_object() ? entry.find("name") : entry.end();
        if (name == entry.end() || !name->is_string() || !IsPlainName(name->get<std::string>())) {
          problem = "an entry does not name a file of its folder";
          break;
        }
        const auto text = entry.find("text");
        const auto remove = entry.find("remove");
        if (text != entry.end() && text->is_string()) {
          changes.emplace_back(folder / name->get<std::string>(), text->get<std::string>());
        } else if (remove != entry.end() && *remove == true) {
          changes.emplace_back(folder / name->get<std::string>(), std::nullopt);
        } else {
          problem = "an entry holds neither a text nor a removal";
          break;
        }
      }
    }
  }
  if (!problem.empty()) {
    Files::KeepAside(journal, "an unfinished save that cannot be read: " + problem);
    return;
  }
  Log::Warning("Finishing the save that was cut short, from " + journal.string());
  for (const Change& change : changes) {
    if (!Apply(change.first, change.second)) {
      Open().unfinished.insert(folder);  // the journal stays for the next try
      return;
    }
  }
  if (Files::RemoveNow(journal)) Open().unfinished.erase(folder);
}

}  // namespace Engine
