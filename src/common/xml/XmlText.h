#pragma once

#include <string>
#include <string_view>

namespace zova {

// Text conversions and XML escaping shared by the XML reader and tree.
//
// Strings are UTF-8 in memory. Documents read as 8-bit text map each byte to
// the Latin-1 character of the same code, and are written back the same way,
// so the bytes of an 8-bit file survive a load and a save unchanged.

// Latin-1 bytes to UTF-8.
std::string Latin1ToUtf8(std::string_view bytes);
void AppendLatin1AsUtf8(std::string& out, std::string_view bytes);

// UTF-8 to Latin-1 bytes. Characters above U+00FF become "?"; bytes that do
// not form valid UTF-8 are kept as they are (they were Latin-1 already).
std::string Utf8ToLatin1(std::string_view text);
void AppendUtf8AsLatin1(std::string& out, std::string_view text);

// UTF-16 code units to UTF-8: surrogate pairs are joined, a lone surrogate
// becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
void AppendUtf16AsUtf8(std::string& out, std::u16string_view text);

// UTF-8 to UTF-16; bytes that do not form valid UTF-8 are read as Latin-1.
std::u16string Utf8ToUtf16(std::string_view text);

// Makes sure a byte string is valid UTF-8: valid text is returned unchanged,
// otherwise every byte that is not part of a valid sequence is read as Latin-1.
std::string ToValidUtf8(std::string_view bytes);

// Escapes a text value for element content: '"', '&', '\'', '<' and '>' become
// entity references; a carriage return, a zero character, and a blank or control character at
// the very beginning of the text (which the reader would skip), become
// hexadecimal character references so that the text reads back unchanged.
void AppendEscapedText(std::string& out, std::string_view text);

// Escapes an attribute value written between double quotes: '&', '<' and '"'
// become entity references; tab, line feed, carriage return and zero become
// character references (XML readers would otherwise turn them into blanks).
void AppendEscapedAttribute(std::string& out, std::string_view value);

// Decodes the entity references of element text: "&amp;", "&gt;", "&lt;",
// "&quot;", "&apos;" (letters in any case) and "&#x" followed by hexadecimal
// digits, which stand for one Latin-1 character per pair of digits (an odd
// last digit is ignored). Any other reference raises EZovaError with the
// message "Invalid XML literal " followed by the lower-cased reference without
// its ";". An "&" with no later ";" ends the text.
std::string DecodeXMLText(std::string_view text);

// Decodes attribute values: the same references as element text, but an "&"
// that does not start one of them is kept as it is, so values written before
// values were escaped still read back.
std::string DecodeXMLAttribute(std::string_view value);
// The same, replacing the content of out.
void DecodeXMLAttributeInto(std::string& out, std::string_view value);

// True when every byte is below 0x80.
bool IsAscii(std::string_view text);

}  // namespace zova
