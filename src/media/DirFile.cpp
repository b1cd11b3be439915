#include "media/DirFile.h"

#include <dirent.h>

#include <algorithm>
#include <filesystem>

#include "media/FormatRegistry.h"

namespace zova {

namespace fs = std::filesystem;

namespace {

// True for a name whose extension names an audio format (not a playlist).
bool IsAudioName(const std::string& name, const TFormatRegistry& registry) {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot + 1 == name.size()) return false;
  const TAfiClass* cls = registry.FindInfoClass(std::string_view(name).substr(dot + 1));
  return cls != nullptr && cls->AudioType() != TAudioType::PlayList;
}

}  // namespace

bool TDirFile::LoadFromFile(const std::string& directory) {
  return LoadFromFile(directory, TFormatRegistry::Instance());
}

bool TDirFile::LoadFromFile(const std::string& directory, const TFormatRegistry& registry) {
  files_.clear();
  loaded_ = false;
  std::error_code ec;
  if (directory.empty() || !fs::is_directory(directory, ec)) return false;
  std::string folder = directory;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // The folder itself must be readable (its owner sees why it is not).
  if (DIR* top = ::opendir(folder.c_str())) {
    ::closedir(top);
  } else {
    return false;
  }
  // Subfolders that cannot be read are passed over; the rest is listed.
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec),
      end;
  std::vector<fs::path> found;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code typeError;
    if (name.empty() || name[0] == '.') {
      if (it->is_directory(typeError)) it.disable_recursion_pending();
      continue;
    }
    if (!IsAudioName(name, registry) || !it->is_regular_file(typeError)) continue;
    found.push_back(it->path());
  }
  // By path, folder by folder: a folder's files and subfolders by name.
  std::sort(found.begin(), found.end());
  files_.reserve(found.size());
  for (auto& path : found) files_.push_back(std::move(path).string());
  loaded_ = true;
  return true;
}

std::string TDirFile::GetFileName(int index) const {
  if (index < 0 || index >= GetFileCount()) return {};
  return files_[static_cast<size_t>(index)];
}

}  // namespace zova
