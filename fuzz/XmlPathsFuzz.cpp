// A document (8-bit or UTF-16), then random path operations on it; whatever
// they do, the saved document must load again.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

#include "XmlFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zova;
  FuzzedDataProvider in(data, size);
  std::string bytes = in.ConsumeRandomLengthString(2048);
  std::unique_ptr<TxdataDocument> doc;
  try {
    doc = LoadXMLDocumentFromBytes(bytes);
  } catch (const EZovaError&) {
    doc = std::make_unique<TxdataDocument>("r");
  }
  for (int op = 0; op < 16 && in.remaining_bytes() > 0; ++op) {
    int kind = in.ConsumeIntegralInRange(0, 5);
    std::string path = in.ConsumeRandomLengthString(64);
    std::string value = in.ConsumeRandomLengthString(64);
    try {
      switch (kind) {
        case 0:
          doc->GetXPathXML(path);
          break;
        case 1:
          doc->SetXPathXML(path, value);
          break;
        case 2:
          doc->DeleteXPath(path);
          break;
        case 3:
          doc->CreateXPath(path);
          break;
        case 4:
          doc->XPathExists(path);
          break;
        case 5:
          doc->SetXPathXML(path + "/@" + value, path);
          break;
      }
    } catch (const EZovaError&) {
      // SetXPathXML raises for a missing element and for values that do not
      // parse; the document stays usable.
    }
  }
  fuzz::CheckSaveReadsBack(*doc);
  return 0;
}
