#pragma once

#include <filesystem>
#include <string>

namespace TundrelTest {

// A fresh, empty folder under the system's temporary folder, removed with the object.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return _path; }
  // Writes `text` to the file at `relative` (creating its folders) and returns the full path.
  std::filesystem::path Write(const std::filesystem::path& relative, const std::string& text) const;
  // Writes a short mono 16-bit WAV tone at `relative` and returns the full path.
  std::filesystem::path WriteTone(const std::filesystem::path& relative, float seconds) const;

 private:
  std::filesystem::path _path;
};

}  // namespace TundrelTest
