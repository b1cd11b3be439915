/*
 * Keeps an ordered list of shared TAudioFile entries with a current index (-1 when there is none),
 * adds names by opening them and expanding playlists recursively under budgets, and derives
 * display columns, sort keys and PLS or M3U text from each entry's information object. Add creates
 * one TAddState that every recursive AddName shares, so limits, loop detection and once-only
 * reports span the whole addition. GetSongInfo fills a missing title, album or artist from the
 * file or URL name, marked with "*", and Sort, ColumnText and DisplayName rely on it. A
 * process-wide atomic pointer records the current list.
 */
#include "media/AudioFileList.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <tuple>

#include "common/AtomicFile.h"
#include "common/FunLib.h"
#include "media/AudioFilePlayList.h"
#include "media/Classifier.h"
#include "media/FormatRegistry.h"
#include "media/PlaylistBase.h"

namespace zova {

namespace {

// Set by SetCurrentList; the destructor clears it with a compare-exchange, so a list being
// destroyed clears its own pointer but leaves a different list that was set later.
std::atomic<TAudioFileList*> gCurrentList{nullptr};

// The last "/" component of a name, without its extension.
std::string BaseNameWithoutExtension(std::string_view name) {
  // Example: "/music/a/01 - Song.mp3" gives "01 - Song"; "dir/.hidden" gives an empty string
  // because its only dot is at the start.
  size_t slash = name.rfind('/');
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  return std::string(name);
}

// Tells a track-number field apart from a name field in "a - b - c" file names.
bool IsNumber(const std::string& text) {
  long long value;
  return ParseInt64(text, value);
}

// "a - b - c" cut at each " - ".
std::vector<std::string> SplitDashes(const std::string& text) {
  // Example: "Artist - Album - Title" gives three fields; text without " - " gives one field
  // holding it whole; a trailing " - " gives a last empty field.
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    size_t at = text.find(" - ", start);
    if (at == std::string::npos) {
      fields.push_back(text.substr(start));
      return fields;
    }
    fields.push_back(text.substr(start, at - start));
    start = at + 3;
  }
}

// A name as a PLS "File" value: names that the format cannot hold as they
// are (line breaks, blanks at either end, which readers trim) are written as
// "file:" addresses with those bytes encoded; everything else as stored.
std::string PlsFileValue(const std::string& name) {
  // Plain means non-empty, with no blank or control byte at either end and no CR or LF inside; "
  // song.mp3" is therefore not plain.
  bool plain = !name.empty() && static_cast<unsigned char>(name.front()) > ' ' &&
               static_cast<unsigned char>(name.back()) > ' ' &&
               name.find_first_of("\r\n") == std::string::npos;
  // Addresses are written unchanged, and so is a local name that LocalPathToUrl cannot convert.
  if (plain || TPlaylistBase::IsAddress(name)) return name;
  TRUrl url;
  if (!LocalPathToUrl(name, url)) return name;
  // The path is percent-encoded so that blanks and line breaks survive the line-based format.
  return "file://" + UrlEncode("/" + url.Path, false);
}

// Titles follow "TitleN=" or "#EXTINF:...," on a single line, so each CR or LF becomes a blank.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  return text;
}

}  // namespace

// State for one Add call, shared by every nested AddName: the classify limits, the chain of open
// playlist keys for loop detection, and name and playlist budgets that count down over the whole
// addition, not per playlist.
struct TAudioFileList::TAddState {
  TClassifyContext classify;
  std::vector<std::string> chain;  // the playlists being expanded
  long namesLeft = kMaxNamesPerAdd;
  int playlistsLeft = kMaxPlaylistsPerAdd;
  // Keeps the name-budget message to a single report per addition.
  bool budgetReported = false;
  std::set<std::string> reported;  // playlists refused once already
};

TAudioFileList::~TAudioFileList() {
  // compare_exchange_strong needs an lvalue for the expected value; another list set as current in
  // the meantime stays current.
  TAudioFileList* self = this;
  gCurrentList.compare_exchange_strong(self, nullptr);
}

TAudioFileList* TAudioFileList::CurrentList() {
  return gCurrentList.load();
}

void TAudioFileList::SetCurrentList(TAudioFileList* list) {
  gCurrentList.store(list);
}

void TAudioFileList::Report(const std::string& name, const std::string& reason,
                            const std::string& message) {
  if (onError_) onError_(name, reason, message);
}

int TAudioFileList::Add(const std::string& name) {
  TAddState state;
  // Answers the current index after a success, not the index of the added entry; AddName sets
  // current_ only when it was -1.
  return AddName(name, nullptr, state, 0) ? current_ : -1;
}

bool TAudioFileList::AddName(const std::string& name, const std::string* title, TAddState& state,
                             int depth) {
  // Once the budget is spent, every further name in this addition is dropped, and only the first
  // one is reported.
  if (state.namesLeft <= 0) {
    if (!state.budgetReported) Report(name, "too many names in one addition");
    state.budgetReported = true;
    return false;
  }
  --state.namesLeft;
  auto file = std::make_shared<TAudioFile>();
  // The open uses the shared classify context; a playlist may come back already read as its
  // information object.
  if (!file->Open(name, &state.classify)) {
    Report(name, file->LastError(), file->LastMessage());
    return false;
  }
  auto* playlist = dynamic_cast<TAudioFilePlayList*>(file->Info());
  // Only information that is not a playlist becomes an entry; the playlist entry title, when there
  // is one, is stored on it for display and saving.
  if (playlist == nullptr) {
    if (title != nullptr) file->Info()->SetPlaylistTitle(*title);
    entries_.push_back(std::move(file));
    if (current_ < 0) current_ = Count() - 1;
    return true;
  }

  // A playlist: its entries are added instead.
  std::string key = file->LocalPath();
  // The loop key is the canonical local path, so "a/../list.m3u" and "list.m3u" match; addresses
  // use the name, and a path that cannot be made canonical is used as given.
  if (key.empty()) {
    key = name;
  } else {
    std::error_code ec;
    auto canonical = std::filesystem::weakly_canonical(key, ec);
    if (!ec) key = canonical.string();
  }
  std::string refusal;
  // Checks run in order: a loop first, then depth, then the playlist budget; only the first
  // refusal that applies is reported.
  if (std::find(state.chain.begin(), state.chain.end(), key) != state.chain.end())
    refusal = "the playlist contains itself";
  else if (depth >= kMaxNesting)
    refusal = "playlists nested more than " + std::to_string(kMaxNesting) + " deep";
  else if (state.playlistsLeft <= 0)
    refusal = "too many nested playlists in one addition";
  if (!refusal.empty()) {
    // Each refused playlist is reported once per addition.
    if (state.reported.insert(refusal + '\n' + key).second) Report(name, refusal);
    return false;
  }
  --state.playlistsLeft;
  std::vector<TPlaylistEntry> entries = playlist->TakeEntries();
  // Releasing the TAudioFile here frees the playlist's information before any of its entries are
  // opened.
  file.reset();  // only the entries are needed now
  if (entries.empty()) {
    Report(name, "the playlist names no file");
    return false;
  }
  state.chain.push_back(std::move(key));
  // Room for the entries at once: a large playlist does not grow the list in steps.
  if (entries_.size() + entries.size() > entries_.capacity())
    entries_.reserve(std::max(entries_.size() + entries.size(), entries_.capacity() * 2));
  // The names are taken from the back of the reversed vector, which shrinks as
  // the list grows: a large playlist never holds its names and its files at once.
  std::reverse(entries.begin(), entries.end());
  bool any = false;
  while (!entries.empty()) {
    const TPlaylistEntry entry = std::move(entries.back());
    entries.pop_back();
    // When the reversed vector has more than 4096 slots and is less than half used, its storage is
    // cut back.
    if (entries.capacity() > 4096 && entries.size() < entries.capacity() / 2)
      entries.shrink_to_fit();
    if (AddName(entry.file, &entry.title, state, depth + 1)) any = true;
  }
  // The chain holds only the playlists currently open, so one playlist named twice by siblings is
  // not treated as a loop.
  state.chain.pop_back();
  // True when at least one entry was added, at any depth.
  return any;
}

int TAudioFileList::AddStrings(const std::vector<std::string>& names) {
  // An empty vector gives -1, while a vector whose names all fail gives 0.
  if (names.empty()) return -1;
  int added = 0;
  for (const auto& name : names)
    if (Add(name) != -1) ++added;
  return added;
}

void TAudioFileList::Clear() {
  entries_.clear();
  current_ = -1;
}

TAudioFile* TAudioFileList::Get(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return entries_[static_cast<size_t>(index)].get();
}

std::shared_ptr<TAudioFile> TAudioFileList::GetShared(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return entries_[static_cast<size_t>(index)];
}

void TAudioFileList::SetCurrent(int index) {
  // -1 is accepted and means no current entry; any other value out of range is ignored.
  if (index >= -1 && index < Count()) current_ = index;
}

void TAudioFileList::First() {
  current_ = entries_.empty() ? -1 : 0;
}

void TAudioFileList::Last() {
  current_ = Count() - 1;
}

bool TAudioFileList::Next() {
  if (entries_.empty()) return false;
  // From -1 this moves to 0; at the last entry it wraps to 0 only when loop_ is set.
  if (current_ < Count() - 1) {
    ++current_;
    return true;
  }
  if (!loop_) return false;
  current_ = 0;
  return true;
}

void TAudioFileList::Previous() {
  if (entries_.empty()) return;
  // At the first entry, or with none current (-1), it wraps to the last entry only when loop_ is
  // set.
  if (current_ > 0)
    --current_;
  else if (loop_)
    current_ = Count() - 1;
}

void TAudioFileList::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  // Deleting the current entry moves current_ to the entry before it or, at index 0, to the entry
  // after it. Example: with current 0 of 3, deleting 0 sets current_ to 1, and the decrement below
  // brings it to 0, the former second entry.
  if (index == current_) current_ = index > 0 ? index - 1 : (Count() > 1 ? 1 : -1);
  entries_.erase(entries_.begin() + index);
  if (entries_.empty())
    current_ = -1;
  else if (current_ >= index)
    --current_;
}

int TAudioFileList::IndexOf(const TAudioFile* entry) const {
  for (int i = 0; i < Count(); ++i)
    if (entries_[static_cast<size_t>(i)].get() == entry) return i;
  return -1;
}

void TAudioFileList::DeleteMany(const std::vector<int>& indexes) {
  // Indexes become entry pointers first because each Delete shifts the later indexes; an invalid
  // index is skipped, and a duplicate finds no entry the second time.
  std::vector<const TAudioFile*> doomed;
  for (int index : indexes)
    if (const TAudioFile* entry = Get(index)) doomed.push_back(entry);
  for (const TAudioFile* entry : doomed) {
    int at = IndexOf(entry);
    if (at >= 0) Delete(at);
  }
}

void TAudioFileList::Move(int from, int to) {
  // The entry at from moves to to and the entries between shift by one: moving 1 to 3 in a,b,c,d,e
  // gives a,c,d,b,e.
  if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to) return;
  const TAudioFile* current = Current();
  auto first = entries_.begin();
  if (from < to)
    std::rotate(first + from, first + from + 1, first + to + 1);
  else
    std::rotate(first + to, first + from, first + from + 1);
  // The current entry is found again by pointer after the rotation.
  current_ = current ? IndexOf(current) : current_;
}

void TAudioFileList::Sort(int kind) {
  // Any other column kind leaves the list as it is.
  if (kind != kColDuration && kind != kColTitle && kind != kColAlbum && kind != kColArtist) return;
  // Albums keep their track order: by album, then track, then file name; by
  // artist, then album, then track, then file name.
  struct TKeyed {
    std::string text, album, name;
    int track = 0;
    double duration = 0;
    std::shared_ptr<TAudioFile> entry;
  };
  const TAudioFile* current = Current();
  std::vector<TKeyed> keyed;
  keyed.reserve(entries_.size());
  std::string title, album, artist;
  for (auto& entry : entries_) {
    TKeyed k;
    if (kind == kColDuration) {
      k.duration = entry->Info() ? entry->Info()->GetDuration() : 0;
      // A non-finite duration sorts as 0.
      if (!std::isfinite(k.duration)) k.duration = 0;
    } else {
      GetSongInfo(*entry, title, album, artist);
      // Keys compare in ASCII lower case; when sorting by title, album, track and name stay empty,
      // so equal titles keep their order under the stable sort.
      k.text = AsciiLower(kind == kColTitle ? title : kind == kColAlbum ? album : artist);
      if (kind == kColAlbum || kind == kColArtist) {
        if (kind == kColArtist) k.album = AsciiLower(album);
        k.track = entry->Info() ? entry->Info()->GetTrack() : 0;
        k.name = entry->FileName();
      }
    }
    // Entries are moved out of entries_ here and put back below; entries_ keeps its size but holds
    // empty pointers until then.
    k.entry = std::move(entry);
    keyed.push_back(std::move(k));
  }
  if (kind == kColDuration)
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const TKeyed& a, const TKeyed& b) { return a.duration < b.duration; });
  else
    std::stable_sort(keyed.begin(), keyed.end(), [](const TKeyed& a, const TKeyed& b) {
      // Example when sorting by artist: artist "b" with album "x", track 2 comes after "b", "x",
      // track 1 and before "b", "y", track 1.
      return std::tie(a.text, a.album, a.track, a.name) <
             std::tie(b.text, b.album, b.track, b.name);
    });
  for (size_t i = 0; i < keyed.size(); ++i) {
    entries_[i] = std::move(keyed[i].entry);
    // current_ follows its entry to the entry's new place.
    if (entries_[i].get() == current) current_ = static_cast<int>(i);
  }
}

bool TAudioFileList::RemoveInvalid() {
  bool any = false;
  // Runs backwards so the index shifts caused by Delete never skip an entry.
  for (int i = Count() - 1; i >= 0; --i) {
    const TAudioFile& entry = *entries_[static_cast<size_t>(i)];
    if (!entry.IsValid() || !entry.Playable()) {
      Delete(i);
      any = true;
    }
  }
  return any;
}

void TAudioFileList::GetSongInfo(const TAudioFile& entry, std::string& title, std::string& album,
                                 std::string& artist) {
  title.clear();
  album.clear();
  artist.clear();
  // An entry that is not valid gets three empty strings.
  if (!entry.IsValid()) return;
  const TAudioFileInfo& info = *entry.Info();
  title = std::string(TrimBlanks(info.GetDisplayTitle()));
  // Tag values come first; album and artist are read only when the entry has tags, and any field
  // still empty is guessed below with a "*" mark.
  if (info.HasTags()) {
    album = std::string(TrimBlanks(info.GetAlbum()));
    artist = std::string(TrimBlanks(info.GetArtist()));
  }
  // For stream and radio entries the name comes from the URL, and no folder is used as the album.
  bool address = info.AudioType() == TAudioType::Net || info.AudioType() == TAudioType::Radio;
  std::string path = address ? std::string() : entry.LocalPath();
  // A local entry without a local path falls back to its file name.
  if (path.empty() && !address) path = entry.FileName();
  if (title.empty() || album.empty() || artist.empty()) {
    std::string base;
    if (!address) {
      base = BaseNameWithoutExtension(path);
    } else {
      const TRUrl& url = entry.Url();
      // Uses the URL path, else the host, else the whole URL with its credentials masked; trailing
      // slashes are dropped, so a path ending in "/radio/" gives "radio".
      std::string text = !url.Path.empty()   ? url.Path
                         : !url.Host.empty() ? url.Host
                                             : MaskCredentials(url.Url);
      while (text.size() > 1 && text.back() == '/') text.pop_back();
      std::string last = BaseNameWithoutExtension(text);
      // A name such as ".x" has an empty base, and then the whole text is used.
      base = last.empty() ? text : last;
    }
    std::replace(base.begin(), base.end(), '_', ' ');
    auto fill = [](std::string& out, const std::string& value) {
      // Only empty fields are filled, so tag values always win over guesses.
      if (out.empty()) out = value + "*";
    };
    std::vector<std::string> fields = SplitDashes(base);
    // Example: "Band_Name - 03 - Song" becomes "Band Name - 03 - Song", giving artist "Band Name*"
    // and title "Song*", with 03 not taken as the album. "07 - Title" gives only a title, and any
    // fields past the third are ignored.
    if (fields.size() == 1) {
      fill(title, base);
    } else if (fields.size() == 2) {
      if (!IsNumber(fields[0])) fill(artist, fields[0]);
      fill(title, fields[1]);
    } else if (IsNumber(fields[0])) {
      fill(title, fields[1]);
      fill(artist, fields[2]);
    } else {
      fill(artist, fields[0]);
      if (!IsNumber(fields[1])) fill(album, fields[1]);
      fill(title, fields[2]);
    }
  }
  // With no album, a local entry takes its folder's name: "/music/Live/track.ogg" gives album
  // "Live*", while a file at the root gives none.
  if (album.empty() && !address) {
    std::string folder = std::filesystem::path(path).parent_path().filename().string();
    if (!folder.empty() && folder != "/") album = folder + "*";
  }
  // Trimmed again because a guessed field can start with blanks, for example from leading
  // underscores.
  title = std::string(TrimBlanks(title));
  album = std::string(TrimBlanks(album));
  artist = std::string(TrimBlanks(artist));
}

std::string TAudioFileList::DisplayName(const TAudioFile& entry) {
  std::string title, album, artist;
  GetSongInfo(entry, title, album, artist);
  // With no title, the last "/" part of the masked file name is shown, or the whole name when it
  // ends in "/".
  if (title.empty()) {
    const std::string name = MaskCredentials(entry.FileName());
    const size_t slash = name.rfind('/');
    title = slash == std::string::npos || slash + 1 == name.size() ? name : name.substr(slash + 1);
  }
  if (artist.empty()) return title;
  // A title that already names its artist ("Artist - Title" from a playlist
  // entry) is shown as it is, not as "Artist - Artist - Title".
  std::string bare = artist;
  // The "*" guess mark is dropped before the comparison.
  if (!bare.empty() && bare.back() == '*') bare.pop_back();
  bare = std::string(TrimBlanks(bare));
  // Example: artist "Band*" and title "band - Song" show as "band - Song", because the comparison
  // ignores case.
  if (!bare.empty() && title.size() > bare.size() + 3 &&
      EqualsNoCase(std::string_view(title).substr(0, bare.size()), bare) &&
      title.compare(bare.size(), 3, " - ") == 0)
    return title;
  return artist + " - " + title;
}

std::string TAudioFileList::DescribeFormat(const TAudioFile& entry) {
  if (entry.Info() == nullptr) return {};
  return TFormatRegistry::Instance().DescribeInfoClass(entry.Info()->GetClass());
}

std::string TAudioFileList::ColumnText(int index, int kind) const {
  const TAudioFile* entry = Get(index);
  if (entry == nullptr) return {};
  const TAudioFileInfo* info = entry->Info();
  std::string title, album, artist;
  switch (kind) {
    case kColFileName:
      return MaskCredentials(entry->FileName());
    case kColShortName: {
      std::string name = MaskCredentials(entry->FileName());
      size_t slash = name.rfind('/');
      return slash == std::string::npos ? name : name.substr(slash + 1);
    }
    case kColFormat:
      return DescribeFormat(*entry);
    case kColNumber: {
      char buffer[16];
      // "%.2d" pads to at least two digits: index 0 shows "01" and index 99 shows "100".
      std::snprintf(buffer, sizeof buffer, "%.2d", index + 1);
      return buffer;
    }
    case kColChannelMode:
      return info ? info->GetChannelMode() : std::string();
    case kColSampleRate:
      // An entry without information still shows "0 hz", not an empty cell.
      return std::to_string(info ? info->GetSampleRate() : 0) + " hz";
    case kColBitRate:
      return std::to_string(info ? info->GetBitRate() : 0) + " kbps";
    case kColDuration: {
      if (!info) return {};
      // A stream or radio that did not tell its length has none to show.
      const bool stream =
          info->AudioType() == TAudioType::Net || info->AudioType() == TAudioType::Radio;
      // Written as !(d > 0) so that a NaN duration also gives an empty cell.
      if (stream && !(info->GetDuration() > 0)) return {};
      return FormatDuration(info->GetDuration());
    }
    case kColTitle:
      GetSongInfo(*entry, title, album, artist);
      return title;
    case kColAlbum:
      GetSongInfo(*entry, title, album, artist);
      return album;
    case kColArtist:
      GetSongInfo(*entry, title, album, artist);
      return artist;
    case kColTrack:
      return std::to_string(info ? info->GetTrack() : 0);
    case kColYear:
      return info ? info->GetYear() : std::string();
    case kColGenre:
      return info ? info->GetGenre() : std::string();
    case kColComment:
      return info ? info->GetComment() : std::string();
    default:
      return {};
  }
}

std::vector<TAudioFileList::TRow> TAudioFileList::Rows(const std::vector<int>& kinds,
                                                       int first) const {
  std::vector<TRow> rows;
  if (kinds.empty()) return rows;
  // One row per entry from first (a negative value is taken as 0) to the end, with the columns in
  // the order of kinds.
  for (int i = std::max(first, 0); i < Count(); ++i) {
    TRow row;
    for (int kind : kinds) row.columns.push_back(ColumnText(i, kind));
    const TAudioFile& entry = *entries_[static_cast<size_t>(i)];
    // Image 5 marks an entry that is not valid or not playable; -1 means no image.
    row.imageIndex = entry.IsValid() && entry.Playable() ? -1 : 5;
    rows.push_back(std::move(row));
  }
  return rows;
}

bool TAudioFileList::SaveToPLS(const std::string& fileName, std::string* error) const {
  std::string text;
  text.reserve(64 + entries_.size() * 96);
  text += "[playlist]\r\nNumberOfEntries=";
  text += std::to_string(entries_.size());
  text += "\r\n";
  bool secret = false;
  for (size_t i = 0; i < entries_.size(); ++i) {
    const TAudioFile& entry = *entries_[i];
    std::string n = std::to_string(i + 1);
    // NumberOfEntries counts every entry, but Title and Length lines are written only for entries
    // that have information.
    text.append("File").append(n).append("=").append(PlsFileValue(entry.FileName())).append("\r\n");
    if (const TAudioFileInfo* info = entry.Info()) {
      text.append("Title").append(n).append("=").append(OneLine(info->PlaylistTitle()));
      text.append("\r\n");
      double duration = info->GetDuration();
      // Rounded to whole seconds; a NaN, infinite or huge duration is written as 0, so the cast
      // stays within range.
      long long seconds = std::isfinite(duration) && std::fabs(duration) < 1e15
                              ? static_cast<long long>(std::nearbyint(duration))
                              : 0;
      text.append("Length").append(n).append("=").append(std::to_string(seconds)).append("\r\n");
    }
    // Only a remote entry with credentials in its URL counts; one such entry makes the written
    // file mode 0600 instead of 0644.
    secret = secret || (!entry.IsLocalPath() && HasCredentials(entry.Url()));
  }
  return WriteFileAtomically(fileName, text, secret ? 0600 : 0644, error);
}

bool TAudioFileList::SaveToM3U(const std::string& fileName, std::string* error) const {
  std::string text = "#EXTM3U\n";
  text.reserve(16 + entries_.size() * 96);
  bool secret = false;
  for (const auto& shared : entries_) {
    const TAudioFile& entry = *shared;
    // -1 marks an unknown length in the EXTINF line; only positive finite durations are written as
    // seconds.
    long long seconds = -1;
    std::string title;
    if (const TAudioFileInfo* info = entry.Info()) {
      const double duration = info->GetDuration();
      if (std::isfinite(duration) && duration > 0 && duration < 1e15)
        seconds = static_cast<long long>(std::nearbyint(duration));
      // The playlist title is preferred, else "Artist - Title" from the tags, or whichever of the
      // two is set.
      title = std::string(TrimBlanks(info->PlaylistTitle()));
      if (title.empty() && info->HasTags()) {
        const std::string artist(TrimBlanks(info->GetArtist())), song(TrimBlanks(info->GetTitle()));
        title = artist.empty() || song.empty() ? artist + song : artist + " - " + song;
      }
    }
    text.append("#EXTINF:").append(std::to_string(seconds)).append(",");
    text.append(OneLine(title)).append("\n");
    text.append(PlsFileValue(entry.FileName())).append("\n");
    secret = secret || (!entry.IsLocalPath() && HasCredentials(entry.Url()));
  }
  return WriteFileAtomically(fileName, text, secret ? 0600 : 0644, error);
}

}  // namespace zova
