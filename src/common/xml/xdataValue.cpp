/*
 * Holds one leaf of the element tree as text plus a kind. Typed setters format their value into
 * text_ and set kind_, and typed getters parse text_ back. The XML writers escape plain text, and
 * wrap CDATA and comments so that markup inside them cannot end them early.
 */
#include "common/xml/xdataValue.h"

#include <charconv>

#include "common/Error.h"
#include "common/FunLib.h"
#include "common/xml/XmlText.h"

namespace zova {

namespace {

}  // namespace

std::string TxdataValue::GetUTF8Text() const {
  return GetText();
}
std::string TxdataValue::GetRawText() const {
  return text_;
}
std::string TxdataValue::GetText() const {
  return text_;
}

TxDateTime TxdataValue::AsDateTime() const {
  bool ok = false;
  // A text that is not a valid date gives a default date instead of an error.
  TxDateTime t = ParseXMLDate(text_, ok);
  return ok ? t : TxDateTime{};
}

std::string TxdataValue::GetXMLText() const {
  std::string out;
  AppendEscapedText(out, text_);
  return out;
}

double TxdataValue::AsFloat() const {
  double x = 0;
  // Blanks around the number are ignored, e.g. " 42 " reads as 42; anything else raises with the
  // text quoted.
  if (!ParseDouble(TrimBlanks(text_), x))
    throw EZovaError("'" + text_ + "' is not a valid floating point value");
  return x;
}

long long TxdataValue::AsInteger() const {
  long long n = 0;
  if (!ParseInt64(TrimBlanks(text_), n))
    throw EZovaError("'" + text_ + "' is not a valid integer value");
  return n;
}

void TxdataValue::SetUTF8Text(std::string_view bytes) {
  text_ = ToValidUtf8(bytes);
  kind_ = xkText;
}

void TxdataValue::SetCDATA(std::string_view text) {
  text_ = std::string(text);
  kind_ = xkCData;
}

void TxdataValue::SetDateTime(const TxDateTime& t) {
  text_ = FormatXMLDate(t);
  kind_ = xkDateTime;
}

void TxdataValue::SetXMLText(std::string_view text) {
  text_ += DecodeXMLText(text);
}

void TxdataValue::SetText(std::string_view text) {
  text_ = std::string(text);
  kind_ = xkText;
}

void TxdataValue::SetFloat(double x) {
  char buffer[64];
  // Fifteen significant digits in general form, e.g. 0.1 is written "0.1" and 1e20 "1e+20".
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 15);
  text_ = ec == std::errc() ? std::string(buffer, end) : std::string("0");
  kind_ = xkFloat;
}

void TxdataValue::SetInteger(long long n) {
  text_ = std::to_string(n);
  kind_ = xkInteger;
}

std::string TxdataValue::GetOuterXML() const {
  std::string out;
  AppendOuterXML(out);
  return out;
}

std::string TxdataValue::GetInnerXML() const {
  std::string out;
  AppendInnerXML(out);
  return out;
}

void TxdataValue::AppendOuterXML(std::string& out) const {
  AppendInnerXML(out);
}

namespace {

// Sections and comments cannot hold a character reference: a zero character
// in them (which a reader stops at) is written as "?".
void AppendWithoutZeros(std::string& out, std::string_view text) {
  // Each zero byte becomes "?", e.g. "a\0b" is written "a?b".
  for (size_t zero; (zero = text.find('\0')) != std::string_view::npos;) {
    out.append(text.data(), zero);
    out += '?';
    text.remove_prefix(zero + 1);
  }
  out += text;
}

}  // namespace

void TxdataValue::AppendInnerXML(std::string& out) const {
  if (kind_ == xkCData) {
    // "]]>" cannot stand inside a section: it is split over two sections.
    out += "<![CDATA[";
    std::string_view rest = text_;
    // Each "]]>" is cut after its "]]", closing the section and opening a new one: "a]]>b" is
    // written <![CDATA[a]]]]><![CDATA[>b]]>.
    for (size_t at; (at = rest.find("]]>")) != std::string_view::npos;) {
      AppendWithoutZeros(out, rest.substr(0, at + 2));
      out += "]]><![CDATA[";
      rest.remove_prefix(at + 2);
    }
    AppendWithoutZeros(out, rest);
    out += "]]>";
  } else if (kind_ == xkComment) {
    // "-->" would end the comment early.
    out += "<!--";
    std::string_view rest = text_;
    // A blank goes after each "--" that precedes ">", e.g. "x-->y" is written <!--x-- >y-->.
    for (size_t at; (at = rest.find("-->")) != std::string_view::npos;) {
      AppendWithoutZeros(out, rest.substr(0, at + 2));
      out += ' ';
      rest.remove_prefix(at + 2);
    }
    AppendWithoutZeros(out, rest);
    out += "-->";
  } else {
    // Every other kind, dates and numbers included, is written as escaped text.
    AppendEscapedText(out, text_);
  }
}

// A plain value has no element to load, so nothing happens.
void TxdataValue::LoadFromXMLString(std::string_view) {}

void TxdataValue::ClearText() {
  // Only the text is cleared; the kind stays as it was.
  text_.clear();
}

}  // namespace zova
