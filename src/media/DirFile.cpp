#include "media/DirFile.h"

#include <algorithm>
#include <filesystem>

#include "media/FormatRegistry.h"

namespace zova {

bool TDirFile::LoadFromFile(const std::string& directory) {
  return LoadFromFile(directory, TFormatRegistry::Instance());
}

bool TDirFile::LoadFromFile(const std::string& directory, const TFormatRegistry& registry) {
  files_.clear();
  loaded_ = false;
  std::error_code ec;
  if (directory.empty() || !std::filesystem::is_directory(directory, ec)) return false;
  std::string folder = directory;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  std::string prefix = folder == "/" ? folder : folder + "/";
  std::filesystem::directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot + 1 == name.size()) continue;
    if (!registry.IsKnownExtension(std::string_view(name).substr(dot + 1))) continue;
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    files_.push_back(prefix + name);
  }
  std::sort(files_.begin(), files_.end());
  loaded_ = true;
  return true;
}

std::string TDirFile::GetFileName(int index) const {
  if (index < 0 || index >= GetFileCount()) return {};
  return files_[static_cast<size_t>(index)];
}

}  // namespace zova
