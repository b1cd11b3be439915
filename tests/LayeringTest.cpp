// The layers of docs/architecture.md, checked on the sources: each folder of
// src/ includes only from the layers below it, and nothing but the audio
// library itself (and the fuzz targets of its decoders) reaches past its two
// C headers.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace zova {
namespace {

namespace fs = std::filesystem;

// The layer of a path below src/ (a file, or what an include names): its
// longest known folder.
std::string LayerOf(const std::string& path) {
  // LayerOf keeps the longest matching folder, whatever the order of this list. The slash added to
  // each folder stops "player" from matching a path such as "players/x.h". Since prefix.size() is
  // the folder's length + 1, the test below keeps a folder only when it is longer than the best so
  // far. For "player/windows/Main.cpp", both "player/" and "player/windows/" match, and the second
  // (14 > 6) wins.
  static const char* const kLayers[] = {"player/windows", "player/shell", "common", "net",
                                        "media",          "audiolib",     "engine", "render",
                                        "skins",          "player",       "cli",    "app"};
  std::string best;
  for (const char* layer : kLayers) {
    const std::string prefix = std::string(layer) + "/";
    if (path.rfind(prefix, 0) == 0 && prefix.size() > best.size() + 1) best = layer;
  }
  // An empty result means a file directly under src/ or an unknown folder for sources; for
  // includes it means a path the test skips.
  return best;
}

// The ways into the audio library from outside it.
bool IsAudioLibraryFacade(const std::string& include) {
  // Only these two exact paths count as the facade; any other "audiolib/" include reaches inside
  // the library.
  return include == "audiolib/ZovaBass.h" || include == "audiolib/ZovaFmod.h";
}

// What each layer may include besides itself.
const std::map<std::string, std::set<std::string>>& Allowed() {
  // Built once, on first call. Every layer LayerOf can return (all 12) must be a key here, or the
  // .at() in the test throws. "audiolib-facade" is not a folder but a kind: the layers listing it
  // may include the two facade headers and nothing else of audiolib.
  static const std::map<std::string, std::set<std::string>> allowed = [] {
    std::map<std::string, std::set<std::string>> a;
    a["common"] = {};
    a["net"] = {"common"};
    a["media"] = {"common", "net"};
    a["audiolib"] = {"common"};
    a["engine"] = {"common", "net", "media", "audiolib-facade"};
    a["render"] = {"common", "net", "media", "engine"};
    a["skins"] = {"common", "net", "media", "engine", "render"};
    a["player"] = {"common", "net", "media", "engine", "render", "skins"};
    a["player/windows"] = {"common", "net", "media", "engine", "render", "skins", "player"};
    a["player/shell"] = {"common", "net",   "media",          "engine",
                         "render", "skins", "player/windows", "player"};
    a["cli"] = {"common", "net", "media", "engine", "audiolib-facade", "render", "skins", "player"};
    a["app"] = {"common",          "net",    "media", "engine",
                "audiolib-facade", "render", "skins", "player/windows",
                "player/shell",    "player", "cli"};
    return a;
  }();
  return allowed;
}

// The regex is run one line at a time because ^ in std::regex matches only at the start of the
// searched text. The match stops at the closing quote, so angle-bracket includes are never
// collected.
std::vector<std::string> QuotedIncludes(const fs::path& file) {
  static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<std::string> found;
  const std::string text = test::ReadFile(file);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::smatch match;
    const std::string line = text.substr(start, end - start);
    if (std::regex_search(line, match, include)) found.push_back(match[1]);
    // Skips the newline; after a last line without one, start becomes size + 1 and the loop ends.
    start = end + 1;
  }
  return found;
}

// Only these three extensions are checked; other files under the walked folders are ignored.
bool IsSource(const fs::path& file) {
  const std::string ext = file.extension().string();
  return ext == ".h" || ext == ".cpp" || ext == ".c";
}

TEST(LayeringTest, EachFolderOfSrcIncludesOnlyFromTheLayersBelow) {
  const fs::path src = test::SourceDir() / "src";
  ASSERT_TRUE(fs::is_directory(src));
  std::vector<std::string> breaches;
  size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
    ++files;
    // generic_string gives forward slashes, so the prefix matching in LayerOf works on any
    // platform.
    const std::string name = fs::relative(entry.path(), src).generic_string();
    const std::string layer = LayerOf(name);
    if (layer.empty()) {
      breaches.push_back(name + " is in no known layer");
      continue;
    }
    const std::set<std::string>& allowed = Allowed().at(layer);
    for (const std::string& include : QuotedIncludes(entry.path())) {
      const std::string target = LayerOf(include);
      // An include with no layer (a same-folder name such as "Foo.h", or a library header) is not
      // checked.
      if (target.empty() || target == layer) continue;  // system-like or own layer
      // For example, an engine file including "audiolib/ZovaBass.h" gets the kind
      // "audiolib-facade", which engine allows; any other "audiolib/" path keeps the kind
      // "audiolib" and is a breach.
      const std::string kind =
          target == "audiolib" && IsAudioLibraryFacade(include) ? "audiolib-facade" : target;
      if (!allowed.count(kind)) breaches.push_back(name + " includes " + include);
    }
  }
  // Guards against a walk that finds nearly nothing and so passes without checking.
  EXPECT_GT(files, 100u);
  EXPECT_TRUE(breaches.empty()) << ::testing::PrintToString(breaches);
}

TEST(LayeringTest, OnlyTheLibrarysOwnTestsReachInsideTheAudioLibrary) {
  std::vector<std::string> breaches;
  const fs::path root = test::SourceDir();
  for (const char* folder : {"src", "tests", "bench", "tools"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
      const std::string name = fs::relative(entry.path(), root).generic_string();
      // Names here are relative to the root, not to src/, so the library's own two folders are
      // matched with their top folder.
      if (name.rfind("src/audiolib/", 0) == 0 || name.rfind("tests/audiolib/", 0) == 0) continue;
      for (const std::string& include : QuotedIncludes(entry.path()))
        if (include.rfind("audiolib/", 0) == 0 && !IsAudioLibraryFacade(include))
          breaches.push_back(name + " includes " + include);
    }
  }
  EXPECT_TRUE(breaches.empty()) << ::testing::PrintToString(breaches);
}

}  // namespace
}  // namespace zova
