/*
 * Parses the arguments after --snapshot into TSnapshotOptions. The first argument is the output
 * path; the rest are name/value pairs, each checked against its range with std::from_chars. The
 * first problem stops parsing with a message in error, and the options may then be partly filled.
 * A final check ties --skin to --window.
 */
#include "app/SnapshotOptions.h"

#include <charconv>
#include <limits>

namespace zova {
namespace {

// from_chars must consume the whole text, so "12x" fails on ptr != end, and "+5" or a leading
// space fails outright. A value too large for T gives an error code. value is written only on
// success: "9" against [0, 8] parses but fails the high bound.
template <class T>
bool ParseNumber(const std::string& text, T low, T high, T& value) {
  T parsed{};
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, parsed);
  if (ec != std::errc() || ptr != end || parsed < low || parsed > high) return false;
  value = parsed;
  return true;
}

// "A,B" as two numbers in [low, high].
template <class T>
bool ParsePair(const std::string& text, char separator, T low, T high, T& first, T& second) {
  // Splits at the first separator only. "640x480" gives 640 and 480, but "1,2,3" fails because
  // "2,3" is not a whole number.
  const size_t at = text.find(separator);
  if (at == std::string::npos) return false;
  return ParseNumber(text.substr(0, at), low, high, first) &&
         ParseNumber(text.substr(at + 1), low, high, second);
}

}  // namespace

bool ParseSnapshotOptions(const std::vector<std::string>& args, TSnapshotOptions& options,
                          std::string& error) {
  // A first argument starting with "--" is taken as a missing output, so "--snapshot --state 2"
  // fails here rather than writing a file named "--state".
  if (args.empty() || args[0].empty() || args[0].rfind("--", 0) == 0) {
    error = "--snapshot needs the PNG file to write";
    return false;
  }
  options.output = args[0];
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& name = args[i];
    // Every name needs a following value. With args {out.png, --at} the message is "--at needs a
    // value"; a trailing word without "--" is reported as unexpected.
    if (i + 1 >= args.size()) {
      error = name.rfind("--", 0) == 0 ? name + " needs a value" : "unexpected argument " + name;
      return false;
    }
    // Consumes the value so the loop's ++i reaches the next name. Only --window refuses values
    // starting with "--"; "--song --at" takes "--at" as the song.
    const std::string& value = args[++i];
    const auto bad = [&](const char* expected) {
      error = "bad value for " + name + ": \"" + value + "\" (" + expected + ")";
      return false;
    };
    if (name == "--render") {
      if (value != "basic" && value != "triangle" && value != "imgdeform")
        return bad("basic, triangle or imgdeform");
      options.render = value;
    } else if (name == "--state") {
      if (!ParseNumber(value, 0, 8, options.state)) return bad("0 to 8");
    } else if (name == "--at") {
      // The explicit int64_t is needed: otherwise T would be deduced as int from the bounds and as
      // int64_t from atMs, and would not compile.
      if (!ParseNumber<int64_t>(value, 0, 3600000, options.atMs)) return bad("0 to 3600000 ms");
    } else if (name == "--song") {
      options.song = value;
    } else if (name == "--index") {
      if (!ParseNumber(value, 0, std::numeric_limits<int>::max(), options.index))
        return bad("a number from 0");
    } else if (name == "--count") {
      if (!ParseNumber(value, 0, std::numeric_limits<int>::max(), options.count))
        return bad("a number from 0");
    } else if (name == "--pos") {
      if (!ParseNumber<int64_t>(value, 0, int64_t{1} << 40, options.positionMs))
        return bad("milliseconds from 0");
    } else if (name == "--level") {
      // Each side is kept to 0..65535 so that both fit in 16 bits when SnapshotScene::Open packs
      // them into one level.
      if (!ParsePair<uint32_t>(value, ',', 0, 65535, options.levelLeft, options.levelRight))
        return bad("LEFT,RIGHT, each 0 to 65535");
    } else if (name == "--meter") {
      if (!ParseNumber(value, -1, 1, options.meter)) return bad("-1, 0 or 1");
    } else if (name == "--picture") {
      options.picture = value;
    } else if (name == "--size") {
      // sizeGiven is set only after both numbers parse. The window snapshot resizes only when it
      // is set and otherwise keeps the skin's size.
      if (!ParsePair(value, 'x', 16, 4096, options.width, options.height))
        return bad("WIDTHxHEIGHT, each 16 to 4096");
      options.sizeGiven = true;
    } else if (name == "--window") {
      if (value.empty() || value.rfind("--", 0) == 0) return bad("a window name, e.g. frmPlayer");
      options.window = value;
    } else if (name == "--skin") {
      if (value.empty()) return bad("a skin file");
      options.skin = value;
    } else {
      error = "unknown option " + name;
      return false;
    }
  }
  // Checked after the loop, so --skin and --window may come in either order.
  if (!options.skin.empty() && options.window.empty()) {
    error = "--skin needs --window NAME (the window the skin dresses)";
    return false;
  }
  return true;
}

}  // namespace zova
