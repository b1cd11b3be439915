// The 8-bit reader and the tree over any bytes.
#include <cstddef>
#include <cstdint>

#include "XmlFuzzSupport.h"
#include "common/xml/xmlParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zova;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  try {
    TxmlParser parser(bytes);
    while (parser.NextNode()) {
      parser.TokenText();
      parser.CurrentName();
    }
  } catch (const EZovaError&) {
  }
  std::unique_ptr<TxdataDocument> doc;
  try {
    TxmlParser parser(bytes);
    doc = TxdataDocument::LoadFromReader(parser);
  } catch (const EZovaError&) {
    return 0;
  }
  fuzz::CheckSaveReadsBack(*doc);
  doc->GetXPathXML("?");
  doc->GetXPathXML("@?");
  doc->GetText();
  return 0;
}
