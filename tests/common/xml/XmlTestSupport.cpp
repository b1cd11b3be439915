/*
 * Turns a reader's node stream into the one-line form the tests compare, and builds UTF-16 byte
 * files from UTF-8 text. DumpBytes opens the bytes with OpenXMLBytes and hands the reader to
 * DumpNodes. DumpNodes pulls nodes until NextNode returns false or throws. An error becomes the
 * last entry, so a line keeps the nodes read before the failure. Utf16File converts through
 * Utf8ToUtf16 and writes each code unit as two bytes in the chosen order.
 */
#include "XmlTestSupport.h"

#include "common/xml/XmlText.h"

namespace zova::test {

std::string DumpNodes(TxmlParser& parser) {
  std::string out;
  // The separator goes only between entries, so an empty stream yields "" and a single node has
  // none.
  auto add = [&](const std::string& s) {
    if (!out.empty()) out += " | ";
    out += s;
  };
  try {
    while (parser.NextNode()) {
      std::string attrs;
      // Attributes are gathered for every node but printed only for start tags and declarations,
      // each as " name=value" with the value unquoted.
      for (const auto& a : parser.Attributes()) attrs += " " + a.name + "=" + a.value;
      switch (parser.NodeKind()) {
        case xnCData:
          add("CDATA(" + parser.TokenText() + ")");
          break;
        case xnComment:
          add("C(" + parser.TokenText() + ")");
          break;
        case xnDocType:
          add("DT(" + parser.TokenText() + ")");
          break;
        case xnElementStart:
          add("<" + parser.CurrentName() + attrs + (parser.IsEmptyElement() ? "/>" : ">"));
          break;
        case xnElementEnd:
          add("</" + parser.CurrentName() + ">");
          break;
        case xnText:
          add("T(" + parser.TokenText() + ")");
          break;
        case xnBlankText:
          add("B(" + parser.TokenText() + ")");
          break;
        case xnDeclaration:
          add("?" + parser.CurrentName() + attrs);
          break;
        default:
          add("?kind");
          break;
      }
    }
  } catch (const TxmlParserException& e) {
    // Parser exceptions carry a position and print as !message@line:column; other exceptions print
    // only their message.
    add("!" + std::string(e.what()) + "@" + std::to_string(e.Line()) + ":" +
        std::to_string(e.Column()));
  } catch (const std::exception& e) {
    add("!" + std::string(e.what()));
  }
  return out;
}

std::string DumpBytes(const std::string& bytes) {
  try {
    auto parser = OpenXMLBytes(bytes);
    // Opening can throw too, for example on a file too small to choose a reader; DumpNodes only
    // catches errors raised while reading.
    return DumpNodes(*parser);
  } catch (const std::exception& e) {
    return "!" + std::string(e.what());
  }
}

static std::string Utf16File(const std::string& utf8, bool bom, bool big) {
  std::u16string w = Utf8ToUtf16(utf8);
  std::string out;
  if (bom) out = big ? std::string("\xFE\xFF", 2) : std::string("\xFF\xFE", 2);
  for (char16_t c : w) {
    // Each unit is split into low and high byte; big-endian writes the high byte first, so 'é'
    // (0x00E9) becomes 00 E9, and little-endian gives E9 00.
    char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
    out += big ? hi : lo;
    out += big ? lo : hi;
  }
  return out;
}

std::string Utf16LeFile(const std::string& utf8, bool bom) {
  return Utf16File(utf8, bom, false);
}
std::string Utf16BeFile(const std::string& utf8, bool bom) {
  return Utf16File(utf8, bom, true);
}

}  // namespace zova::test
