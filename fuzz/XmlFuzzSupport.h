#pragma once

// Checks shared by the XML fuzz targets.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "common/Error.h"
#include "common/xml/xdataDocument.h"

namespace zova::fuzz {

[[noreturn]] inline void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "%s\n%s\n", what, detail.c_str());
  std::abort();
}

// Everything we save must load again, and from then on a load and a save
// change nothing. A document without a root element (text alone, as a fuzzed
// input can leave) saves its content alone, which is not XML: text that no
// markup follows cannot be read back, so such documents are not checked.
inline void CheckSaveReadsBack(const TxdataDocument& doc) {
  if (doc.Name().empty()) return;
  const int form = doc.WideAttributes() ? xeUCS2 : xeAnsi;
  std::string first = SerializeXMLDocument(doc, form);
  std::string second, third;
  try {
    second = SerializeXMLDocument(*LoadXMLDocumentFromBytes(first), form);
    third = SerializeXMLDocument(*LoadXMLDocumentFromBytes(second), form);
  } catch (const EZovaError& e) {
    Fail(e.what(), first);
  }
  if (second != third) Fail("a saved document changes when loaded and saved again", second);
}

// Walks the node stream of `text` with a reader of type TReader, then loads
// the tree from a fresh reader and checks that its save reads back. Answers
// the tree, or none when the text is not a document.
template <class TReader, class TText>
std::unique_ptr<TxdataDocument> ReadAndCheck(const TText& text) {
  try {
    TReader parser(text);
    while (parser.NextNode()) {
      parser.TokenText();
      parser.CurrentName();
    }
  } catch (const EZovaError&) {
  }
  std::unique_ptr<TxdataDocument> doc;
  try {
    TReader parser(text);
    doc = TxdataDocument::LoadFromReader(parser);
  } catch (const EZovaError&) {
    return nullptr;
  }
  CheckSaveReadsBack(*doc);
  doc->GetXPathXML("@?");
  return doc;
}

}  // namespace zova::fuzz
