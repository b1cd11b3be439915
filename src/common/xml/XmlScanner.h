#pragma once

// The tokeniser shared by the 8-bit and UTF-16 readers (internal to the XML
// library). Positions follow the reader's conventions: the cursor is 1-based,
// a token spans [begin, end), and only moving onto a carriage return counts a
// line.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/Error.h"
#include "common/xml/WideAttribute.h"
#include "common/xml/XmlByteScan.h"
#include "common/xml/XmlCharClass.h"
#include "common/xml/XmlText.h"
#include "common/xml/xmlParser.h"

namespace zova::detail {

class TxmlScannerBase {
 public:
  virtual ~TxmlScannerBase() = default;
  virtual bool NextNode() = 0;
  // The token text as UTF-8, valid until the next node is read.
  virtual std::string_view TokenView() = 0;
  virtual bool AtEnd() const = 0;
  virtual bool HasData() const = 0;
  virtual void ClearData() = 0;

  [[noreturn]] void RaiseError(const std::string& message) const {
    throw TxmlParserException(message, line, Column());
  }
  int64_t Column() const {
    return static_cast<int64_t>(cursor) - static_cast<int64_t>(lastLineStart);
  }

  // The name and attributes of the last element or declaration as UTF-8,
  // valid until the next node is read. Names, values and texts made of ASCII
  // are views into the input; others are converted into buffers kept here.
  std::string_view NameView() const { return nameBuffered_ ? nameBuffer_ : nameView_; }
  size_t AttributeCount() const { return attributeCount_; }
  std::string_view AttributeName(size_t i) const {
    const AttributeSlot& a = slots_[i];
    return a.buffered ? std::string_view(attributeBuffers_[2 * i]) : a.name;
  }
  std::string_view AttributeValue(size_t i) const {
    const AttributeSlot& a = slots_[i];
    return a.buffered ? std::string_view(attributeBuffers_[2 * i + 1]) : a.value;
  }

  // The same as strings, made on first use.
  const std::string& Name() {
    if (!nameReady_) {
      name_.assign(NameView());
      nameReady_ = true;
    }
    return name_;
  }
  std::span<const TWideAttribute> Attributes() {
    if (!attributesReady_) {
      if (attributes_.size() < attributeCount_) attributes_.resize(attributeCount_);
      for (size_t i = 0; i < attributeCount_; ++i) {
        attributes_[i].name.assign(AttributeName(i));
        attributes_[i].value.assign(AttributeValue(i));
      }
      attributesReady_ = true;
    }
    return {attributes_.data(), attributeCount_};
  }

  TxmlNodeKind kind = xnNone;
  bool emptyElement = false;
  int64_t line = 0;
  size_t cursor = 1;
  size_t lastLineStart = 0;

 protected:
  struct AttributeSlot {
    std::string_view name, value;
    bool buffered = false;
  };

  void SetNameView(std::string_view name) {
    nameView_ = name;
    nameBuffered_ = false;
    nameReady_ = false;
  }
  // The name buffer, emptied, for a name that is converted.
  std::string& NameBuffer() {
    nameBuffered_ = true;
    nameReady_ = false;
    nameBuffer_.clear();
    return nameBuffer_;
  }
  void ClearAttributes() {
    attributeCount_ = 0;
    attributesReady_ = false;
  }
  // The next attribute slot; its buffers are emptied when it is converted.
  AttributeSlot& NewAttribute(bool buffered) {
    if (attributeCount_ == slots_.size()) slots_.emplace_back();
    AttributeSlot& a = slots_[attributeCount_++];
    a.buffered = buffered;
    attributesReady_ = false;
    if (buffered) ClearBuffers(attributeCount_ - 1);
    return a;
  }
  void ClearBuffers(size_t i) {
    if (attributeBuffers_.size() < 2 * (i + 1)) attributeBuffers_.resize(2 * (i + 1));
    attributeBuffers_[2 * i].clear();
    attributeBuffers_[2 * i + 1].clear();
  }
  std::string& AttributeNameBuffer(size_t i) { return attributeBuffers_[2 * i]; }
  std::string& AttributeValueBuffer(size_t i) { return attributeBuffers_[2 * i + 1]; }
  // Copies what still points into the input, before the input goes away.
  void DetachFromInput() {
    if (!nameBuffered_) NameBuffer().assign(nameView_);
    for (size_t i = 0; i < attributeCount_; ++i) {
      AttributeSlot& a = slots_[i];
      if (a.buffered) continue;
      if (attributeBuffers_.size() < 2 * (i + 1)) attributeBuffers_.resize(2 * (i + 1));
      attributeBuffers_[2 * i].assign(a.name);
      attributeBuffers_[2 * i + 1].assign(a.value);
      a.buffered = true;
    }
  }

 private:
  std::string_view nameView_;
  std::string nameBuffer_;
  bool nameBuffered_ = false;
  std::string name_;
  bool nameReady_ = false;
  // The attributes of the last element are the first attributeCount_ slots;
  // the slots and buffers after them are kept only to reuse their storage.
  std::vector<AttributeSlot> slots_;
  std::vector<std::string> attributeBuffers_;
  size_t attributeCount_ = 0;
  std::vector<TWideAttribute> attributes_;
  bool attributesReady_ = false;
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
  static constexpr bool kEightBit = sizeof(Char) == 1;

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
  void ClearData() override {
    DetachFromInput();
    text_.clear();
  }

  std::string_view TokenView() override {
    if (tokEnd_ <= tokBegin_ || tokBegin_ < 1) return {};
    if constexpr (kEightBit) {
      if (tokEnd_ - 1 <= text_.size() && IsAsciiRange(tokBegin_ - 1, tokEnd_ - 1))
        return std::string_view(text_.data() + tokBegin_ - 1, tokEnd_ - tokBegin_);
    }
    tokenBuffer_.clear();
    Traits::AppendUtf8(tokenBuffer_, View(text_).substr(tokBegin_ - 1, tokEnd_ - tokBegin_));
    return tokenBuffer_;
  }

  bool NextNode() override {
    if (AtEnd()) return false;
    Token t = NextToken();
    if (t == Token::None) return false;
    switch (t) {
      case Token::StartTagOpen: {
        emptyElement = false;
        ClearAttributes();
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
        SetNameView("xml");
        ClearAttributes();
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

  // SkipSpaces, SkipClass: move forward while the character under the cursor
  // has the flag; true on the first character without it, false when the end
  // came first. Token end := cursor.
  bool SkipSpaces() {
    const size_t i = cursor - 1;  // 0-based
    if (i < text_.size() && !(flags_[Traits::Code(text_[i])] & kXmlBlank)) {
      tokEnd_ = cursor;  // the usual case: nothing to skip
      return true;
    }
    return SkipBlankRun();
  }

  [[gnu::noinline]] bool SkipBlankRun() {
    const Char* s = text_.data();
    const size_t n = text_.size();
    size_t i = cursor - 1;
    if constexpr (kEightBit) {
      // The 8-bit blanks are the bytes up to 32.
      if (i < n) {
        // As Advance: moving onto a carriage return counts a line, so the one
        // the scan starts on does not.
        TxmlBlankRun run = SkipLatin1Blanks(s, i + 1, n);
        if (run.carriageReturns) {
          line += static_cast<int64_t>(run.carriageReturns);
          lastLineStart = run.lastCarriageReturn + 1;
        }
        i = run.stop;
      }
    } else {
      while (i < n && (flags_[Traits::Code(s[i])] & kXmlBlank)) {
        ++i;  // as Advance: moving onto a carriage return counts a line
        if (i < n && s[i] == Char('\r')) {
          ++line;
          lastLineStart = i + 1;
        }
      }
    }
    cursor = i + 1;
    tokEnd_ = cursor;
    return i < n;
  }

  // Only for the name and value classes, and with the cursor on a character
  // of the input: the zero that ends every string has neither flag, so the
  // scan stops at the end without looking for it.
  bool SkipClass(uint8_t flag) {
    const Char* s = text_.data();
    const size_t n = text_.size();
    size_t i = cursor - 1;
    // Names and values hold no carriage return: only the character the scan
    // stops on can be one.
    const size_t start = i;
    while (flags_[Traits::Code(s[i])] & flag) ++i;
    if (i > start && i < n && s[i] == Char('\r')) {
      ++line;
      lastLineStart = i + 1;
    }
    cursor = i + 1;
    tokEnd_ = cursor;
    return i < n;
  }

  bool ScanToChar(Char c) {
    size_t n = text_.size();
    if (cursor <= n) {
      if constexpr (kEightBit) {
        cursor = FindByte(text_.data(), cursor - 1, n, c) + 1;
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

  [[gnu::always_inline]] Token NextToken() {
    MarkBegin();
    if (!SkipSpaces()) return Token::None;
    unsigned c = Cur();
    if (tagState_ != 0) return MarkupToken(c);
    return ContentToken(c);
  }

  // A token inside markup; c is the character under the cursor.
  [[gnu::always_inline]] Token MarkupToken(unsigned c) {
    {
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
  }

  // A token outside markup; c is the character under the cursor.
  [[gnu::noinline]] Token ContentToken(unsigned c) {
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
    if constexpr (kEightBit) {
      if (IsAsciiRange(tokBegin_ - 1, tokEnd_ - 1)) {
        SetNameView(std::string_view(text_.data() + tokBegin_ - 1, tokEnd_ - tokBegin_));
        return;
      }
    }
    Traits::AppendUtf8(NameBuffer(), View(text_).substr(tokBegin_ - 1, tokEnd_ - tokBegin_));
  }

  void AddAttribute() {
    if constexpr (Traits::kStrictAttributes) {
      if (!attrQuoted_ && attrValueEnd_ == attrValueBegin_)
        throw EZovaError("Invalid attribute format");
    }
    if constexpr (kEightBit) {
      // The name and the value lie in the input in this order.
      if (IsAsciiRange(attrNameBegin_ - 1, attrValueEnd_ - 1)) {
        AttributeSlot& a = NewAttribute(false);
        a.name = std::string_view(text_.data() + attrNameBegin_ - 1, attrNameEnd_ - attrNameBegin_);
        a.value =
            std::string_view(text_.data() + attrValueBegin_ - 1, attrValueEnd_ - attrValueBegin_);
        return;
      }
    }
    NewAttribute(true);
    size_t i = AttributeCount() - 1;
    View all(text_);
    Traits::AppendUtf8(AttributeNameBuffer(i),
                       all.substr(attrNameBegin_ - 1, attrNameEnd_ - attrNameBegin_));
    Traits::AppendUtf8(AttributeValueBuffer(i),
                       all.substr(attrValueBegin_ - 1, attrValueEnd_ - attrValueBegin_));
  }

  // True when the input holds no byte above 0x7F in [b, e) (0-based, e at
  // most the input size). The position of the next such byte is remembered,
  // so that reading an ASCII input forward looks at each byte once.
  bool IsAsciiRange(size_t b, size_t e) {
    static_assert(kEightBit);
    if (nonAsciiFrom_ == kUnknown || (b >= nonAsciiFrom_ && nextNonAscii_ < b)) {
      nonAsciiFrom_ = b;
      nextNonAscii_ = FindNonAscii(text_.data(), b, text_.size());
    } else if (b < nonAsciiFrom_) {
      return FindNonAscii(text_.data(), b, e) >= e;
    }
    return nextNonAscii_ >= e;
  }

  bool IsBlankAfterTrim() const {
    for (size_t i = tokBegin_; i < tokEnd_; ++i)
      if (Traits::Code(text_[i - 1]) > ' ') return false;
    return true;
  }

  static constexpr size_t kUnknown = static_cast<size_t>(-1);

  String text_;
  const uint8_t* flags_;
  std::string tokenBuffer_;
  // The first byte above 0x7F at or after nonAsciiFrom_ (8-bit input only).
  size_t nonAsciiFrom_ = kUnknown;
  size_t nextNonAscii_ = 0;
  size_t tokBegin_ = 1;
  size_t tokEnd_ = 1;
  size_t nameBegin_ = 1;
  size_t attrNameBegin_ = 1, attrNameEnd_ = 1, attrValueBegin_ = 1, attrValueEnd_ = 1;
  bool attrQuoted_ = false;
  uint8_t tagState_ = 0;
};

}  // namespace zova::detail
