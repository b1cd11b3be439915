#pragma once

#include <string>
#include <string_view>

namespace zova {

// Where the relative entries of a playlist point, and how an entry as written
// becomes a name to open. Entries use "/" or "\" (lists made on Windows) as
// separators.
//  - A playlist file: relative entries are resolved against its folder;
//    absolute paths and addresses are taken as they are.
//  - A playlist downloaded from an address: relative entries are resolved
//    against that address ("song.mp3" in "http://h/d/list.m3u" is
//    "http://h/d/song.mp3", "/x.mp3" is "http://h/x.mp3"); entries naming
//    local files ("file:" addresses, drive paths) are dropped, so a remote
//    list can never point into this machine's folders.
// An entry is an address when it starts with a scheme followed by "//"
// ("http://", "smb://") or with "file:", "http:", "https:" or "lastfm:";
// "Artist: Song.mp3" is a relative file name.
class TPlaylistBase {
 public:
  // `playlistName`: the playlist's path (a bare name is in the current
  // folder) or the address it was downloaded from.
  explicit TPlaylistBase(const std::string& playlistName);

  bool IsRemote() const { return remote_; }
  // The folder (with a trailing "/") or the address folder.
  const std::string& Folder() const { return folder_; }

  // The name to open for `entry`; empty when the entry is dropped.
  std::string Resolve(std::string_view entry) const;

  // True when `entry` starts with an address scheme (see above).
  static bool IsAddress(std::string_view entry);

 private:
  bool remote_ = false;
  std::string folder_;  // "/music/lists/" or "http://h:8000/d/"
  std::string root_;    // "http://h:8000" for a remote playlist
};

}  // namespace zova
