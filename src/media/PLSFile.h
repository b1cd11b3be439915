#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "media/PlaylistEntry.h"

namespace zova {

class TByteSource;
class TIniFile;
class TPlaylistBase;

// Reads PLS playlists: an INI file whose section "playlist" holds
// "NumberOfEntries" and, for each entry n from 1, "File<n>", "Title<n>" and
// "Length<n>" (keys in any case). The "File<n>" entries present are read in
// the order of n, up to NumberOfEntries (all of them without it); missing
// numbers are skipped. Only the entries present are visited, so a huge count
// or entry number costs nothing. Relative entries are resolved as
// TPlaylistBase says.
class TPLSFile {
 public:
  static constexpr uint64_t kMaxBytes = uint64_t(256) << 20;

  // Reads a file; a missing file reads as an empty playlist.
  bool LoadFromFile(const std::string& fileName);
  bool LoadFromSource(TByteSource& source);
  void LoadFromText(std::string_view text, const TPlaylistBase& base);

  bool Loaded() const { return loaded_; }
  int GetFileCount() const { return static_cast<int>(entries_.size()); }
  std::string GetFileName(int index) const;
  std::string GetFileTitle(int index) const;
  // Sum of the positive "Length<n>" values, in seconds.
  int32_t TotalLength() const { return total_; }
  const std::vector<TPlaylistEntry>& Entries() const { return entries_; }
  // Hands the entries over, leaving none.
  std::vector<TPlaylistEntry> TakeEntries() { return std::move(entries_); }

 private:
  void Reset();
  void LoadFromIni(const TIniFile& ini, const TPlaylistBase& base);

  std::vector<TPlaylistEntry> entries_;
  bool loaded_ = false;
  int32_t total_ = 0;
};

}  // namespace zova
