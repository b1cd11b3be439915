#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "media/AudioFile.h"

namespace zova {

// The player's playlist: an ordered list of TAudioFile entries with a
// current entry and a loop flag. Adding a playlist file, a folder or a
// playlist address adds the entries it names (nested playlists expand in
// their turn), never the playlist itself.
//
// Entries are shared pointers so that a reader still playing an entry can
// keep it alive after it was removed from the list (GetShared). The list
// registered with SetCurrentList is the one the engine's "SETFILEID"
// indexes. One thread at a time.
class TAudioFileList {
 public:
  // Column and sort kinds (ColumnText, Sort).
  enum TColumn {
    kColFileName = 0,   // the name as stored (credentials masked)
    kColShortName = 1,  // without its folder
    kColFormat = 2,     // DescribeFormat
    kColNumber = 3,     // index + 1, at least two digits
    kColChannelMode = 4,
    kColSampleRate = 5,  // "44100 hz"
    kColBitRate = 6,     // "128 kbps"
    kColDuration = 7,    // FormatDuration
    kColTitle = 8,       // GetSongInfo
    kColAlbum = 9,
    kColArtist = 10,
    kColTrack = 11,
    kColYear = 12,
    kColGenre = 13,
    kColComment = 14,
  };

  // Playlists nest at most this deep; a playlist that names itself,
  // directly or through others, is not expanded again.
  static constexpr int kMaxNesting = 16;
  // Most names examined by one Add (entries of all nested playlists), and
  // most playlists expanded by it: playlists naming others many times over
  // cannot make an addition run for ever.
  static constexpr long kMaxNamesPerAdd = 2'000'000;
  static constexpr int kMaxPlaylistsPerAdd = 10'000;

  // Told about each name that could not be added: the name (as written: an
  // address may carry a password, see MaskCredentials), why, and the text to
  // show the user when there is one (an unknown extension).
  using TErrorHandler = std::function<void(const std::string& name, const std::string& reason,
                                           const std::string& message)>;

  TAudioFileList() = default;
  ~TAudioFileList();
  TAudioFileList(const TAudioFileList&) = delete;
  TAudioFileList& operator=(const TAudioFileList&) = delete;

  // The process's current list (the player's playlist), or none.
  static TAudioFileList* CurrentList();
  static void SetCurrentList(TAudioFileList* list);

  void SetErrorHandler(TErrorHandler handler) { onError_ = std::move(handler); }

  // Adds a file, folder, playlist file or address. Answers the current index
  // afterwards, or -1 when nothing was added. When there was no current
  // entry, the first entry added becomes current.
  int Add(const std::string& name);
  int AddFile(const std::string& name) { return Add(name); }
  // Add for each name; answers how many added something, -1 for no names.
  int AddStrings(const std::vector<std::string>& names);
  int AddFiles(const std::vector<std::string>& names) { return AddStrings(names); }

  void Clear();
  int Count() const { return static_cast<int>(entries_.size()); }
  // The entry at `index`, or none out of range.
  TAudioFile* Get(int index) const;
  std::shared_ptr<TAudioFile> GetShared(int index) const;
  TAudioFile* Current() const { return Get(current_); }
  int CurrentIndex() const { return current_; }

  // Takes effect for -1 and for indexes below Count.
  void SetCurrent(int index);
  void First();
  void Last();
  // To the next entry; at the last one, to the first with the loop flag
  // (true), else false.
  bool Next();
  // To the previous entry; at the first one, to the last with the loop flag.
  void Previous();
  void Prev() { Previous(); }
  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }

  // Removes an entry. Deleting the current entry makes the previous one
  // current (the next one when it was the first); the current index follows
  // its entry otherwise.
  void Delete(int index);
  // Deletes the entries at `indexes` (positions in the list as it is now).
  void DeleteMany(const std::vector<int>& indexes);
  // Moves an entry; the current index follows the current entry.
  void Move(int from, int to);
  // By duration (kColDuration), title, album or artist (kColTitle,
  // kColAlbum, kColArtist, from GetSongInfo, ASCII case ignored); other kinds
  // do nothing. By album: album, track number, file name; by artist: artist,
  // album, track number, file name. Equal entries keep their order; the
  // current index follows the current entry.
  void Sort(int kind);
  // Deletes every entry that is not valid or not playable; true when any was.
  bool RemoveInvalid();

  // Title, album and artist for display: from the tags when there are, else
  // guessed from the file name ("01 - Song - Band", "Band - Song") and the
  // folder name, the guesses ending in "*"; a playlist title ends in "+".
  static void GetSongInfo(const TAudioFile& entry, std::string& title, std::string& album,
                          std::string& artist);
  // "Artist - Title" for display (the title alone without an artist, the
  // file name without a title); a title that already begins with its artist
  // and " - " (a playlist entry's "Artist - Title") is shown as it is.
  static std::string DisplayName(const TAudioFile& entry);
  // The text of one column for an entry; empty out of range.
  std::string ColumnText(int index, int kind) const;
  // The format description of the entry's information class.
  static std::string DescribeFormat(const TAudioFile& entry);

  // The rows a list view shows from entry `first` on: one text per kind, and
  // the image index 5 for entries that are not valid or not playable (-1
  // otherwise).
  struct TRow {
    std::vector<std::string> columns;
    int imageIndex = -1;
  };
  std::vector<TRow> Rows(const std::vector<int>& kinds, int first) const;

  // Writes the list as a PLS file (atomically; mode 0600 when an entry's
  // address carries credentials). False with `error` set on failure, the
  // previous file then left as it was.
  bool SaveToPLS(const std::string& fileName, std::string* error = nullptr) const;
  // Writes the list as an extended M3U file (LF line ends, UTF-8): "#EXTM3U",
  // then per entry "#EXTINF:" with its duration in whole seconds (-1 when
  // unknown) and its title, then its name. The title is the entry's playlist
  // title, else "Artist - Title" from its tags, else nothing. Atomic, and
  // mode 0600 as SaveToPLS.
  bool SaveToM3U(const std::string& fileName, std::string* error = nullptr) const;

 private:
  struct TAddState;
  bool AddName(const std::string& name, const std::string* title, TAddState& state, int depth);
  void Report(const std::string& name, const std::string& reason, const std::string& message = {});
  int IndexOf(const TAudioFile* entry) const;

  std::vector<std::shared_ptr<TAudioFile>> entries_;
  int current_ = -1;
  bool loop_ = false;
  TErrorHandler onError_;
};

}  // namespace zova
