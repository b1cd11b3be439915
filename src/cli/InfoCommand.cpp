// zova-cli info: what the player knows about audio files.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "common/FunLib.h"
#include "media/AudioFileInfo.h"
#include "media/Classifier.h"
#include "media/FileByteSource.h"
#include "media/FormatRegistry.h"

namespace zova::cli {

namespace {

// Handed to StandardOption together with each argument, until "--" ends the options.
constexpr const char* kInfoHelp = R"(Usage: zova-cli info [--json] FILE...

Prints what the player shows about each audio file (MP3, Ogg Vorbis, WAV,
ASF/WMA, MOD, XM, IT): for each file its name, then one "name=value unit" line
per piece of information (format, audio type, validity, channel mode, sample
rate, bit rate, duration, the format's own details, then the tags), and an
empty line between files. The format comes from the file's extension.

A file that cannot be read, has an unknown extension or is not valid in its
format gets an "Error=" line saying why.

Options:
  --json         one JSON array with an object per file, for scripts: "file",
                 "format", "audioType", "valid", "channelMode", "sampleRate"
                 (Hz), "bitRate" (kbit/s), "duration" (seconds), "tags" (null
                 when the file has none), "details" (every information line
                 by name) and, for a file that failed, "error"
  -h, --help     this text
  -V, --version  the version
  --             ends the options (for files that begin with "-")

Exit codes: 0 every file described, 1 some file failed, 2 bad options.

Examples:
  zova-cli info song.mp3
  zova-cli info ~/Music/Album/*.ogg
  zova-cli info --json song.mp3 | jq '.[0].duration'
)";

// One file's outcome: an empty error means success. format stays empty when the extension matched
// no usable class, and info stays null whenever Describe stopped before creating a reader, so both
// printers test each part before using it.
struct TFileReport {
  std::string file;
  std::string error;
  std::string format;
  std::unique_ptr<TAudioFileInfo> info;
};

// Returns the text after the last dot of the last path component, without the dot and with its
// case kept. It is empty when there is no dot or the last dot lies in a folder name: "a.v2/track"
// gives "" because the dot comes before the slash, while "a/song.MP3" gives "MP3".
std::string Extension(std::string_view path) {
  size_t slash = path.find_last_of('/');
  size_t dot = path.find_last_of('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  return std::string(path.substr(dot + 1));
}

// Finds the reader class from the extension, opens the file, refines the class from its content,
// then loads. Each early return leaves info null. A failed load keeps info, so whatever it did
// read is still printed next to the error.
TFileReport Describe(const std::string& path) {
  TFileReport report;
  report.file = path;
  std::string ext = Extension(path);
  const TAfiClass* cls = TFormatRegistry::Instance().FindInfoClass(ext);
  // An abstract class cannot create a reader, so it is reported as unknown, just like a missing
  // one.
  if (!cls || cls->IsAbstract()) {
    report.error =
        ext.empty() ? "unknown format (no extension)" : "unknown format (extension ." + ext + ")";
    return report;
  }
  TFileByteSource source;
  if (!source.Open(path)) {
    // The format is already known from the extension, so it is reported even when the file cannot
    // be opened.
    report.format = TFormatRegistry::Instance().DescribeInfoClass(*cls);
    report.error = "cannot open: " + source.Error();
    return report;
  }
  // The class may be replaced by one chosen from the file's bytes. The format name is therefore
  // taken afterwards, so it names the class that actually reads the file.
  cls = &InfoClassByContent(*cls, source);
  report.format = TFormatRegistry::Instance().DescribeInfoClass(*cls);
  report.info = cls->Create();
  if (!report.info->LoadFromSource(source)) report.error = "not a valid file of its format";
  return report;
}

// An information line without the blank that an empty unit leaves.
std::string_view Trimmed(const std::string& line) {
  // Only trailing blanks are dropped, so a line whose unit is empty, such as "x=5 ", loses just
  // the blank the missing unit left.
  std::string_view v = line;
  while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
  return v;
}

// Newlines inside a value (an Impulse Tracker message) would break the
// one-line-per-field layout.
std::string OneLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Each newline or carriage return becomes two characters, a backslash and a letter. Every other
  // byte passes through unchanged.
  for (char c : text) {
    if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else
      out += c;
  }
  return out;
}

// Output order is name, Format=, every information line, then Error=. A file that fails to open
// prints only its name, Format and Error.
void PrintText(const TFileReport& r, std::string& out) {
  out += OneLine(r.file);
  out += '\n';
  if (!r.format.empty()) out += "Format=" + r.format + "\n";
  if (r.info) {
    TInfoLines lines;
    r.info->AddAllInfo(lines);
    for (const auto& line : lines) {
      out += OneLine(Trimmed(line));
      out += '\n';
    }
  }
  if (!r.error.empty()) out += "Error=" + r.error + "\n";
}

void JsonString(std::string& out, std::string_view text) {
  out += '"';
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

// Writes a leading comma unless this is the first field of an object, then the escaped name, a
// colon and the escaped value.
void JsonField(std::string& out, const char* name, std::string_view value, bool comma = true) {
  if (comma) out += ',';
  JsonString(out, name);
  out += ':';
  JsonString(out, value);
}

void PrintJson(const TFileReport& r, std::string& out) {
  // "file" always comes first, so every later field can open with a comma.
  out += "{";
  JsonString(out, "file");
  out += ':';
  JsonString(out, r.file);
  if (!r.format.empty()) JsonField(out, "format", r.format);
  if (r.info) {
    const TAudioFileInfo& info = *r.info;
    JsonField(out, "audioType", AudioTypeText(info.AudioType()));
    out += ",\"valid\":";
    out += info.IsValid() ? "true" : "false";
    JsonField(out, "channelMode", info.GetChannelMode());
    out += ",\"sampleRate\":" + std::to_string(info.GetSampleRate());
    out += ",\"bitRate\":" + std::to_string(info.GetBitRate());
    double d = info.GetDuration();
    // JSON cannot hold NaN or infinity, so a duration that is not finite is written as 0, with
    // three decimals.
    out += ",\"duration\":" + FormatDouble(std::isfinite(d) ? d : 0, 3);
    if (info.HasTags()) {
      out += ",\"tags\":{";
      JsonField(out, "title", info.GetDisplayTitle(), false);
      JsonField(out, "artist", info.GetArtist());
      JsonField(out, "album", info.GetAlbum());
      out += ",\"track\":" + std::to_string(info.GetTrack());
      JsonField(out, "year", info.GetYear());
      JsonField(out, "genre", info.GetGenre());
      JsonField(out, "comment", info.GetComment());
      out += "}";
    } else {
      out += ",\"tags\":null";
    }
    out += ",\"details\":{";
    TInfoLines lines;
    // Only a valid file lists details, so an invalid one gets "details":{}. A line without "=" is
    // skipped. Otherwise the name is the text before the first "=" and the value is the rest, so
    // "Layer=III" becomes "Layer":"III".
    if (info.IsValid()) info.AddTechnicalInfo(lines, true);
    bool first = true;
    for (const auto& line : lines) {
      std::string_view v = Trimmed(line);
      size_t eq = v.find('=');
      if (eq == std::string_view::npos) continue;
      JsonField(out, std::string(v.substr(0, eq)).c_str(), v.substr(eq + 1), !first);
      first = false;
    }
    out += "}";
  }
  if (!r.error.empty()) JsonField(out, "error", r.error);
  out += "}";
}

}  // namespace

// After "--", every argument is taken as a file, even one that starts with "-". The exit code is 1
// as soon as any report carries an error, but every file is still described.
int RunInfo(int argc, char** argv) {
  bool json = false;
  std::vector<const char*> files;  // the arguments themselves: no copy per file
  bool optionsDone = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    int exitCode = 0;
    if (!optionsDone && StandardOption(a, kInfoHelp, exitCode)) return exitCode;
    if (!optionsDone && a == "--json") {
      json = true;
    } else if (!optionsDone && a == "--") {
      optionsDone = true;
    } else if (!optionsDone && IsOption(a)) {
      return UnknownOption("info", a);
    } else {
      files.push_back(argv[i]);
    }
  }
  if (files.empty()) return UsageError("info", "no file given");
  // The buffer is static because setvbuf needs it to stay valid for as long as stdout uses it. It
  // gives stdout full 64 KiB buffering.
  static char buffer[1 << 16];
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  bool failed = false;
  std::string out;
  if (json) out += "[";
  for (size_t i = 0; i < files.size(); ++i) {
    TFileReport report = Describe(files[i]);
    failed = failed || !report.error.empty();
    if (json) {
      if (i > 0) out += ",\n";
      PrintJson(report, out);
    } else {
      if (i > 0) out += '\n';
      PrintText(report, out);
    }
    // Text is flushed in chunks once it passes 32 KiB, which keeps memory bounded for long file
    // lists. The JSON separator is added before the next object, so a chunk boundary never splits
    // the layout.
    if (out.size() > 32768) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  }
  if (json) out += "]\n";
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
  return failed ? 1 : 0;
}

}  // namespace zova::cli
