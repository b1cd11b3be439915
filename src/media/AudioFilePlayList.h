#pragma once

#include <string>
#include <vector>

#include "media/AudioFileInfo.h"
#include "media/PlaylistEntry.h"

namespace zova {

// Base of the playlists (M3U and plain text lists, PLS, folders): audio type
// "Playlist". A playlist is never an entry of a file list itself; its entries
// (file names or addresses, each with an optional title) are added instead.
class TAudioFilePlayList : public TAudioFileInfo {
 public:
  static const TAfiClass& Class();
  const TAfiClass& GetClass() const override { return Class(); }

  virtual int GetFileCount() const = 0;
  // The entry's file name or address; empty for an index out of range.
  virtual std::string GetFileName(int index) const = 0;
  // The entry's title; empty when it has none or for an index out of range.
  virtual std::string GetFileTitle(int index) const = 0;

  // Hands the entries over, leaving the playlist empty: a file list adds
  // them this way without holding two copies of a large playlist.
  virtual std::vector<TPlaylistEntry> TakeEntries();

  // Adds "Number of file" and one "Filename n" line per entry.
  void AddTechnicalInfo(TInfoLines& list, bool clearFirst) const override;

 protected:
  TAudioFilePlayList() = default;
};

}  // namespace zova
