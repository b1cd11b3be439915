#pragma once

namespace zova::cli {

// Subcommands of zova-cli; each gets the arguments after its own name
// (argv[0] is the subcommand name) and returns the process exit code.
// One declaration per subcommand (implemented in <Name>Command.cpp); each
// follows the conventions of cli/CommandLine.h.
int RunDevices(int argc, char** argv);
int RunEngine(int argc, char** argv);
int RunInfo(int argc, char** argv);
int RunPlay(int argc, char** argv);
int RunPlaylist(int argc, char** argv);
// Built with the skins (ZOVA_WITH_SKINS).
int RunSkin(int argc, char** argv);
int RunXml(int argc, char** argv);

}  // namespace zova::cli
