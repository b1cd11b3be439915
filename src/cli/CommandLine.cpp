/*
 * Shared helpers for the subcommand parsers: standard options, option detection, and usage errors
 * printed to standard error that return kExitUsage.
 */
#include "cli/CommandLine.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>

namespace zova::cli {

void PrintVersion() {
  std::printf("zova-cli %s\n", ZOVA_VERSION_TEXT);
}

bool StandardOption(std::string_view arg, const char* help, int& exitCode) {
  if (arg == "-h" || arg == "--help") {
    std::fputs(help, stdout);
    exitCode = kExitOk;
    return true;
  }
  if (arg == "-V" || arg == "--version") {
    PrintVersion();
    exitCode = kExitOk;
    return true;
  }
  return false;
}

bool IsOption(std::string_view arg) {
  // "-5" and "-" are arguments, not options, while "-x" and "--" are options.
  return arg.size() > 1 && arg[0] == '-' && !std::isdigit(static_cast<unsigned char>(arg[1]));
}

int UsageError(std::string_view command, const std::string& text) {
  // Flushing standard output first keeps buffered normal output ahead of the error line when both
  // go to the same terminal.
  std::fflush(stdout);
  std::fprintf(stderr, "zova-cli %.*s: %s (see 'zova-cli help %.*s')\n",
               static_cast<int>(command.size()), command.data(), text.c_str(),
               static_cast<int>(command.size()), command.data());
  return kExitUsage;
}

int UnknownOption(std::string_view command, std::string_view option) {
  return UsageError(command, "unknown option '" + std::string(option) + "'");
}

int MissingValue(std::string_view command, std::string_view option, std::string_view what) {
  return UsageError(command, std::string(option) + " needs " + std::string(what));
}

bool OutputIsTerminal() {
  return isatty(STDOUT_FILENO) == 1;
}

}  // namespace zova::cli
