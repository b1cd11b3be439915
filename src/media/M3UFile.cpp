/*
 * Loads a playlist in either of two forms. The extended form has "#EXTM3U" on the first line and
 * "#EXTINF" lines giving each entry's length and title. The plain form has one file per line,
 * optionally written as "file=title". The text is read whole up to kMaxBytes and turned into
 * UTF-8, and each file name is resolved against the playlist's own name through TPlaylistBase.
 */
#include "media/M3UFile.h"

#include <limits>

#include "common/FunLib.h"
#include "media/FileByteSource.h"
#include "media/PlaylistBase.h"

namespace zova {

namespace {

// Calls `line` for each line of `text` (CR LF, CR or LF).
template <class F>
void ForEachLine(std::string_view text, F&& line) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    line(text.substr(pos, end - pos));
    pos = end + 1;
    // A CR directly followed by LF is skipped as one break, so CR LF text yields no empty lines. A
    // final break leaves pos at the end, so no empty line is added.
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++pos;
  }
}

// Caps the summed lengths so the cast into the int32_t total_ cannot overflow.
constexpr int64_t kMaxTotal = std::numeric_limits<int32_t>::max();

}  // namespace

void TM3UFile::Reset() {
  entries_.clear();
  loaded_ = false;
  total_ = 0;
}

bool TM3UFile::LoadFromFile(const std::string& fileName) {
  TFileByteSource file;
  if (!file.Open(fileName)) {
    Reset();
    return false;
  }
  return LoadFromSource(file);
}

bool TM3UFile::LoadFromSource(TByteSource& source) {
  Reset();
  std::string bytes;
  if (!source.ReadAll(bytes, kMaxBytes)) return false;
  LoadFromText(bytes, TPlaylistBase(source.Name()));
  return true;
}

void TM3UFile::LoadFromText(std::string_view raw, const TPlaylistBase& base) {
  Reset();
  std::string storage;
  std::string_view text = TextAsUtf8(raw, storage);
  auto add = [&](std::string_view file, std::string_view title) {
    std::string name = base.Resolve(file);
    // Names that resolve to empty are dropped, so indexes count only the kept entries.
    if (!name.empty()) entries_.push_back({std::move(name), std::string(title)});
  };

  bool first = true, extended = false;
  int64_t total = 0;
  std::string pendingTitle;
  ForEachLine(text, [&](std::string_view line) {
    std::string_view trimmed = TrimBlanks(line);
    if (first) {
      first = false;
      // The header is only recognised on the first line; anywhere else it is skipped like any
      // other comment.
      if (trimmed.starts_with("#EXTM3U")) {
        extended = true;
        return;
      }
    }
    if (trimmed.empty()) return;
    if (extended && trimmed.starts_with("#EXTINF:")) {
      std::string_view info = trimmed.substr(8);
      size_t comma = info.find(',');
      std::string_view length = TrimBlanks(info.substr(0, comma));
      long long seconds;
      // E.g. "#EXTINF:185,Song, live" adds 185 seconds and sets the pending title to "Song", which
      // stops at the next comma. A length of -1, zero or text adds nothing but still sets the
      // title.
      if (length != "-1" && ParseInt64(length, seconds) && seconds > 0)
        total = std::min<int64_t>(total + std::min<long long>(seconds, kMaxTotal), kMaxTotal);
      pendingTitle.clear();
      if (comma != std::string_view::npos) {
        std::string_view rest = info.substr(comma + 1);
        pendingTitle = std::string(TrimBlanks(rest.substr(0, rest.find(','))));
      }
      return;
    }
    if (trimmed.front() == '#') return;  // comments and other directives
    if (extended) {
      add(trimmed, pendingTitle);
      pendingTitle.clear();
      return;
    }
    // In the plain form, "a.mp3=My Song" gives file "a.mp3" and title "My Song", and any text
    // after a second '=' is dropped.
    size_t eq = trimmed.find('=');
    if (eq == std::string_view::npos) {
      add(trimmed, {});
    } else {
      std::string_view rest = trimmed.substr(eq + 1);
      add(TrimBlanks(trimmed.substr(0, eq)), TrimBlanks(rest.substr(0, rest.find('='))));
    }
  });
  total_ = static_cast<int32_t>(total);
  loaded_ = true;
}

std::string TM3UFile::GetFileName(int index) const {
  // Out-of-range indexes, negative ones included, give an empty name rather than failing.
  if (index < 0 || index >= GetFileCount()) return {};
  return entries_[static_cast<size_t>(index)].file;
}

std::string TM3UFile::GetFileTitle(int index) const {
  if (index < 0 || index >= GetFileCount()) return {};
  return entries_[static_cast<size_t>(index)].title;
}

}  // namespace zova
