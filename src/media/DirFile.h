#pragma once

#include <string>
#include <vector>

namespace zova {

class TFormatRegistry;

// A folder read as a playlist: the audio files it holds and those of its
// subfolders, sorted by path. A file counts when it is a regular file
// (symbolic links to files included) whose extension is in the format
// registry for an audio class; playlist files (".m3u", ".pls", ".txt") found
// in the folder are left out, so a folder holding an album and its playlist
// gives each song once. Hidden files and folders are left out, and links to
// folders are not followed (no loops). Entries have no titles.
class TDirFile {
 public:
  // False when `directory` is not a folder.
  bool LoadFromFile(const std::string& directory);
  bool LoadFromFile(const std::string& directory, const TFormatRegistry& registry);

  bool Loaded() const { return loaded_; }
  int GetFileCount() const { return static_cast<int>(files_.size()); }
  std::string GetFileName(int index) const;
  const std::vector<std::string>& Files() const { return files_; }

 private:
  std::vector<std::string> files_;
  bool loaded_ = false;
};

}  // namespace zova
