// zova-cli: command-line tools over the ZOVA libraries.
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "cli/CommandLine.h"
#include "cli/Commands.h"

namespace {

// A subcommand's name as typed after zova-cli, the function that runs it with the arguments from
// that name on, and the summary line the help prints.
struct Subcommand {
  const char* name;
  int (*run)(int, char**);
  const char* summary;
};

// Used by both the "version" subcommand and the top-level --version/-V; it ignores its arguments
// and always returns 0.
int RunVersion(int, char**) {
  zova::cli::PrintVersion();
  return 0;
}

// One line per subcommand.
const Subcommand kSubcommands[] = {
    {"devices", zova::cli::RunDevices, "lists the output devices of both audio libraries"},
    {"engine", zova::cli::RunEngine, "headless engine host: runs instruction scripts"},
    {"info", zova::cli::RunInfo, "audio file information: format, length, tags"},
    {"play", zova::cli::RunPlay, "plays files or the last playlist in the terminal"},
    {"playlist", zova::cli::RunPlaylist, "lists the entries of playlists, folders and addresses"},
#ifdef ZOVA_WITH_SKINS
    {"skin", zova::cli::RunSkin, "lists, draws and creates skin boxes"},
#endif
    {"version", RunVersion, "prints the version"},
    {"xml", zova::cli::RunXml, "loads, queries and changes an XML document"},
};

void PrintHelp(FILE* out) {
  std::fprintf(out,
               "Usage: zova-cli COMMAND [ARGS...]\n"
               "       zova-cli help COMMAND | --help | --version\n"
               "Command-line tools of the ZOVA audio player.\n\n"
               "Commands:\n");
  // Each name is padded to 10 columns so the summaries line up.
  for (const auto& s : kSubcommands) std::fprintf(out, "  %-10s %s\n", s.name, s.summary);
  std::fprintf(out,
               "\n`zova-cli help COMMAND` (or `zova-cli COMMAND --help`) describes a command.\n"
               "Every command accepts --help and --version; a bad option gives exit code 2.\n\n"
               "Examples:\n"
               "  zova-cli play ~/Music/Album              play a folder in the terminal\n"
               "  zova-cli play                            go on where the last run stopped\n"
               "  zova-cli playlist --sort album ~/Music   list a collection by album\n"
               "  zova-cli info song.mp3                   what the player knows of a file\n"
               "  zova-cli devices                         the output devices to choose from\n");
}

// Exact, case-sensitive match on the name; nullptr when none matches, which the callers report as
// an unknown command.
const Subcommand* Find(std::string_view name) {
  for (const auto& s : kSubcommands)
    if (name == s.name) return &s;
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  // Numbers go back to the C locale after the user's locale is taken, so formatted numbers use "."
  // as the decimal point in any language.
  std::setlocale(LC_NUMERIC, "C");
  // A missing command is a usage error: help goes to standard error, unlike the --help case below,
  // which prints to standard output and exits with 0.
  if (argc < 2) {
    PrintHelp(stderr);
    return zova::cli::kExitUsage;
  }
  std::string_view command = argv[1];
  if (command == "--help" || command == "-h") {
    PrintHelp(stdout);
    return 0;
  }
  if (command == "--version" || command == "-V") return RunVersion(argc, argv);
  if (command == "help") {
    if (argc < 3) {
      PrintHelp(stdout);
      return 0;
    }
    const Subcommand* s = Find(argv[2]);
    if (s == nullptr) {
      std::fprintf(stderr, "zova-cli: unknown command '%s' (see 'zova-cli --help')\n", argv[2]);
      return zova::cli::kExitUsage;
    }
    // "help COMMAND" runs as "COMMAND --help": a null-terminated argv of two entries, held in
    // local arrays because argv entries are char*, not const.
    char help[] = "--help";
    char* args[] = {argv[2], help, nullptr};
    return s->run(2, args);
  }
  // The subcommand gets argv shifted by one, so its argv[0] is its own name, matching RunXml's
  // loop from 1.
  if (const Subcommand* s = Find(command)) return s->run(argc - 1, argv + 1);
  if (zova::cli::IsOption(command))
    std::fprintf(stderr, "zova-cli: unknown option '%s' (see 'zova-cli --help')\n", argv[1]);
  else
    std::fprintf(stderr, "zova-cli: unknown command '%s' (see 'zova-cli --help')\n", argv[1]);
  return zova::cli::kExitUsage;
}
