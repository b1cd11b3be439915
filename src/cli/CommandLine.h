#pragma once

#include <string>
#include <string_view>

namespace zova::cli {

// Conventions every zova-cli subcommand follows, so that they all read the
// same way:
//  - "-h"/"--help" prints the subcommand's help (ending in an Examples
//    section) on standard output and exits 0; "zova-cli help CMD" does the
//    same;
//  - "-V"/"--version" prints "zova-cli VERSION" and exits 0;
//  - an option it does not know, an option without its value or a value it
//    cannot use gives one line on standard error, "zova-cli CMD: TEXT (see
//    'zova-cli help CMD')", and exit code 2;
//  - "--" ends the options: what follows is taken as it is.
//
// A subcommand's parser calls StandardOption first for each argument, then
// checks its own options, and ends with UnknownOption for anything else that
// IsOption.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;         // the work could not be done
inline constexpr int kExitUsage = 2;          // bad options or arguments
inline constexpr int kExitInterrupted = 130;  // ended by Ctrl+C (128 + SIGINT)

// "zova-cli VERSION" on standard output.
void PrintVersion();

// Handles "-h", "--help", "-V" and "--version": prints `help` or the version
// and sets `exitCode` (0); true when `arg` was one of them.
bool StandardOption(std::string_view arg, const char* help, int& exitCode);

// True for an argument that names an option: it begins with "-" and is
// neither "-" alone (standard input) nor a negative number.
bool IsOption(std::string_view arg);

// The usage error line on standard error; answers kExitUsage.
int UsageError(std::string_view command, const std::string& text);
// "unknown option 'ARG'"; answers kExitUsage.
int UnknownOption(std::string_view command, std::string_view option);
// "OPTION needs a value" (or `what` it needs); answers kExitUsage.
int MissingValue(std::string_view command, std::string_view option,
                 std::string_view what = "a value");

// True when standard output is a terminal (texts for people, not scripts).
bool OutputIsTerminal();

}  // namespace zova::cli
