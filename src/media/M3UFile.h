#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "media/PlaylistEntry.h"

namespace zova {

class TByteSource;
class TPlaylistBase;

// Reads M3U playlists, extended M3U ("#EXTM3U" first, "#EXTINF:length,title"
// before each entry) and plain text lists (one name per line, or
// "name=title"). Lines beginning with "#" are comments; relative entries are
// resolved as TPlaylistBase says. Text in UTF-8, UTF-16 with a byte order mark
// or Windows-1252 is read as UTF-8.
class TM3UFile {
 public:
  // Largest playlist file read (about two million entries).
  static constexpr uint64_t kMaxBytes = uint64_t(256) << 20;

  // Reads a file; false when it cannot be read (entries then empty).
  bool LoadFromFile(const std::string& fileName);
  // Reads `source`, whose Name() is the playlist's path or address.
  bool LoadFromSource(TByteSource& source);
  // Parses playlist text.
  void LoadFromText(std::string_view text, const TPlaylistBase& base);

  bool Loaded() const { return loaded_; }
  int GetFileCount() const { return static_cast<int>(entries_.size()); }
  std::string GetFileName(int index) const;
  std::string GetFileTitle(int index) const;
  // Sum of the "#EXTINF" lengths, in seconds.
  int32_t TotalLength() const { return total_; }
  const std::vector<TPlaylistEntry>& Entries() const { return entries_; }
  // Hands the entries over, leaving none.
  std::vector<TPlaylistEntry> TakeEntries() { return std::move(entries_); }

 private:
  void Reset();

  std::vector<TPlaylistEntry> entries_;
  bool loaded_ = false;
  int32_t total_ = 0;
};

}  // namespace zova
