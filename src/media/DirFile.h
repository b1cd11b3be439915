#pragma once

#include <string>
#include <vector>

namespace zova {

class TFormatRegistry;

// A folder read as a playlist: its regular files (symbolic links to files
// included; hidden files and subfolders left out) whose extension is in the
// format registry, sorted by name. Playlist files inside are entries like
// any other, so they are expanded in their turn. Entries have no titles.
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
