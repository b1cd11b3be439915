// zova-cli playlist: lists the entries of files, folders, playlists and
// addresses as the player's playlist holds them.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "media/AudioFileList.h"
#include "media/PlaylistBase.h"
#include "media/Url.h"

namespace zova::cli {

namespace {

constexpr const char* kPlaylistHelp = R"(Usage: zova-cli playlist [OPTIONS] SOURCE...

Adds each SOURCE to a playlist as the player does, then prints one line per
entry: its name, a tab, and its display title. A SOURCE is an audio file, a
folder (its playable files, sorted by name), a playlist file (M3U, extended
M3U, PLS, plain text list) or an address (http://, https://, lastfm://; an
address ending in .m3u or .pls is downloaded and its entries added).
Playlists inside playlists expand in their turn, at most 16 levels deep.

Display titles come from the file's tags; otherwise they are guessed from the
file name and end in "*"; a title given by a playlist ends in "+". Passwords
in addresses are shown as "***".

Options:
  --sort KIND   sort the entries first: duration, title, album or artist
  --save FILE   save the playlist as a PLS file (written atomically; readable
                by its owner only when an address carries credentials)
  -h, --help    this text

Each name that could not be added is reported on standard error with the
reason. Exit codes: 0 every source was added; 1 a source was rejected (none
of its entries could be added) or the playlist could not be saved; 2 bad
options.
)";

int SortKind(const std::string& text) {
  if (text == "duration") return TAudioFileList::kColDuration;
  if (text == "title") return TAudioFileList::kColTitle;
  if (text == "album") return TAudioFileList::kColAlbum;
  if (text == "artist") return TAudioFileList::kColArtist;
  return -1;
}

// Keeps one entry on one line.
std::string OneLine(const std::string& text) {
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
  if (source.empty() || source.front() == '/' || TPlaylistBase::IsAddress(source)) return source;
  std::error_code ec;
  auto path = std::filesystem::absolute(source, ec);
  return ec ? source : path.string();
}

}  // namespace

int RunPlaylist(int argc, char** argv) {
  std::vector<std::string> sources;
  std::string saveTo;
  int sortKind = -1;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      std::fputs(kPlaylistHelp, stdout);
      return 0;
    }
    if (arg == "--sort" || arg == "--save") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "zova-cli playlist: %s needs a value\n", arg.c_str());
        return 2;
      }
      std::string value = argv[++i];
      if (arg == "--save") {
        saveTo = value;
      } else if ((sortKind = SortKind(value)) < 0) {
        std::fprintf(stderr,
                     "zova-cli playlist: unknown sort kind '%s' (duration, title, album, "
                     "artist)\n",
                     value.c_str());
        return 2;
      }
      continue;
    }
    if (arg == "--") {
      for (++i; i < argc; ++i) sources.push_back(argv[i]);
      break;
    }
    if (arg.size() > 1 && arg[0] == '-') {
      std::fprintf(stderr, "zova-cli playlist: unknown option '%s'\n", arg.c_str());
      return 2;
    }
    sources.push_back(arg);
  }
  if (sources.empty()) {
    std::fputs(kPlaylistHelp, stderr);
    return 2;
  }

  TAudioFileList list;
  std::string current;
  list.SetErrorHandler([&](const std::string& name, const std::string& reason, const std::string&) {
    std::string shown = OneLine(MaskCredentials(current));
    if (name != current) shown += ": " + OneLine(MaskCredentials(name));
    std::fprintf(stderr, "zova-cli playlist: %s: %s\n", shown.c_str(), OneLine(reason).c_str());
  });
  int status = 0;
  for (const auto& source : sources) {
    current = Absolute(source);
    if (list.Add(current) < 0) {
      status = 1;
      std::fprintf(stderr, "zova-cli playlist: %s: rejected\n",
                   OneLine(MaskCredentials(current)).c_str());
    }
  }
  if (sortKind >= 0) list.Sort(sortKind);

  std::string out;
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
    if (!list.SaveToPLS(saveTo, &error)) {
      std::fprintf(stderr, "zova-cli playlist: cannot save %s: %s\n", saveTo.c_str(),
                   error.c_str());
      return 1;
    }
  }
  return status;
}

}  // namespace zova::cli
