#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/xml/XmlDate.h"

namespace zova {

class TxdataNode;

// Content kind of a value, and of a node as the summary of its children.
enum TxdataKind : uint8_t {
  xkEmpty = 0,     // empty node; also text values decoded from XML
  xkText = 1,      // text
  xkInteger = 2,   // decimal text
  xkFloat = 3,     // number text ("." decimal separator)
  xkDateTime = 4,  // "yyyy-mm-dd hh:nn:ss"
  xkCData = 5,     // CDATA section
  xkComment = 6,   // comment
  xkMixed = 7,     // element children, or values of more than one kind
};

// One piece of content of a document: text, a CDATA section or a comment.
// TxdataNode, an element, derives from it. Text is UTF-8.
class TxdataValue {
 public:
  TxdataValue() = default;
  TxdataValue(std::string text, TxdataKind kind) : text_(std::move(text)), kind_(kind) {}
  virtual ~TxdataValue() = default;
  TxdataValue(const TxdataValue&) = delete;
  TxdataValue& operator=(const TxdataValue&) = delete;

  virtual bool IsNode() const { return false; }

  // The text as UTF-8 (strings are UTF-8 in memory, so this is GetText).
  virtual std::string GetUTF8Text() const;
  // The text; for a node all non-element children, comments included.
  virtual std::string GetRawText() const;
  // The text read as a date; a null date when it is not one.
  virtual TxDateTime AsDateTime() const;
  // The text escaped for XML.
  virtual std::string GetXMLText() const;
  // The text; for a node all non-element, non-comment children.
  virtual std::string GetText() const;
  // The trimmed text as a number; EZovaError when it is not one.
  virtual double AsFloat() const;
  virtual long long AsInteger() const;

  // Text from UTF-8 bytes (invalid sequences are read as Latin-1); kind text.
  virtual void SetUTF8Text(std::string_view bytes);
  virtual void SetCDATA(std::string_view text);
  virtual void SetDateTime(const TxDateTime& t);
  // Appends the text with its entity references decoded; the kind stays.
  virtual void SetXMLText(std::string_view text);
  virtual void SetText(std::string_view text);
  // Up to 15 significant digits, "." as decimal separator.
  virtual void SetFloat(double x);
  virtual void SetInteger(long long n);

  TxdataKind GetKind() const { return kind_; }

  std::string GetOuterXML() const;
  std::string GetInnerXML() const;
  // Appends the XML of this value (element: the whole element).
  virtual void AppendOuterXML(std::string& out) const;
  virtual void AppendInnerXML(std::string& out) const;

  // Replaces the content by parsing XML text; nothing for a plain value.
  virtual void LoadFromXMLString(std::string_view text);
  virtual void ClearText();

  // The element this value belongs to (set for element nodes).
  TxdataNode* Parent() const { return parent_; }

 protected:
  std::string text_;
  TxdataKind kind_ = xkEmpty;
  TxdataNode* parent_ = nullptr;

  friend class TxdataNode;
};

}  // namespace zova
