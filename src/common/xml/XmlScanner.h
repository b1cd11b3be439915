#pragma once

// The tokeniser shared by the 8-bit and UTF-16 readers (internal to the XML
// library). Positions follow the reader's conventions: the cursor is 1-based,
// a token spans [begin, end), and only moving onto a carriage return counts a
// line.

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "common/Error.h"
#include "common/xml/WideAttribute.h"
#include "common/xml/XmlCharClass.h"
#include "common/xml/XmlText.h"
#include "common/xml/xmlParser.h"

namespace zova::detail {

class TxmlScannerBase {
 public:
  virtual ~TxmlScannerBase() = default;
  virtual bool NextNode() = 0;
  virtual std::string TokenText() const = 0;
  virtual bool AtEnd() const = 0;
  virtual bool HasData() const = 0;
  virtual void ClearData() = 0;

  [[noreturn]] void RaiseError(const std::string& message) const {
    throw TxmlParserException(message, line, Column());
  }
  int64_t Column() const {
    return static_cast<int64_t>(cursor) - static_cast<int64_t>(lastLineStart);
  }

  TxmlNodeKind kind = xnNone;
  std::string name;
  // The attributes of the last element are the first attributeCount entries;
  // the entries after them are kept only to reuse their storage.
  std::vector<TWideAttribute> attributes;
  size_t attributeCount = 0;
  bool emptyElement = false;
  int64_t line = 0;
  size_t cursor = 1;
  size_t lastLineStart = 0;
};

struct TxmlLatin1Traits {
  using String = std::string;
  static unsigned Code(char c) { return static_cast<unsigned char>(c); }
  static const uint8_t* Table() { return XmlLatin1Classes().data(); }
  static void AppendUtf8(std::string& out, std::string_view s) {
    for (char c : s)
      if (static_cast<unsigned char>(c) >= 0x80) return AppendLatin1AsUtf8(out, s);
    out.append(s);  // ASCII, the usual case
  }
  static constexpr bool kStrictAttributes = false;
};

struct TxmlUtf16Traits {
  using String = std::u16string;
  static unsigned Code(char16_t c) { return c; }
  static const uint8_t* Table() { return XmlUtf16Classes().data(); }
  static void AppendUtf8(std::string& out, std::u16string_view s) { AppendUtf16AsUtf8(out, s); }
  static constexpr bool kStrictAttributes = true;
};

template <class Traits>
class TxmlScanner final : public TxmlScannerBase {
  using String = typename Traits::String;
  using Char = typename String::value_type;
  using View = std::basic_string_view<Char>;

  enum class Token : uint8_t {
    None,
    EmptyTagClose,
    TagClose,  // also the end-tag open token
    DeclClose,
    Name,
    Attribute,
    CDataOpen,
    CommentOpen,
    DocTypeOpen,
    EntityOpen,
    StartTagOpen,
    DeclOpen,
    Text,
  };
  static constexpr Token kEndTagOpen = Token::TagClose;

 public:
  explicit TxmlScanner(String text) : text_(std::move(text)), flags_(Traits::Table()) {}

  bool AtEnd() const override { return cursor > text_.size(); }
  bool HasData() const override { return !text_.empty(); }
  void ClearData() override { text_.clear(); }

  std::string TokenText() const override {
    std::string out;
    if (tokEnd_ > tokBegin_ && tokBegin_ >= 1)
      Traits::AppendUtf8(out, View(text_).substr(tokBegin_ - 1, tokEnd_ - tokBegin_));
    return out;
  }

  bool NextNode() override {
    if (AtEnd()) return false;
    Token t = NextToken();
    if (t == Token::None) return false;
    switch (t) {
      case Token::StartTagOpen: {
        emptyElement = false;
        attributeCount = 0;
        if (NextToken() != Token::Name) RaiseError("Name expected");
        SetNameFromToken();
        tagState_ = 2;
        while (true) {
          Token a = NextToken();
          if (a == Token::None || a == Token::TagClose) break;
          if (a == Token::EmptyTagClose) {
            emptyElement = true;
            break;
          }
          if (a != Token::Attribute) RaiseError("Unexpected token");
          AddAttribute();
        }
        kind = xnElementStart;
        return true;
      }
      case kEndTagOpen:
        if (NextToken() != Token::Name) RaiseError("Unexpected token");
        SetNameFromToken();
        if (NextToken() != Token::TagClose) RaiseError("Unexpected token");
        kind = xnElementEnd;
        return true;
      case Token::CommentOpen:
        tokBegin_ = nameBegin_ + 2;
        if (!ScanToString(kCommentEnd)) RaiseError("Invalid comment");
        kind = xnComment;
        return true;
      case Token::Text:
        kind = IsBlankAfterTrim() ? xnBlankText : xnText;
        return true;
      case Token::DeclOpen:
        name = "xml";
        attributeCount = 0;
        while (true) {
          Token a = NextToken();
          if (a == Token::DeclClose) break;
          if (a != Token::Attribute) RaiseError("Unexpected token");
          AddAttribute();
        }
        kind = xnDeclaration;
        return true;
      case Token::DocTypeOpen:
        MarkBegin();
        if (!ScanToString(kDocTypeEnd)) RaiseError("Invalid comment");
        kind = xnDocType;
        return true;
      case Token::CDataOpen:
        MarkBegin();
        if (!ScanToString(kCDataEnd)) RaiseError("Invalid comment");
        kind = xnCData;
        return true;
      default:
        RaiseError("Unexpected token");
    }
  }

 private:
  static constexpr Char kCommentEnd[] = {'-', '-', '>', 0};
  static constexpr Char kDocTypeEnd[] = {']', '>', 0};
  static constexpr Char kCDataEnd[] = {']', ']', '>', 0};

  unsigned Cur() const { return Traits::Code(text_[cursor - 1]); }
  uint8_t CurFlags() const { return flags_[Cur()]; }
  void MarkBegin() { tokBegin_ = cursor; }

  bool Advance() {
    ++cursor;
    if (cursor > text_.size()) return false;
    if (text_[cursor - 1] == Char('\r')) {
      ++line;
      lastLineStart = cursor;
    }
    return true;
  }

  // Moves forward while the character under the cursor has the flag; true on
  // the first character without it, false when the end came first.
  bool SkipClass(uint8_t flag) {
    const Char* s = text_.data();
    const size_t n = text_.size();
    size_t i = cursor - 1;  // 0-based
    if (flag == kXmlBlank) {
      while (i < n && (flags_[Traits::Code(s[i])] & flag)) {
        ++i;  // as Advance: moving onto a carriage return counts a line
        if (i < n && s[i] == Char('\r')) {
          ++line;
          lastLineStart = i + 1;
        }
      }
    } else {
      // Names and values hold no carriage return: only the character the
      // scan stops on can be one.
      size_t start = i;
      while (i < n && (flags_[Traits::Code(s[i])] & flag)) ++i;
      if (i > start && i < n && s[i] == Char('\r')) {
        ++line;
        lastLineStart = i + 1;
      }
    }
    cursor = i + 1;
    tokEnd_ = cursor;
    return i < n;
  }
  bool SkipSpaces() { return SkipClass(kXmlBlank); }

  bool ScanToChar(Char c) {
    size_t n = text_.size();
    if (cursor <= n) {
      if constexpr (sizeof(Char) == 1) {
        // Attribute values and short texts end soon: look at a few characters
        // before handing the rest to memchr.
        for (size_t stop = std::min(n, cursor + 15); cursor <= stop; ++cursor)
          if (text_[cursor - 1] == c) {
            tokEnd_ = cursor;
            return true;
          }
        if (cursor > n) {
          tokEnd_ = cursor;
          return false;
        }
        const void* hit = std::memchr(text_.data() + cursor - 1, c, n - cursor + 1);
        cursor =
            hit ? static_cast<size_t>(static_cast<const char*>(hit) - text_.data()) + 1 : n + 1;
      } else {
        while (cursor <= n && text_[cursor - 1] != c) ++cursor;
      }
    }
    tokEnd_ = cursor;
    return cursor <= n;
  }

  bool ScanToString(const Char* s) {
    View needle(s);
    size_t from = tokBegin_ - 1;
    if (from > text_.size()) return false;
    size_t at = View(text_).find(needle, from);
    if (at == View::npos) return false;
    tokEnd_ = at + 1;
    cursor = at + 1 + needle.size();
    return true;
  }

  bool ReadName(bool checkStart) {
    if (!SkipSpaces()) return false;
    MarkBegin();
    if (checkStart && !(CurFlags() & kXmlNameStart)) return false;
    SkipClass(kXmlNameChar);
    tokEnd_ = cursor;
    return true;
  }

  bool TokenIs(const char* ascii) const {
    size_t len = std::strlen(ascii);
    if (tokEnd_ - tokBegin_ != len) return false;
    for (size_t i = 0; i < len; ++i)
      if (Traits::Code(text_[tokBegin_ - 1 + i]) != static_cast<unsigned char>(ascii[i]))
        return false;
    return true;
  }

  bool ReadAttribute() {
    if (!ReadName(true)) return false;
    attrNameBegin_ = tokBegin_;
    attrNameEnd_ = tokEnd_;
    if (!SkipSpaces() || Cur() != '=') return false;
    Advance();
    if (!SkipSpaces()) return false;
    unsigned q = Cur();
    if (q == '"' || q == '\'') {
      Advance();
      attrValueBegin_ = cursor;
      if (!ScanToChar(static_cast<Char>(q))) return false;
      attrValueEnd_ = cursor;
      attrQuoted_ = true;
      Advance();
    } else {
      attrValueBegin_ = cursor;
      SkipClass(kXmlValueChar);  // may read nothing; the end of the input ends it
      attrValueEnd_ = cursor;
      attrQuoted_ = false;
    }
    tokEnd_ = cursor;
    return true;
  }

  Token NextToken() {
    MarkBegin();
    if (!SkipSpaces()) return Token::None;
    unsigned c = Cur();
    if (tagState_ != 0) {
      if (c == '/') {
        Advance();
        if (AtEnd() || Cur() != '>') RaiseError("Unexpected char");
        Advance();
        tagState_ = 0;
        return Token::EmptyTagClose;
      }
      if (c == '>') {
        Advance();
        tagState_ = 0;
        return Token::TagClose;
      }
      if (c == '?') {
        Advance();
        if (AtEnd() || Cur() != '>') RaiseError("Unexpected char");
        Advance();
        tagState_ = 0;
        return Token::DeclClose;
      }
      if (tagState_ == 1) {
        if (!ReadName(true)) RaiseError("Name expected");
        return Token::Name;
      }
      if (!ReadAttribute()) RaiseError("Bad attribute");
      return Token::Attribute;
    }
    if (c == '<') {
      Advance();
      unsigned next = AtEnd() ? 0 : Cur();
      if (next == '!') {
        Advance();
        if (!AtEnd() && Cur() == '[') {
          Advance();
          if (!ReadName(false) || !TokenIs("CDATA")) RaiseError("Invalid data");
          if (AtEnd() || Cur() != '[') RaiseError("Invalid data");
          Advance();
          return Token::CDataOpen;
        }
        if (!ReadName(false)) RaiseError("Invalid comment");
        if (tokEnd_ - tokBegin_ >= 2 && text_[tokBegin_ - 1] == Char('-') &&
            text_[tokBegin_] == Char('-')) {
          nameBegin_ = tokBegin_;
          return Token::CommentOpen;
        }
        if (TokenIs("DOCTYPE")) return Token::DocTypeOpen;
        if (TokenIs("ENTITY")) return Token::EntityOpen;
        RaiseError("Invalid comment");
      }
      if (next == '/') {
        Advance();
        tagState_ = 1;
        return kEndTagOpen;
      }
      if (next == '?') {
        Advance();
        if (!ReadName(true) || !TokenIs("xml")) RaiseError("Invalid XML code");
        tagState_ = 2;
        return Token::DeclOpen;
      }
      tagState_ = 1;
      return Token::StartTagOpen;
    }
    MarkBegin();
    if (!ScanToChar(Char('<'))) RaiseError("Invalid comment");
    return Token::Text;
  }

  void SetNameFromToken() {
    name.clear();
    Traits::AppendUtf8(name, View(text_).substr(tokBegin_ - 1, tokEnd_ - tokBegin_));
  }

  void AddAttribute() {
    View all(text_);
    if constexpr (Traits::kStrictAttributes) {
      if (!attrQuoted_ && attrValueEnd_ == attrValueBegin_)
        throw EZovaError("Invalid attribute format");
    }
    if (attributeCount == attributes.size()) attributes.emplace_back();
    TWideAttribute& a = attributes[attributeCount++];
    a.name.clear();
    a.value.clear();
    Traits::AppendUtf8(a.name, all.substr(attrNameBegin_ - 1, attrNameEnd_ - attrNameBegin_));
    Traits::AppendUtf8(a.value, all.substr(attrValueBegin_ - 1, attrValueEnd_ - attrValueBegin_));
  }

  bool IsBlankAfterTrim() const {
    for (size_t i = tokBegin_; i < tokEnd_; ++i)
      if (Traits::Code(text_[i - 1]) > ' ') return false;
    return true;
  }

  String text_;
  const uint8_t* flags_;
  size_t tokBegin_ = 1;
  size_t tokEnd_ = 1;
  size_t nameBegin_ = 1;
  size_t attrNameBegin_ = 1, attrNameEnd_ = 1, attrValueBegin_ = 1, attrValueEnd_ = 1;
  bool attrQuoted_ = false;
  uint8_t tagState_ = 0;
};

}  // namespace zova::detail
