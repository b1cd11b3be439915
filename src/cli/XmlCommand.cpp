// zova-cli xml: load an XML document, print it or the value of a path, change
// a value and save the document.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/XmlLayoutEdit.h"
#include "common/AtomicFile.h"
#include "common/Error.h"
#include "common/FunLib.h"
#include "common/xml/XmlText.h"
#include "common/xml/xdataDocument.h"
#include "common/xml/xmlParserException.h"

namespace zova::cli {

namespace {

constexpr const char* kXmlHelp = R"(Usage: zova-cli xml [OPTIONS] FILE [PATH [VALUE --write]]

  FILE                      prints the document as it is saved
  FILE PATH                 prints the value the path gives
  FILE PATH VALUE --write   changes that value and saves FILE

Paths are relative to the root element: steps separated by "/" (name,
name[@attr="value"], name[n], name[last()], ".", ".."); the last step may be
text(), @name, @? (all attributes) or ? (the element children). A VALUE for
an element path is XML that replaces the element.

8-bit files are read and written byte for byte; UTF-16 files print as UTF-8.
--write changes only the value: the rest of the file (declaration,
indentation, line ends, comments, the final newline) is kept as it was. The
file is replaced atomically.

Options:
  --write        save the change (needs PATH and VALUE)
  -h, --help     this text
  -V, --version  the version
  --             ends the options (for a FILE that begins with "-")

Exit codes: 0 done, 1 the file cannot be read, the path selects nothing or
the file cannot be written, 2 bad options.

Examples:
  zova-cli xml ~/.config/zova/zoAudioEngine.xml
  zova-cli xml zoAudioEngine.xml 'zoUsers/zoUser[@name="player"]/@name'
  zova-cli xml zoAudioEngine.xml \
    'zoUsers/zoUser/zoAudioGroup/zoBassDriver/zoProperty[@name="Interface"]/@value' 2 --write
)";

int Fail(const std::string& message) {
  std::fprintf(stderr, "zova-cli xml: %s\n", message.c_str());
  return 1;
}

// Why a path selects nothing in the document; empty when it does.
std::string ExplainPath(const TxdataNode& root, const std::string& path, bool forWrite) {
  if (path.empty()) return "the path is empty";
  if (path[0] == '/')
    return "paths are relative to the root element <" + root.Name() + ">: remove the leading \"/\"";
  std::vector<std::string> steps;
  for (size_t start = 0;;) {
    size_t slash = path.find('/', start);
    steps.push_back(
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  const TxdataNode* node = &root;
  for (size_t i = 0; i < steps.size(); ++i) {
    std::string step(TrimBlanks(steps[i]));
    bool last = i + 1 == steps.size();
    if (last && (step == "text()" || step == "?" || step == "@?")) return {};
    if (last && !step.empty() && step[0] == '@') {
      if (forWrite || node->HasAttribute(std::string(TrimBlanks(step.substr(1))))) return {};
      return "<" + node->Name() + "> has no attribute \"" + step.substr(1) + "\"";
    }
    const TxdataNode* next = node->FindChild(steps[i]);
    if (!next) {
      if (step.empty()) return "step " + std::to_string(i + 1) + " of the path is empty";
      return "no element matches \"" + step + "\" (step " + std::to_string(i + 1) + ") in <" +
             node->Name() + ">";
    }
    node = next;
  }
  return {};
}

// "line L, column C: " of a parse error in `bytes`, as an editor counts.
std::string Where(std::string_view bytes, const TxmlParserException& e) {
  const TTextPosition at = XmlErrorPosition(bytes, e);
  return "line " + std::to_string(at.line) + ", column " + std::to_string(at.column) + ": ";
}

// What a --write changes: an attribute of an element, or a whole element.
struct TLayoutTarget {
  const TxdataNode* node = nullptr;  // none: the change cannot be made in place
  int index = -1;                    // the element's number in document order
  std::string attribute;             // empty: the whole element
};

// The number of `node` among the elements under `root` in document order
// (root 0), counting up in `next`; -1 when it is not there.
int ElementIndex(const TxdataNode& root, const TxdataNode* node, int& next) {
  if (&root == node) return next;
  ++next;
  for (const auto& child : root.Children()) {
    const auto* element = dynamic_cast<const TxdataNode*>(child.get());
    if (element == nullptr) continue;
    const int found = ElementIndex(*element, node, next);
    if (found >= 0) return found;
  }
  return -1;
}

TLayoutTarget FindLayoutTarget(const TxdataDocument& doc, const std::string& path) {
  // The last "/" outside predicates splits the element's path from the last step.
  size_t split = std::string::npos;
  int depth = 0;
  char quote = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    const char c = path[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '[') {
      ++depth;
    } else if (c == ']') {
      --depth;
    } else if (c == '/' && depth == 0) {
      split = i;
    }
  }
  const std::string last =
      std::string(TrimBlanks(split == std::string::npos ? path : path.substr(split + 1)));
  const std::string parent = split == std::string::npos ? "." : path.substr(0, split);
  TLayoutTarget target;
  if (last == "?" || last == "@?" || last == "@*") return target;
  const bool attribute = !last.empty() && last[0] == '@';
  const TxdataNode* node =
      attribute || last == "text()" ? doc.FindXPath(parent) : doc.FindXPath(path);
  if (node == nullptr) return target;
  int next = 0;
  target.index = ElementIndex(doc, node, next);
  if (target.index < 0) return target;
  target.node = node;
  if (attribute) target.attribute = std::string(TrimBlanks(last.substr(1)));
  return target;
}

// `original` with the change the document went through, when that reads
// back as the changed document does.
std::optional<std::string> EditInPlace(const std::string& file, const std::string& original,
                                       const TxdataDocument& doc, const TLayoutTarget& target) {
  TXmlLayoutEdit edit;
  edit.element = target.index;
  if (!target.attribute.empty()) {
    edit.name = Utf8ToLatin1(target.attribute);
    if (target.node->HasAttribute(target.attribute)) {
      edit.kind = TXmlLayoutEdit::TKind::SetAttribute;
      edit.value = Utf8ToLatin1(target.node->GetAttribute(target.attribute));
    } else {
      edit.kind = TXmlLayoutEdit::TKind::DeleteAttribute;
    }
  } else {
    edit.kind = TXmlLayoutEdit::TKind::ReplaceElement;
    std::string xml;
    target.node->AppendOuterXML(xml);
    edit.value = Utf8ToLatin1(xml);
  }
  std::optional<std::string> edited = ApplyXmlLayoutEdit(original, edit);
  if (!edited) return std::nullopt;
  try {
    std::string folder = std::filesystem::path(file).parent_path().string();
    if (!folder.empty()) folder += '/';
    auto check = LoadXMLDocumentFromBytes(*edited, folder);
    if (SerializeXMLDocument(*check, xeAnsi) != SerializeXMLDocument(doc, xeAnsi))
      return std::nullopt;
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return edited;
}

}  // namespace

int RunXml(int argc, char** argv) {
  std::vector<std::string> args;
  bool write = false;
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    int exitCode = 0;
    if (options && StandardOption(a, kXmlHelp, exitCode)) return exitCode;
    if (options && a == "--") {
      options = false;
    } else if (options && a == "--write") {
      write = true;
    } else if (options && IsOption(a) && args.size() < 2) {
      // A VALUE may begin with "-"; FILE and PATH never do unless after "--".
      return UnknownOption("xml", a);
    } else {
      args.push_back(a);
    }
  }
  if (args.empty()) return UsageError("xml", "a FILE is needed");
  if (args.size() > 3) return UsageError("xml", "too many arguments");
  if (args.size() == 3 && !write) return UsageError("xml", "a VALUE is saved only with --write");
  if (write && args.size() != 3) return UsageError("xml", "--write needs PATH and VALUE");
  const std::string file = args[0];

  std::unique_ptr<TxdataDocument> doc;
  try {
    doc = LoadXMLDocument(file);
  } catch (const TxmlParserException& e) {
    std::string bytes;
    ReadWholeFile(file, bytes);
    return Fail(file + ": " + Where(bytes, e) + e.what());
  } catch (const std::exception& e) {
    return Fail(file + ": " + e.what());
  }
  const bool wide = doc->WideAttributes();
  // 8-bit documents hold each byte as one Latin-1 character: arguments and
  // output go through the same mapping so that bytes pass unchanged.
  auto in = [&](const std::string& arg) { return wide ? arg : Latin1ToUtf8(arg); };
  auto out = [&](const std::string& text) { return wide ? text : Utf8ToLatin1(text); };

  if (args.size() == 1) {
    std::string bytes = SerializeXMLDocument(*doc, wide ? xeUTF8 : xeAnsi);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fputc('\n', stdout);
    return 0;
  }

  const std::string path = in(args[1]);
  if (std::string why = ExplainPath(*doc, path, write); !why.empty()) return Fail(out(why));

  if (!write) {
    std::string value = out(doc->GetXPathXML(path));
    std::fwrite(value.data(), 1, value.size(), stdout);
    std::fputc('\n', stdout);
    return 0;
  }

  TLayoutTarget target = FindLayoutTarget(*doc, path);
  try {
    if (!doc->SetXPathXML(path, in(args[2])))
      return Fail("cannot set \"" + args[1] + "\": not a valid attribute name");
  } catch (const TxmlParserException& e) {
    return Fail("the value is not valid XML: " + Where(args[2], e) + e.what());
  } catch (const std::exception& e) {
    return Fail(out(e.what()));
  }
  // The change made in the file's own text when it reads back as the
  // changed document; otherwise the whole document as it is saved.
  if (!wide && target.node != nullptr) {
    std::string original;
    if (ReadWholeFile(file, original)) {
      if (auto edited = EditInPlace(file, original, *doc, target)) {
        std::string error;
        if (!WriteFileAtomically(file, *edited, 0644, &error)) return Fail(error);
        return 0;
      }
    }
  }
  try {
    SaveXMLDocument(file, *doc, wide ? xeUCS2 : xeAnsi);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  return 0;
}

}  // namespace zova::cli
