// zova-cli: command-line tools over the ZOVA libraries.
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "cli/Commands.h"

namespace {

struct Subcommand {
  const char* name;
  int (*run)(int, char**);
  const char* summary;
};

int RunVersion(int, char**) {
  std::printf("zova-cli %s\n", ZOVA_VERSION_TEXT);
  return 0;
}

// One line per subcommand.
const Subcommand kSubcommands[] = {
    {"engine", zova::cli::RunEngine, "headless engine host: runs instruction scripts"},
    {"info", zova::cli::RunInfo, "audio file information: format, length, tags"},
    {"play", zova::cli::RunPlay, "plays files or the last playlist without windows"},
    {"playlist", zova::cli::RunPlaylist, "lists the entries of playlists, folders and addresses"},
    {"version", RunVersion, "prints the version"},
    {"xml", zova::cli::RunXml, "loads, queries and changes an XML document"},
};

void PrintHelp(FILE* out) {
  std::fprintf(out,
               "Usage: zova-cli COMMAND [ARGS...]\n"
               "Command-line tools of the ZOVA audio player.\n\n"
               "Commands:\n");
  for (const auto& s : kSubcommands) std::fprintf(out, "  %-10s %s\n", s.name, s.summary);
  std::fprintf(out, "\n`zova-cli COMMAND --help` describes a command.\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");
  if (argc < 2) {
    PrintHelp(stderr);
    return 2;
  }
  std::string_view command = argv[1];
  if (command == "--help" || command == "-h" || command == "help") {
    PrintHelp(stdout);
    return 0;
  }
  for (const auto& s : kSubcommands)
    if (command == s.name) return s.run(argc - 1, argv + 1);
  std::fprintf(stderr, "zova-cli: unknown command '%s'\n\n", argv[1]);
  PrintHelp(stderr);
  return 2;
}
