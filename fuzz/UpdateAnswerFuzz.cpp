// Fuzz target: the update service's answer, from its lines to the report.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "net/NameValueList.h"
#include "net/ThreadCheckNewVersion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  zova::TNameValueList lines;
  lines.SetText(text);
  for (const auto& line : lines.Items())
    if (line.find_first_of("\r\n") != std::string::npos) std::abort();
  std::string report;
  int code = zova::TThreadCheckNewVersion::BuildReport(true, lines, report);
  if (report.rfind("Vérification de nouvelle version du player ZOVA\n\n", 0) != 0) std::abort();
  // A report can only be shown for a newer version.
  if (zova::TThreadCheckNewVersion::ShouldShowReport(code) &&
      report.find("Une nouvelle version est disponible.") == std::string::npos)
    std::abort();
  return 0;
}
