// zova-cli playlist: lists the entries of files, folders, playlists and
// addresses as the player's playlist holds them.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "common/FunLib.h"
#include "media/AudioFileList.h"
#include "media/PlaylistBase.h"
#include "media/Url.h"

namespace zova::cli {

namespace {

constexpr const char* kPlaylistHelp = R"(Usage: zova-cli playlist [OPTIONS] SOURCE...

Adds each SOURCE to a playlist as the player does, then prints one line per
entry: its name, a tab, and its display title. A SOURCE is an audio file, a
folder (its audio files and those of its subfolders, sorted by path; the
playlists and text files inside are not read), a playlist file (M3U,
extended M3U, PLS, plain text list) or an address (http://, https://,
lastfm://; an address ending in .m3u or .pls is downloaded and its entries
added). Playlists inside playlists expand in their turn, at most 16 levels
deep.

Display titles come from the file's tags; otherwise they are guessed from the
file name and end in "*"; a title given by a playlist ends in "+". Passwords
in addresses are shown as "***".

Options:
  --sort KIND    sort the entries first: duration, title, album (album,
                 track, file name) or artist (artist, album, track, file name)
  --save FILE    save the playlist: extended M3U for a name ending in .m3u or
                 .m3u8 (titles and durations), PLS otherwise; written
                 atomically into an existing folder, readable by its owner
                 only when an address carries credentials
  -h, --help     this text
  -V, --version  the version
  --             ends the options (for sources that begin with "-")

Each name that could not be added is reported on standard error with the
reason. Exit codes: 0 every source was added; 1 a source was rejected (none
of its entries could be added) or the playlist could not be saved; 2 bad
options.

Examples:
  zova-cli playlist ~/Music/Album
  zova-cli playlist --sort album ~/Music --save ~/Music/all.m3u8
  zova-cli playlist radio.pls http://radio.example/live.m3u
)";

// Maps a sort name to its list column. It returns -1 for an unknown name, and RunPlaylist also
// uses -1 to mean "no sorting".
int SortKind(const std::string& text) {
  if (text == "duration") return TAudioFileList::kColDuration;
  if (text == "title") return TAudioFileList::kColTitle;
  if (text == "album") return TAudioFileList::kColAlbum;
  if (text == "artist") return TAudioFileList::kColArtist;
  return -1;
}

// Keeps one entry on one line.
std::string OneLine(const std::string& text) {
  // Tabs are escaped as well, since a tab separates name from title in the output. Other control
  // bytes become "?".
  std::string out;
  for (char c : text) {
    if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else if (c == '\t')
      out += "\\t";
    else if (static_cast<unsigned char>(c) < 0x20)
      out += '?';
    else
      out += c;
  }
  return out;
}

// A source as the player gets it: local paths made absolute.
std::string Absolute(const std::string& source) {
  // Empty text, absolute paths and addresses are kept as given. If making a path absolute fails,
  // the original text is used instead.
  if (source.empty() || source.front() == '/' || TPlaylistBase::IsAddress(source)) return source;
  std::error_code ec;
  auto path = std::filesystem::absolute(source, ec);
  return ec ? source : path.string();
}

// True for a name that asks for an M3U file.
bool IsM3UName(const std::string& name) {
  // The extension is lower-cased, so "ALL.M3U8" also counts as an M3U name.
  const std::string ext = AsciiLower(std::filesystem::path(name).extension().string());
  return ext == ".m3u" || ext == ".m3u8";
}

}  // namespace

int RunPlaylist(int argc, char** argv) {
  std::vector<std::string> sources;
  std::string saveTo;
  int sortKind = -1;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    int exitCode = 0;
    if (StandardOption(arg, kPlaylistHelp, exitCode)) return exitCode;
    // Both options take the next argument as their value. Given twice, the later one wins. An
    // unknown sort kind ends the run with a usage error.
    if (arg == "--sort" || arg == "--save") {
      if (i + 1 >= argc)
        return MissingValue("playlist", arg, arg == "--save" ? "a file name" : "a kind");
      std::string value = argv[++i];
      if (arg == "--save") {
        saveTo = value;
      } else if ((sortKind = SortKind(value)) < 0) {
        return UsageError("playlist",
                          "unknown sort kind '" + value + "' (duration, title, album, artist)");
      }
      continue;
    }
    if (arg == "--") {
      // Every argument after "--" is a source, so the loop ends here.
      for (++i; i < argc; ++i) sources.push_back(argv[i]);
      break;
    }
    if (IsOption(arg)) return UnknownOption("playlist", arg);
    sources.push_back(arg);
  }
  if (sources.empty()) return UsageError("playlist", "no source given");
  // The folder to save into must exist: a mistyped folder is not created.
  if (!saveTo.empty()) {
    std::error_code ec;
    // The folder is the parent of the absolute save path, so "out.pls" is checked against the
    // working folder.
    const std::filesystem::path folder = std::filesystem::absolute(saveTo, ec).parent_path();
    if (!std::filesystem::is_directory(folder, ec)) {
      std::fprintf(stderr, "zova-cli playlist: cannot save %s: the folder %s does not exist\n",
                   saveTo.c_str(), folder.c_str());
      return 1;
    }
  }

  TAudioFileList list;
  std::string current;
  // The handler captures current by reference, and current is updated before each Add. A message
  // about an entry nested inside a source therefore names the source first and then the entry. The
  // third argument is ignored.
  list.SetErrorHandler([&](const std::string& name, const std::string& reason, const std::string&) {
    std::string shown = OneLine(MaskCredentials(current));
    if (name != current) shown += ": " + OneLine(MaskCredentials(name));
    std::fprintf(stderr, "zova-cli playlist: %s: %s\n", shown.c_str(), OneLine(reason).c_str());
  });
  int status = 0;
  for (const auto& source : sources) {
    current = Absolute(source);
    // A negative result means the whole source was rejected. The status becomes 1, but the
    // remaining sources are still added.
    if (list.Add(current) < 0) {
      status = 1;
      std::fprintf(stderr, "zova-cli playlist: %s: rejected\n",
                   OneLine(MaskCredentials(current)).c_str());
    }
  }
  if (sortKind >= 0) list.Sort(sortKind);

  std::string out;
  // The listing is built in one string and written before saving, so it appears even when the save
  // fails.
  for (int i = 0; i < list.Count(); ++i) {
    out += OneLine(list.ColumnText(i, TAudioFileList::kColFileName));
    out += '\t';
    out += OneLine(list.ColumnText(i, TAudioFileList::kColTitle));
    out += '\n';
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);

  if (!saveTo.empty()) {
    std::string error;
    // The format follows the save name: .m3u or .m3u8 gets extended M3U, and any other name gets
    // PLS.
    if (!(IsM3UName(saveTo) ? list.SaveToM3U(saveTo, &error) : list.SaveToPLS(saveTo, &error))) {
      std::fprintf(stderr, "zova-cli playlist: cannot save %s: %s\n", saveTo.c_str(),
                   error.c_str());
      return 1;
    }
  }
  // Returns 0, or 1 if some source was rejected.
  return status;
}

}  // namespace zova::cli
