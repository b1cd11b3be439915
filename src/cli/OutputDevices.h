#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace zova::cli {

// The output devices one library family offers, by number (the number an
// audio group's driver settings name as "Interface").
struct TOutputDevices {
  std::string family;   // "bass" or "fmod"
  std::string library;  // its file name
  std::vector<std::string> names;
  std::string error;  // why the library could not be asked (names then empty)
};

// Asks the library of `family` ("bass" or "fmod", any case) for its devices.
TOutputDevices ProbeOutputDevices(const std::string& family);

// "  N  name" lines under a "family (library):" heading; `marked` (-1 for
// none) gets " (AG1)"-like `mark` after its name.
void PrintOutputDevices(FILE* out, const TOutputDevices& devices, int marked = -1,
                        const std::string& mark = {});

// The devices of each family on standard output, a blank line between
// them; answers how many families could be asked.
int ListOutputDevices(const std::vector<std::string>& families);

// "0 No sound, 1 Default output, 2 WAV file" (for messages).
std::string DescribeOutputDevices(const TOutputDevices& devices);

}  // namespace zova::cli
