/*
 * Gives the document node its document type and connects the file and byte loaders and the savers
 * to it. Loading opens a parser and passes it to LoadFromReader, which fills the node through
 * LoadFromParserAt, while HandleOtherNode records any document type text met on the way. Saving
 * serializes with AppendOuterXML, which puts that text before the root element, then converts the
 * result to the chosen encoding.
 */
#include "common/xml/xdataDocument.h"

#include "common/AtomicFile.h"
#include "common/Error.h"
#include "common/xml/XmlText.h"
#include "common/xml/xmlParser.h"

namespace zova {

void TxdataDocument::HandleOtherNode(TxmlParser& parser) {
  // Only a document type node is kept; any other node kind reaching here is ignored.
  if (parser.NodeKind() == xnDocType) docType_ = parser.TokenText();
}

void TxdataDocument::AppendOuterXML(std::string& out) const {
  if (!docType_.empty()) {
    out += "<!DOCTYPE";
    out += docType_;
    out += "]>";
  }
  TxdataNode::AppendOuterXML(out);
}

std::unique_ptr<TxdataNode> TxdataDocument::NewEmptyLike() const {
  auto doc = std::make_unique<TxdataDocument>(Name());
  for (const auto& a : Attributes()) doc->AddAttribute(a.name, a.value);
  doc->SetModeFlags(ModeFlags());
  // The copy gets the name, attributes, mode flags and document type, but no children.
  doc->docType_ = docType_;
  return doc;
}

void TxdataDocument::TakeContentFrom(TxdataNode& other) {
  // The document type is moved only when other is itself a document; the base class moves the
  // rest.
  if (auto* doc = dynamic_cast<TxdataDocument*>(&other)) docType_ = std::move(doc->docType_);
  TxdataNode::TakeContentFrom(other);
}

std::unique_ptr<TxdataDocument> TxdataDocument::LoadFromReader(
    TxmlParser& parser, const std::filesystem::path& sourceFile) {
  auto doc = std::make_unique<TxdataDocument>();
  if (parser.IsUnicode()) doc->SetModeFlags(kWideAttributes);
  LoadContext context;
  if (!sourceFile.empty()) {
    std::error_code ec;
    // When canonicalization fails, the path is recorded as given.
    auto canonical = std::filesystem::weakly_canonical(sourceFile, ec);
    context.includes.push_back(ec ? sourceFile : canonical);
  }
  doc->LoadFromParserAt(parser, context, 0);
  return doc;
}

std::unique_ptr<TxdataDocument> LoadXMLDocument(const std::filesystem::path& fileName) {
  std::unique_ptr<TxmlParser> parser = OpenXMLFile(fileName);
  return TxdataDocument::LoadFromReader(*parser, fileName);
}

std::unique_ptr<TxdataDocument> LoadXMLDocumentFromBytes(std::string bytes, std::string baseDir) {
  std::unique_ptr<TxmlParser> parser = OpenXMLBytes(std::move(bytes), std::move(baseDir));
  return TxdataDocument::LoadFromReader(*parser);
}

std::string SerializeXMLDocument(const TxdataDocument& document, int encoding) {
  std::string xml;
  switch (encoding) {
    case xeUTF8:
      xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
      document.AppendOuterXML(xml);
      return xml;
    case xeUCS2: {
      xml = "<?xml version=\"1.0\" encoding=\"ISO-10646-UCS-2\" standalone=\"yes\"?>";
      document.AppendOuterXML(xml);
      std::u16string wide = Utf8ToUtf16(xml);
      // A byte order mark, then each UTF-16 unit with its low byte first.
      std::string out("\xFF\xFE", 2);
      out.reserve(2 + wide.size() * 2);
      for (char16_t c : wide) {
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
      }
      return out;
    }
    default: {
      xml.reserve(1 << 12);
      xml = "<?xml version=\"1.0\" standalone=\"yes\"?>";
      document.AppendOuterXML(xml);
      // Pure ASCII needs no conversion; otherwise characters above U+00FF become '?'.
      if (IsAscii(xml)) return xml;
      return Utf8ToLatin1(xml);
    }
  }
}

void SaveXMLDocument(const std::filesystem::path& fileName, const TxdataDocument& document,
                     int encoding, mode_t mode) {
  std::string error;
  // The serialized bytes are built in full before the write starts.
  if (!WriteFileAtomically(fileName, SerializeXMLDocument(document, encoding), mode, &error))
    throw EZovaError("Cannot create file \"" + fileName.string() + "\": " + error);
}

}  // namespace zova
