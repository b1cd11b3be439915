// zova-cli xml: load an XML document, print it or the value of a path, change
// a value and save the document.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "common/Error.h"
#include "common/xml/XmlText.h"
#include "common/xml/xdataDocument.h"
#include "common/xml/xmlParserException.h"

namespace zova::cli {

namespace {

const char kUsage[] =
    "Usage: zova-cli xml FILE [PATH [VALUE --write]]\n"
    "  FILE                      prints the document as it is saved\n"
    "  FILE PATH                 prints the value the path gives\n"
    "  FILE PATH VALUE --write   changes that value and saves FILE\n"
    "Paths are relative to the root element: steps separated by \"/\" (name,\n"
    "name[@attr=\"value\"], name[n], name[last()], \".\", \"..\"); the last step may be\n"
    "text(), @name, @? (all attributes) or ? (the element children).\n"
    "8-bit files are read and written byte for byte; UTF-16 files print as UTF-8.\n";

int Fail(const std::string& message) {
  std::fprintf(stderr, "zova-cli xml: %s\n", message.c_str());
  return 1;
}

std::string TrimmedStep(std::string_view step) {
  size_t b = 0, e = step.size();
  while (b < e && static_cast<unsigned char>(step[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(step[e - 1]) <= ' ') --e;
  return std::string(step.substr(b, e - b));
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
    std::string step = TrimmedStep(steps[i]);
    bool last = i + 1 == steps.size();
    if (last && (step == "text()" || step == "?" || step == "@?")) return {};
    if (last && !step.empty() && step[0] == '@') {
      if (forWrite || node->HasAttribute(TrimmedStep(step.substr(1)))) return {};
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

}  // namespace

int RunXml(int argc, char** argv) {
  std::vector<std::string> args;
  bool write = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--write") == 0)
      write = true;
    else
      args.emplace_back(argv[i]);
  }
  if (args.empty() || args.size() > 3 || (args.size() == 3) != write) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string file = args[0];

  std::unique_ptr<TxdataDocument> doc;
  try {
    doc = LoadXMLDocument(file);
  } catch (const TxmlParserException& e) {
    return Fail(file + ": line " + std::to_string(e.Line()) + ", column " +
                std::to_string(e.Column()) + ": " + e.what());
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

  try {
    if (!doc->SetXPathXML(path, in(args[2])))
      return Fail("cannot set \"" + args[1] + "\": not a valid attribute name");
  } catch (const TxmlParserException& e) {
    return Fail("the value is not valid XML: line " + std::to_string(e.Line()) + ", column " +
                std::to_string(e.Column()) + ": " + e.what());
  } catch (const std::exception& e) {
    return Fail(out(e.what()));
  }
  try {
    SaveXMLDocument(file, *doc, wide ? xeUCS2 : xeAnsi);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  return 0;
}

}  // namespace zova::cli
