#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/xml/xdataNode.h"

namespace zova {

// A whole document. It is its own root element: loading gives it the name,
// attributes and children of the file's root element; comments before the
// root become its first children. It also keeps the document type text.
class TxdataDocument : public TxdataNode {
 public:
  explicit TxdataDocument(std::string name = {}) : TxdataNode(std::move(name)) {}

  const std::string& DocType() const { return docType_; }
  void SetDocType(std::string text) { docType_ = std::move(text); }

  // Loads a whole document from a reader (wide attribute mode for the UTF-16
  // reader); sourceFile, when given, is the file the text came from.
  static std::unique_ptr<TxdataDocument> LoadFromReader(
      TxmlParser& parser, const std::filesystem::path& sourceFile = {});

  void HandleOtherNode(TxmlParser& parser) override;
  // "<!DOCTYPE" + document type + "]>" first when there is one.
  void AppendOuterXML(std::string& out) const override;

 protected:
  std::unique_ptr<TxdataNode> NewEmptyLike() const override;
  void TakeContentFrom(TxdataNode& other) override;

 private:
  std::string docType_;
};

// Forms of a saved document.
enum TxmlEncoding : int {
  xeAnsi = 0,  // 8-bit (Latin-1), declaration version and standalone
  xeUTF8 = 1,  // UTF-8 without byte order mark, declaration with the encoding
  xeUCS2 = 2,  // FF FE then UTF-16 little-endian
};

// Reads a document from a file (8-bit or UTF-16 as OpenXMLFile decides; wide
// attribute mode for UTF-16). Parse errors raise TxmlParserException, other
// failures EZovaError.
std::unique_ptr<TxdataDocument> LoadXMLDocument(const std::filesystem::path& fileName);

// The same over bytes in memory; includes are resolved against baseDir.
std::unique_ptr<TxdataDocument> LoadXMLDocumentFromBytes(std::string bytes,
                                                         std::string baseDir = {});

// The bytes SaveXMLDocument writes.
std::string SerializeXMLDocument(const TxdataDocument& document, int encoding);

// Writes the document to the file: a temporary file in the same folder is
// written and renamed into place, a new file gets mode (an existing file keeps
// stricter permissions). Raises EZovaError when the file cannot be written;
// the previous file is then left as it was.
void SaveXMLDocument(const std::filesystem::path& fileName, const TxdataDocument& document,
                     int encoding, mode_t mode = 0644);

}  // namespace zova
