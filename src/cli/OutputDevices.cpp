/*
 * Asks one audio library family for its output devices, then prints or describes what it answered.
 * ProbeOutputDevices picks the test library for the family (any name other than fmod's short name
 * falls to bass), loads it, reads its device names and unloads it. Failures are recorded as text
 * in the result rather than passed on as exceptions. The other functions only format what a probe
 * returned.
 */
#include "cli/OutputDevices.h"

#include <exception>
#include <memory>

#include "common/FunLib.h"
#include "engine/backends/bass/AEBassTest.h"
#include "engine/backends/fmod/AEFModTest.h"

namespace zova::cli {

TOutputDevices ProbeOutputDevices(const std::string& family) {
  TOutputDevices devices;
  std::unique_ptr<TAEDll> library;
  if (EqualsNoCase(family, TAEFModTest::kShortName)) {
    library = std::make_unique<TAEFModTest>();
    devices.family = TAEFModTest::kShortName;
  } else {
    library = std::make_unique<TAEBassTest>();
    devices.family = TAEBassTest::kShortName;
  }
  devices.library = library->LibraryFileName();
  try {
    if (!library->Load("")) {
      devices.error =
          library->LastError().empty() ? "the library cannot be loaded" : library->LastError();
      return devices;
    }
    // A negative answer from GetDevices counts as failure.
    if (library->GetDevices(&devices.names) < 0) devices.error = "the library lists no device";
  } catch (const std::exception& e) {
    devices.error = e.what();
  }
  library->Unload();
  return devices;
}

void PrintOutputDevices(FILE* out, const TOutputDevices& devices, int marked,
                        const std::string& mark) {
  std::fprintf(out, "%s (%s):\n", devices.family.c_str(), devices.library.c_str());
  if (!devices.error.empty()) {
    std::fprintf(out, "  cannot list the devices: %s\n", devices.error.c_str());
    return;
  }
  // The printed index is the device number, and marked is compared against it.
  for (size_t i = 0; i < devices.names.size(); ++i)
    std::fprintf(out, "  %2zu  %s%s\n", i, devices.names[i].c_str(),
                 static_cast<int>(i) == marked ? mark.c_str() : "");
}

int ListOutputDevices(const std::vector<std::string>& families) {
  int listed = 0;
  for (size_t i = 0; i < families.size(); ++i) {
    const TOutputDevices devices = ProbeOutputDevices(families[i]);
    if (i > 0) std::fputc('\n', stdout);
    PrintOutputDevices(stdout, devices);
    // A family counts as listed whenever its probe has no error, even if it offers no device.
    if (devices.error.empty()) ++listed;
  }
  return listed;
}

std::string DescribeOutputDevices(const TOutputDevices& devices) {
  std::string text;
  for (size_t i = 0; i < devices.names.size(); ++i) {
    if (!text.empty()) text += ", ";
    text += std::to_string(i) + " " + devices.names[i];
  }
  return text;
}

}  // namespace zova::cli
