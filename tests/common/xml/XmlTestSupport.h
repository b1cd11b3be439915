#pragma once

#include <string>

#include "common/xml/xmlParser.h"

namespace zova::test {

// The node stream of a reader as one line, nodes separated by " | ":
// "<name a=v>" (start, "/>" when empty), "</name>", "T(text)", "B(text)"
// (blank text), "C(comment)", "CDATA(text)", "DT(doctype)", "?xml a=v"; an
// error ends the line as "!message@line:column" ("!message" without
// position for other errors).
std::string DumpNodes(TxmlParser& parser);
std::string DumpBytes(const std::string& bytes);  // through OpenXMLBytes

// UTF-16 little-endian bytes of a UTF-8 text, with the byte order mark.
std::string Utf16LeFile(const std::string& utf8, bool bom = true);
std::string Utf16BeFile(const std::string& utf8, bool bom = true);

}  // namespace zova::test
