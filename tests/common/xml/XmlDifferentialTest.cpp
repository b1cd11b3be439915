// Differential tests against libxml2: documents generated in the XML that the
// reader accepts are read by our tree and by libxml2 and compared as trees;
// every document we save (also after random changes through paths) is read
// back by libxml2 into the same tree.
#include <libxml/chvalid.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <gtest/gtest.h>

#include <random>

#include "XmlTestSupport.h"
#include "common/xml/XmlCharClass.h"
#include "common/xml/XmlText.h"
#include "common/xml/xdataDocument.h"

namespace zova {
namespace {

// ---- Canonical trees -----------------------------------------------------

bool AllBlank(const std::string& s) {
  // An empty string counts as blank.
  for (char c : s)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
  return true;
}

// Children as a list of "T(..)", "D(..)", "C(..)" and elements; adjacent text
// merged, blank and empty text dropped (neither reader keeps such text the
// same way between markup).
struct Canon {
  // Elements, CDATA and comments go to items at once. Text waits in pendingText so that
  // neighbouring pieces merge before the blank check.
  std::vector<std::string> items;
  std::string pendingText;
  void Text(const std::string& t) { pendingText += t; }
  void Flush() {
    if (!pendingText.empty() && !AllBlank(pendingText)) items.push_back("T(" + pendingText + ")");
    pendingText.clear();
  }
  void Add(const std::string& item) {
    Flush();
    items.push_back(item);
  }
  std::string Join() {
    Flush();
    std::string out;
    for (const auto& i : items) out += i;
    return out;
  }
};

// Builds our node as E(name;attr=value...[children]). Attributes appear in stored order, and
// comments use their raw text.
std::string OurCanon(const TxdataNode& node) {
  std::string out = "E(" + node.Name();
  for (const auto& a : node.Attributes()) out += ";" + a.name + "=" + a.value;
  Canon children;
  for (const auto& c : node.Children()) {
    if (c->IsNode())
      children.Add(OurCanon(static_cast<const TxdataNode&>(*c)));
    else if (c->GetKind() == xkCData)
      children.Add("D(" + c->GetText() + ")");
    else if (c->GetKind() == xkComment)
      children.Add("C(" + c->GetRawText() + ")");
    else
      children.Text(c->GetText());
  }
  return out + "[" + children.Join() + "])";
}

// A null libxml2 string reads as empty.
std::string Str(const xmlChar* s) {
  return s ? reinterpret_cast<const char*>(s) : "";
}

// Builds the same form from a libxml2 element, so that equal strings mean equal trees. Comments
// found before the root are placed first among its children.
std::string LibCanon(xmlNode* node, const std::vector<std::string>& leadingComments) {
  std::string out = "E(" + Str(node->name);
  for (xmlAttr* a = node->properties; a; a = a->next) {
    // With inLine set, entity references in the attribute come back expanded. The returned string
    // is owned by the caller, so it is freed.
    xmlChar* v = xmlNodeListGetString(node->doc, a->children, 1);
    out += ";" + Str(a->name) + "=" + Str(v);
    xmlFree(v);
  }
  Canon children;
  for (const auto& c : leadingComments) children.Add("C(" + c + ")");
  for (xmlNode* c = node->children; c; c = c->next) {
    switch (c->type) {
      case XML_ELEMENT_NODE:
        children.Add(LibCanon(c, {}));
        break;
      case XML_TEXT_NODE:
        children.Text(Str(c->content));
        break;
      case XML_CDATA_SECTION_NODE:
        children.Add("D(" + Str(c->content) + ")");
        break;
      case XML_COMMENT_NODE:
        children.Add("C(" + Str(c->content) + ")");
        break;
      // Any other node kind, such as an entity reference, adds "?". Our tree never produces that,
      // so the comparison fails.
      default:
        children.Add("?");
        break;
    }
  }
  return out + "[" + children.Join() + "])";
}

// libxml2's tree of a document, comments before the root moved into it as
// our tree keeps them. Empty with the error when libxml2 refuses it.
std::string LibTree(const std::string& bytes, const char* encoding, std::string* error) {
  // Network access is off, and errors are silent here; they are fetched below through
  // xmlGetLastError.
  xmlDoc* doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, encoding,
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!doc) {
    const xmlError* e = xmlGetLastError();
    if (error) *error = e && e->message ? e->message : "refused";
    return {};
  }
  std::vector<std::string> comments;
  xmlNode* root = nullptr;
  for (xmlNode* n = doc->children; n; n = n->next) {
    // Only comments before the root are kept. Comments after the root are dropped on both sides of
    // the comparison, since OurCanon starts from the root.
    if (n->type == XML_COMMENT_NODE && !root) comments.push_back(Str(n->content));
    if (n->type == XML_ELEMENT_NODE) root = n;
  }
  // A document without a root element yields the empty string, which the tests treat as refused.
  std::string out = root ? LibCanon(root, comments) : "";
  xmlFreeDoc(doc);
  return out;
}

// ---- Generated documents -------------------------------------------------

class Generator {
 public:
  // A fixed seed makes every run produce the same documents, so a failing document can be
  // reproduced from its trace.
  explicit Generator(uint32_t seed) : rng_(seed) {}

  // Pick returns a value in 0..n-1. Chance(p) is true for p of 100 picks.
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  bool Chance(int percent) { return Pick(100) < percent; }

  std::string Name() {
    static const char* const kNames[] = {"a",   "zoProperty", "item",      "b-c",      "_x",
                                         "d.e", "n1",         "\xE9t\xE9", "\xC0\xFF", "Z"};
    // The table holds ten names, and Pick(10) chooses among them equally.
    return kNames[Pick(10)];
  }

  // Latin-1 characters, raw or as references, that both readers take alike.
  std::string Chars(int max, bool attribute, char quote) {
    std::string out;
    int n = Pick(max + 1);
    for (int i = 0; i < n; ++i) {
      switch (Pick(12)) {
        case 0:
          out += "&amp;";
          break;
        case 1:
          out += "&lt;";
          break;
        case 2:
          out += "&gt;";
          break;
        case 3:
          out += "&quot;";
          break;
        case 4:
          out += "&apos;";
          break;
        case 5: {
          static const char kHex[] = "0123456789ABCDEF";
          // Half the picks fall in 0x20..0x7E and half in 0xA0..0xFF. For example, 0x41 gives the
          // digits kHex[4] and kHex[1], that is "&#x41;".
          int c = Chance(50) ? 0x20 + Pick(0x5F) : 0xA0 + Pick(0x60);
          out += "&#x";
          out += kHex[c >> 4];
          out += kHex[c & 15];
          out += ';';
          break;
        }
        case 6:
          // A raw byte from 0xC0 to 0xFF, which is only valid because the documents are read as
          // Latin-1.
          out += static_cast<char>(0xC0 + Pick(0x40));
          break;
        case 7:
          // Inside an attribute this is the quote that does not delimit the value, so it needs no
          // escaping. In text it is a plain space.
          out += attribute ? (quote == '"' ? '\'' : '"') : ' ';
          break;
        case 8:
          out += ' ';
          break;
        default: {
          static const char kPlain[] = "abcXYZ019.,;:!?-_=/()[]{}*+#%";
          // sizeof - 1 leaves out the terminating NUL.
          char c = kPlain[Pick(sizeof kPlain - 1)];
          out += c;
        }
      }
    }
    return out;
  }

  std::string Text() {
    std::string t = Chars(12, false, 0);
    // The reader skips blanks before text: text starts with a non-blank.
    return "x" + t;
  }

  std::string Element(int depth) {
    std::string name = Name();
    std::string out = "<" + name;
    // An element gets up to three attributes. A name equal to an earlier one, ignoring case, is
    // skipped.
    int attrs = Pick(4);
    std::vector<std::string> used;
    for (int i = 0; i < attrs; ++i) {
      std::string a = Name();
      bool dup = false;
      for (const auto& u : used) dup |= EqualsLatin1NoCase(u, a);
      if (dup) continue;
      used.push_back(a);
      char q = Chance(50) ? '"' : '\'';
      // Line ends before an attribute and blanks around '=' test that both readers ignore them.
      out += (Chance(20) ? "\r\n  " : " ") + a + (Chance(10) ? " = " : "=") + q +
             Chars(8, true, q) + q;
    }
    // Nesting stops past depth 5, and one element in five is left empty. Either form of empty tag
    // is used.
    if (depth > 5 || Chance(20)) return out + (Chance(50) ? "/>" : " />");
    out += ">";
    bool lastWasText = false, lastWasCData = false;
    int children = Pick(5);
    for (int i = 0; i < children; ++i) {
      // Kinds 0-2 give text, 3-6 an element, 7 a CDATA section, and 8-9 a comment. Text directly
      // after text falls through to an element, so two text runs never meet.
      int kind = Pick(10);
      if (kind == 7 && lastWasCData) kind = 8;  // libxml2 joins adjacent sections
      lastWasCData = kind == 7;
      if (kind < 3 && !lastWasText) {
        out += Text();
        lastWasText = true;
        continue;
      }
      if (!lastWasText && Chance(30)) out += "\r\n    ";  // indentation, dropped by both
      lastWasText = false;
      if (kind < 7)
        out += Element(depth + 1);
      else if (kind == 7)
        out += "<![CDATA[" + Chars(8, false, 0) + "<&]]>";
      else
        out += "<!--" + Chars(6, false, 0) + "c-->";
    }
    return out + "</" + name + ">";
  }

  // A document is an optional declaration, an optional comment before the root, the root element,
  // and an optional final line end.
  std::string Document() {
    std::string out;
    if (Chance(50))
      out +=
          "<?xml version=\"1.0\"" + std::string(Chance(50) ? " standalone='yes'" : "") + "?>\r\n";
    if (Chance(30)) out += "<!-- top " + Chars(5, false, 0) + "c-->\r\n";
    return out + Element(0) + (Chance(30) ? "\r\n" : "");
  }

 private:
  static bool EqualsLatin1NoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(a[i])) !=
          std::tolower(static_cast<unsigned char>(b[i])))
        return false;
    return true;
  }
  std::mt19937 rng_;
};

// Checks our UTF-16 class table at every code point below 0x10000 against libxml2's character
// predicates. The value-character bit must equal the letter test.
TEST(XmlDifferential, Utf16CharacterClassesFollowTheStandard) {
  const auto& t = XmlUtf16Classes();
  for (unsigned c = 0; c < 0x10000; ++c) {
    bool letter = xmlIsBaseChar(c) || xmlIsIdeographic(c);
    bool nameChar = letter || xmlIsDigit(c) || xmlIsCombining(c) || xmlIsExtender(c) || c == '.' ||
                    c == '-' || c == '_' || c == ':';
    ASSERT_EQ(bool(t[c] & kXmlNameStart), letter || c == '_' || c == ':') << c;
    ASSERT_EQ(bool(t[c] & kXmlNameChar), nameChar) << c;
    ASSERT_EQ(bool(t[c] & kXmlValueChar), letter) << c;
  }
}

TEST(XmlDifferential, GeneratedDocumentsReadAlike) {
  // The fixed seed repeats the same 400 documents on every run.
  Generator gen(20240611);
  for (int i = 0; i < 400; ++i) {
    std::string bytes = gen.Document();
    SCOPED_TRACE(bytes);
    std::string error;
    // The generated bytes are Latin-1, so libxml2 is told the encoding explicitly.
    std::string lib = LibTree(bytes, "ISO-8859-1", &error);
    ASSERT_FALSE(lib.empty()) << "libxml2: " << error;
    std::string ours = OurCanon(*LoadXMLDocumentFromBytes(bytes));
    ASSERT_EQ(ours, lib);
    // The same document as UTF-16 with a byte order mark.
    std::string wide = test::Utf16LeFile(Latin1ToUtf8(bytes));
    ASSERT_EQ(OurCanon(*LoadXMLDocumentFromBytes(wide)), lib);
  }
}

TEST(XmlDifferential, SavedDocumentsReadBackUnchanged) {
  // This seed differs from the reading test, so the documents differ too.
  Generator gen(77);
  for (int i = 0; i < 300; ++i) {
    std::string bytes = gen.Document();
    auto doc = LoadXMLDocumentFromBytes(bytes);
    // Random changes through paths, with values holding every awkward
    // character (Latin-1, blanks first, markup characters, tabs, line ends).
    for (int k = 0; k < 6; ++k) {
      std::string path;
      // A path has one to three steps.
      int steps = 1 + gen.Pick(3);
      for (int s = 0; s < steps; ++s) path += (s ? "/" : "") + Latin1ToUtf8(gen.Name());
      std::string attr = Latin1ToUtf8(gen.Name());
      std::string value =
          Latin1ToUtf8(gen.Chars(10, false, 0)) + (gen.Chance(50) ? " <&>\"'\t\n\r" : "");
      if (gen.Chance(50)) value = " " + value;
      // The five changes are create, create an attribute, set an attribute, set text and delete.
      // Setting happens only on a path that exists.
      switch (gen.Pick(5)) {
        case 0:
          doc->CreateXPath(path);
          break;
        case 1:
          doc->CreateXPath(path + "/@" + attr);
          break;
        case 2:
          if (doc->XPathExists(path)) doc->SetXPathXML(path + "/@" + attr, value);
          break;
        case 3:
          if (doc->XPathExists(path)) doc->SetXPathXML(path + "/text()", value);
          break;
        case 4:
          doc->DeleteXPath(path);
          break;
      }
    }
    // After all the changes, the modified tree is the reference for every saved form.
    const std::string ours = OurCanon(*doc);
    // Each document is saved in all three encodings, and each result must read back the same.
    for (int encoding : {xeAnsi, xeUTF8, xeUCS2}) {
      std::string saved = SerializeXMLDocument(*doc, encoding);
      SCOPED_TRACE(saved);
      std::string error;
      // An ANSI save is read as ISO-8859-1. For the other saves libxml2 finds the encoding itself.
      std::string lib = LibTree(saved, encoding == xeAnsi ? "ISO-8859-1" : nullptr, &error);
      ASSERT_FALSE(lib.empty()) << "libxml2: " << error;
      // libxml2 turns CR LF and lone CR in text into LF; we write them as
      // references, so they come back.
      ASSERT_EQ(lib, ours);
      if (encoding != xeUTF8) {  // UTF-8 files read back as 8-bit text
        ASSERT_EQ(OurCanon(*LoadXMLDocumentFromBytes(saved)), ours);
      }
    }
  }
}

}  // namespace
}  // namespace zova
