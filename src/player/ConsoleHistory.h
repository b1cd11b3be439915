#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace zova {

// The lines typed in the debug console, kept across runs: the last
// kMaxLines, oldest first, in a text file of the user's data folder (one line
// each, secrets masked, written atomically, readable by the user only).
class TConsoleHistory {
 public:
  static constexpr size_t kMaxLines = 1000;

  // "ConsoleHistory.txt" in the user's data folder.
  static std::filesystem::path DefaultFile();

  explicit TConsoleHistory(std::filesystem::path file = DefaultFile());

  // Reads the file (a missing or unreadable file gives an empty history;
  // lines beyond the last kMaxLines are dropped).
  void Load();
  // Writes the file; false and `error` on failure (the old file stays).
  bool Save(std::string* error = nullptr) const;

  // Appends a line (an empty line or a repeat of the last one is not kept);
  // the oldest lines go beyond kMaxLines.
  void Add(const std::string& line);
  const std::vector<std::string>& Lines() const { return lines_; }
  const std::filesystem::path& File() const { return file_; }

 private:
  std::filesystem::path file_;
  std::vector<std::string> lines_;
};

}  // namespace zova
