/*
 * TxmlParser hands every query to the scanner it owns. The public constructor builds a Latin-1
 * scanner over the text, and TxmlUnicodeParser passes a UTF-16 scanner through the protected
 * constructor. OpenXMLBytes looks at the first bytes to pick the reader and records the base
 * folder. OpenXMLFile checks and reads the whole file, then derives that folder from the path.
 * NextNode, FirstAttribute and NextAttribute share one attribute cursor, which is reset whenever a
 * new node is read.
 */
#include "common/xml/xmlParser.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "common/AtomicFile.h"
#include "common/Error.h"
#include "common/xml/XmlScanner.h"
#include "common/xml/xmlUnicodeParser.h"

namespace zova {

TxmlParser::TxmlParser(std::string text)
    : scanner_(std::make_unique<detail::TxmlScanner<detail::TxmlLatin1Traits>>(std::move(text))) {}

TxmlParser::TxmlParser(std::unique_ptr<detail::TxmlScannerBase> scanner)
    : scanner_(std::move(scanner)) {}

TxmlParser::~TxmlParser() = default;

// Resets the attribute cursor first, so NextAttribute starts from the first attribute of the node
// read here and not where the previous node stopped.
bool TxmlParser::NextNode() {
  attributeIndex_ = 0;
  return scanner_->NextNode();
}

TxmlNodeKind TxmlParser::NodeKind() const {
  return scanner_->kind;
}
const std::string& TxmlParser::CurrentName() const {
  return scanner_->Name();
}
std::string TxmlParser::TokenText() const {
  return std::string(scanner_->TokenView());
}
std::string_view TxmlParser::CurrentNameView() const {
  return scanner_->NameView();
}
std::string_view TxmlParser::TokenView() const {
  return scanner_->TokenView();
}
size_t TxmlParser::AttributeCount() const {
  return scanner_->AttributeCount();
}
std::string_view TxmlParser::AttributeName(size_t i) const {
  return scanner_->AttributeName(i);
}
std::string_view TxmlParser::AttributeValue(size_t i) const {
  return scanner_->AttributeValue(i);
}
bool TxmlParser::IsEmptyElement() const {
  return scanner_->emptyElement;
}
std::span<const TWideAttribute> TxmlParser::Attributes() const {
  return scanner_->Attributes();
}

// Only rewinds the cursor and reports whether any attribute exists; NextAttribute hands out the
// first one.
bool TxmlParser::FirstAttribute() {
  attributeIndex_ = 0;
  return scanner_->AttributeCount() > 0;
}

// Copies the scanner's views into the caller's strings, so they stay valid after the next
// NextNode. With two attributes, the third call returns false and keeps doing so until
// FirstAttribute or NextNode rewinds the cursor.
bool TxmlParser::NextAttribute(std::string& name, std::string& value) {
  if (attributeIndex_ >= scanner_->AttributeCount()) return false;
  name = scanner_->AttributeName(attributeIndex_);
  value = scanner_->AttributeValue(attributeIndex_);
  ++attributeIndex_;
  return true;
}

bool TxmlParser::AtEnd() const {
  return scanner_->AtEnd();
}
bool TxmlParser::HasData() const {
  return scanner_->HasData();
}
void TxmlParser::ClearData() {
  scanner_->ClearData();
}
int64_t TxmlParser::Line() const {
  return scanner_->line;
}
int64_t TxmlParser::Column() const {
  return scanner_->Column();
}

void TxmlParser::RaiseError(const std::string& message) const {
  scanner_->RaiseError(message);
}

std::string TxmlParser::ResolveIncludePath(std::string_view href) const {
  if (href.find(':') != std::string_view::npos) return std::string(href);
  return baseDir_ + std::string(href);
}

TxmlUnicodeParser::TxmlUnicodeParser(std::u16string text)
    : TxmlParser(std::make_unique<detail::TxmlScanner<detail::TxmlUtf16Traits>>(std::move(text))) {}

namespace {

constexpr uint64_t kMaxFileSize = 4294967280ull;  // 2^32 - 16

// Builds each 16-bit unit from a byte pair; the integer division drops an odd last byte. The pair
// 3C 00 gives 0x003C when little-endian, and 00 3C gives the same unit when big-endian.
std::u16string Utf16FromBytes(std::string_view bytes, bool bigEndian) {
  std::u16string out(bytes.size() / 2, u'\0');
  const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
  for (size_t i = 0; i < out.size(); ++i) {
    unsigned a = p[2 * i], b = p[2 * i + 1];
    out[i] = static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
  }
  return out;
}

bool StartsWith(std::string_view bytes, std::string_view prefix) {
  return bytes.size() >= prefix.size() && bytes.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::unique_ptr<TxmlParser> OpenXMLBytes(std::string bytes, std::string baseDir) {
  // The size is checked before sniffing; fewer than 2 bytes cannot hold a byte order mark or the
  // UTF-16 "<".
  if (bytes.size() > kMaxFileSize) throw EZovaError("File is too large");
  if (bytes.size() < 2) throw EZovaError("File is too small");
  std::unique_ptr<TxmlParser> parser;
  using namespace std::string_view_literals;
  // The two mark bytes are cut off so they never reach the scanner. The "<?" cases below keep
  // every byte, because there those bytes are content.
  if (StartsWith(bytes, "\xFF\xFE"sv)) {
    parser = std::make_unique<TxmlUnicodeParser>(
        Utf16FromBytes(std::string_view(bytes).substr(2), false));
  } else if (StartsWith(bytes, "\xFE\xFF"sv)) {
    parser = std::make_unique<TxmlUnicodeParser>(
        Utf16FromBytes(std::string_view(bytes).substr(2), true));
  } else if (StartsWith(bytes, "<\0?\0"sv)) {
    parser = std::make_unique<TxmlUnicodeParser>(Utf16FromBytes(bytes, false));
  } else if (StartsWith(bytes, "\0<\0?"sv)) {
    parser = std::make_unique<TxmlUnicodeParser>(Utf16FromBytes(bytes, true));
  } else {
    // Everything else, UTF-8 included, goes to the 8-bit reader, where each byte is one Latin-1
    // character.
    parser = std::make_unique<TxmlParser>(std::move(bytes));
  }
  parser->SetBaseDir(std::move(baseDir));
  return parser;
}

std::unique_ptr<TxmlParser> OpenXMLFile(const std::filesystem::path& fileName) {
  struct stat st {};
  // stat follows links, so a link to a regular file is accepted. Folders, pipes and devices are
  // turned away before anything is read.
  if (::stat(fileName.c_str(), &st) != 0)
    throw EZovaError("Cannot open file \"" + fileName.string() + "\". " + std::strerror(errno));
  if (!S_ISREG(st.st_mode))
    throw EZovaError("Cannot open file \"" + fileName.string() + "\". Not a regular file");
  // The size is checked from stat first, so an oversized file is refused without being read.
  if (static_cast<uint64_t>(st.st_size) > kMaxFileSize) throw EZovaError("File is too large");
  std::string bytes, error;
  if (!ReadWholeFile(fileName, bytes, &error, kMaxFileSize + 1)) throw EZovaError(error);
  // "/data/x.xml" gives "/data/". A bare "x.xml" has an empty parent, so its includes resolve as
  // given. "/x.xml" gives "/", which already ends in "/".
  std::string baseDir = fileName.parent_path().string();
  if (!baseDir.empty() && baseDir.back() != '/') baseDir += '/';
  return OpenXMLBytes(std::move(bytes), std::move(baseDir));
}

}  // namespace zova
