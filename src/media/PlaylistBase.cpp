#include "media/PlaylistBase.h"

#include <algorithm>
#include <filesystem>

#include "common/FunLib.h"
#include "media/Url.h"

namespace zova {

namespace {

bool IsSchemeChar(char c, bool first) {
  bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  if (first) return alpha;
  return alpha || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// "C:" followed by a separator or the end: a Windows drive path.
bool IsDrivePath(std::string_view entry) {
  return entry.size() >= 2 && IsSchemeChar(entry[0], true) && entry[1] == ':' &&
         (entry.size() == 2 || entry[2] == '\\' || entry[2] == '/');
}

bool IsRemoteScheme(std::string_view name) {
  return name.starts_with("http://") || name.starts_with("https://");
}

}  // namespace

bool TPlaylistBase::IsAddress(std::string_view entry) {
  size_t colon = entry.find(':');
  if (colon == std::string_view::npos || colon < 2) return false;  // "C:" is a drive
  for (size_t i = 0; i < colon; ++i)
    if (!IsSchemeChar(entry[i], i == 0)) return false;
  if (entry.substr(colon + 1, 2) == "//") return true;
  std::string scheme = AsciiLower(entry.substr(0, colon));
  return scheme == "file" || scheme == "http" || scheme == "https" || scheme == "lastfm";
}

TPlaylistBase::TPlaylistBase(const std::string& playlistName) {
  if (IsRemoteScheme(playlistName)) {
    remote_ = true;
    size_t authority = playlistName.find("//") + 2;
    size_t pathStart = playlistName.find('/', authority);
    size_t queryStart = playlistName.find_first_of("?#", authority);
    if (queryStart != std::string::npos &&
        (pathStart == std::string::npos || queryStart < pathStart))
      pathStart = std::string::npos;  // "http://h?x": no path
    root_ = playlistName.substr(0, std::min(pathStart, queryStart));
    std::string path = pathStart == std::string::npos
                           ? "/"
                           : playlistName.substr(pathStart, queryStart == std::string::npos
                                                                ? std::string::npos
                                                                : queryStart - pathStart);
    folder_ = root_ + path.substr(0, path.rfind('/') + 1);
    return;
  }
  std::error_code ec;
  std::filesystem::path path(playlistName);
  std::filesystem::path folder = std::filesystem::absolute(path, ec).parent_path();
  if (ec) folder = path.parent_path();
  folder_ = folder.string();
  if (folder_.empty() || folder_.back() != '/') folder_ += '/';
}

std::string TPlaylistBase::Resolve(std::string_view entry) const {
  if (entry.empty()) return {};
  if (IsAddress(entry)) {
    if (remote_ && AsciiLower(entry.substr(0, 5)) == "file:") return {};
    return std::string(entry);
  }
  if (IsDrivePath(entry)) return remote_ ? std::string() : std::string(entry);
  std::string name(entry);
  std::replace(name.begin(), name.end(), '\\', '/');
  if (remote_) return name.front() == '/' ? root_ + name : folder_ + name;
  return name.front() == '/' ? name : folder_ + name;
}

}  // namespace zova
