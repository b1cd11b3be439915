// PLS playlists and the INI reader under them: the INI text written back
// reads as the same sections and values.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/FunLib.h"
#include "common/IniFile.h"
#include "media/MemoryByteSource.h"
#include "media/PLSFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);

  auto source = zova::TMemoryByteSource::View("/music/lists/list.pls", text);
  zova::TPLSFile pls;
  if (!pls.LoadFromSource(source) || !pls.Loaded()) __builtin_trap();
  for (const auto& entry : pls.Entries())
    if (entry.file.empty()) __builtin_trap();
  if (pls.TotalLength() < 0) __builtin_trap();

  zova::TIniFile ini;
  ini.LoadFromText(text);
  zova::TIniFile again;
  again.LoadFromText(ini.ToText());
  if (again.Sections() != ini.Sections()) __builtin_trap();
  for (const auto& section : ini.Sections())
    if (again.Values(section) != ini.Values(section)) __builtin_trap();
  // Writing a (UTF-8) value keeps the file readable and the value found.
  std::string value = zova::TextToUtf8(text.substr(0, 64));
  ini.WriteString("playlist", "File1", value);
  again.LoadFromText(ini.ToText());
  if (again.ReadString("playlist", "File1") != ini.ReadString("playlist", "File1"))
    __builtin_trap();
  return 0;
}
