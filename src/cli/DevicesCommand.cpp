// zova-cli devices: the output devices of both audio libraries.
#include <cstdio>
#include <string>

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/OutputDevices.h"

namespace zova::cli {

namespace {

constexpr const char* kDevicesHelp = R"(Usage: zova-cli devices [--family bass|fmod]

Lists the output devices of the two audio libraries, "bass" (libzova-bass.so)
and "fmod" (libzova-fmod.so), by number: the number that `zova-cli play
--device N` takes and that an audio group's driver settings hold as
"Interface" in zoAudioEngine.xml. Both libraries list the same kinds of
device: 0 "No sound", 1 "Default output" (the sound server, else ALSA), the
sound server's outputs by name, then "WAV file" (writes what plays into a
file in $ZOVA_WAV_DIR or the temporary folder).

Options:
  --family NAME  only the devices of that library family (bass or fmod)
  -h, --help     this text
  -V, --version  the version

Exit codes: 0 listed, 1 no library could be asked, 2 bad options.

Examples:
  zova-cli devices
  zova-cli devices --family fmod
  zova-cli play --device 2 song.mp3
)";

}  // namespace

int RunDevices(int argc, char** argv) {
  // Both families are listed unless --family narrows them; when --family is repeated, the last one
  // wins.
  std::vector<std::string> families = {"bass", "fmod"};
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    int exitCode = 0;
    if (StandardOption(a, kDevicesHelp, exitCode)) return exitCode;
    if (a == "--family") {
      // The value must exist before ++i takes it, otherwise the command reports which value is
      // missing.
      if (i + 1 >= argc) return MissingValue("devices", a, "bass or fmod");
      const std::string family = argv[++i];
      if (family != "bass" && family != "fmod")
        return UsageError("devices", "unknown library family '" + family + "' (bass, fmod)");
      families = {family};
    } else if (IsOption(a)) {
      return UnknownOption("devices", a);
    } else {
      // devices takes no arguments of its own, so any non-option argument, "-" included, is a
      // usage error.
      return UsageError("devices", "unexpected argument '" + a + "'");
    }
  }
  const int listed = ListOutputDevices(families);
  // A zero or negative count of listed devices gives exit code 1.
  return listed > 0 ? kExitOk : kExitFailed;
}

}  // namespace zova::cli
