// The 8-bit reader and the tree over any bytes.
#include <cstddef>
#include <cstdint>

#include "XmlFuzzSupport.h"
#include "common/xml/xmlParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zova;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (auto doc = fuzz::ReadAndCheck<TxmlParser>(bytes)) {
    doc->GetXPathXML("?");
    doc->GetText();
  }
  return 0;
}
