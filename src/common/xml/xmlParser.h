#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/xml/WideAttribute.h"
#include "common/xml/xmlParserException.h"

namespace zova {

// What the last NextNode call read.
enum TxmlNodeKind : uint8_t {
  xnCData = 0,         // token text: the characters between "<![CDATA[" and "]]>"
  xnComment = 1,       // token text: the characters between "<!--" and "-->"
  xnDocType = 4,       // token text: after "<!DOCTYPE" up to the closing "]>"
  xnElementStart = 5,  // current name, attributes, empty-element flag
  xnElementEnd = 6,    // current name
  xnText = 14,         // token text: up to the next "<", leading blanks skipped
  xnBlankText = 15,    // as xnText, for text that is empty once trimmed
  xnDeclaration = 16,  // current name "xml" and the declaration's attributes
  xnNone = 255,        // nothing read yet
};

namespace detail {
class TxmlScannerBase;
}

// Pull reader over a whole 8-bit text (each byte one Latin-1 character).
// NextNode reads one node at a time; names, token text and attributes are
// handed out as UTF-8. It only tokenises: no validation, no namespaces, no
// entity expansion (attribute values come back verbatim). Every error raises
// TxmlParserException with one of the fixed messages and the position.
class TxmlParser {
 public:
  explicit TxmlParser(std::string text);
  virtual ~TxmlParser();
  TxmlParser(const TxmlParser&) = delete;
  TxmlParser& operator=(const TxmlParser&) = delete;

  // Reads the next node; false at the end of the input.
  bool NextNode();

  TxmlNodeKind NodeKind() const;
  const std::string& CurrentName() const;
  std::string TokenText() const;
  bool IsEmptyElement() const;

  // Attributes of the element or declaration last read, in document order.
  std::span<const TWideAttribute> Attributes() const;
  // The same without copies: views valid until the next NextNode (the
  // values raw, as Attributes gives them).
  size_t AttributeCount() const;
  std::string_view AttributeName(size_t i) const;
  std::string_view AttributeValue(size_t i) const;
  std::string_view CurrentNameView() const;
  std::string_view TokenView() const;
  bool FirstAttribute();
  bool NextAttribute(std::string& name, std::string& value);

  bool AtEnd() const;
  bool HasData() const;
  void ClearData();

  // Carriage returns passed so far, and cursor minus the position of the last.
  int64_t Line() const;
  int64_t Column() const;

  // Raises TxmlParserException with the message at the current position.
  [[noreturn]] void RaiseError(const std::string& message) const;

  // Folder of the file the text came from, with a trailing "/"; empty for
  // text not read from a file.
  const std::string& BaseDir() const { return baseDir_; }
  void SetBaseDir(std::string dir) { baseDir_ = std::move(dir); }

  // An include reference: without ":" it is relative to BaseDir, otherwise
  // it is taken as it stands.
  std::string ResolveIncludePath(std::string_view href) const;

  // True for the UTF-16 reader.
  virtual bool IsUnicode() const { return false; }

 protected:
  explicit TxmlParser(std::unique_ptr<detail::TxmlScannerBase> scanner);

 private:
  std::unique_ptr<detail::TxmlScannerBase> scanner_;
  size_t attributeIndex_ = 0;
  std::string baseDir_;
};

// Opens a reader over a whole file. A file that starts with the byte order
// mark FF FE is UTF-16 little-endian (FE FF: big-endian); a file without one
// that starts with "<?" in UTF-16 ("3C 00 3F 00" or "00 3C 00 3F") is read as
// UTF-16 of that byte order too; anything else is 8-bit text. An odd last byte
// of UTF-16 text is ignored. Raises EZovaError "File is too small" (under 2
// bytes), "File is too large" (over 2^32 - 16 bytes) or when the file cannot
// be read.
std::unique_ptr<TxmlParser> OpenXMLFile(const std::filesystem::path& fileName);

// The same over bytes already in memory; baseDir as for TxmlParser::BaseDir.
std::unique_ptr<TxmlParser> OpenXMLBytes(std::string bytes, std::string baseDir = {});

}  // namespace zova
