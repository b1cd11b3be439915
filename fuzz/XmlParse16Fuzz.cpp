// The UTF-16 reader and the tree over any code units (little-endian pairs).
#include <cstddef>
#include <cstdint>

#include "XmlFuzzSupport.h"
#include "common/xml/xmlUnicodeParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zova;
  std::u16string text(size / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
  fuzz::ReadAndCheck<TxmlUnicodeParser>(text);
  return 0;
}
