// The reader's node stream and errors, over 8-bit and UTF-16 text.
#include <gtest/gtest.h>

#include "XmlTestSupport.h"
#include "common/Error.h"
#include "common/xml/xmlUnicodeParser.h"

namespace zova {
namespace {

using test::DumpBytes;
using test::Utf16BeFile;
using test::Utf16LeFile;

struct StreamCase {
  const char* input;
  const char* nodes;
};

// Cases read the same by both readers (the text is ASCII).
const StreamCase kCommonCases[] = {
    // Blanks between markup make no text; text keeps its trailing blanks.
    {"<a>\r\n  <b/>\r\n</a>", "<a> | <b/> | </a>"},
    {"<a>  x  </a>", "<a> | T(x  ) | </a>"},
    {"<a></a>  \r\n ", "<a> | </a>"},
    {"<a></a>tail", "<a> | </a> | !Invalid comment@0:12"},
    {"xy", "!Invalid comment@0:3"},
    {"  ", ""},
    // Comments, CDATA, document types.
    {"<!---->", "C()"},
    {"<!--x-->", "C(x)"},
    {"<!-- c --><r/>", "C( c ) | <r/>"},
    {"<r/><!--x-->", "<r/> | C(x)"},
    {"<!--x", "!Invalid comment@0:6"},
    {"<!--", "!Invalid comment@0:5"},
    {"<!foo>", "!Invalid comment@0:6"},
    {"<!>", "!Invalid comment@0:3"},
    {"<![CDATA[]]>", "CDATA()"},
    {"<a><![CDATA[<x>&amp;]]></a>", "<a> | CDATA(<x>&amp;) | </a>"},
    {"<![CDATA[x", "!Invalid comment@0:10"},
    {"<![X[", "!Invalid data@0:5"},
    {"<!ENTITY x>", "!Unexpected token@0:9"},
    {"<a><!ENTITY x></a>", "<a> | !Unexpected token@0:12"},
    {"<!DOCTYPE r [<!ENTITY e \"x\">]><r/>", "DT( r [<!ENTITY e \"x\">) | <r/>"},
    {"<!DOCTYPE r><r/>", "!Invalid comment@0:10"},
    // Declarations and processing instructions.
    {"<?xml version=\"1.0\" standalone='yes'?><r/>", "?xml version=1.0 standalone=yes | <r/>"},
    {"<?xml-stylesheet href='a'?>", "!Invalid XML code@0:17"},
    {"<?php x?>", "!Invalid XML code@0:6"},
    {"<?xml version='1.0'>", "!Unexpected token@0:21"},
    {"<?xml version='1.0'", "!Unexpected token@0:20"},
    // Start and end tags.
    {"<a b='1' c=\"2\"/>", "<a b=1 c=2/>"},
    {"<a x = \"1\">", "<a x=1>"},
    {"<a x=\"1\"y='a\"b'/>", "<a x=1 y=a\"b/>"},
    {"<a x=\"1\"", "<a x=1>"},
    {"<a", "<a>"},
    {"< a>", "<a>"},
    {"<a/b>", "!Unexpected char@0:4"},
    {"<a?b>", "!Unexpected char@0:4"},
    {"<a b>", "!Bad attribute@0:5"},
    {"<a b=\"1>", "!Bad attribute@0:9"},
    {"<a 1=\"1\">", "!Bad attribute@0:4"},
    {"<>", "!Name expected@0:3"},
    {"< ", "!Name expected@0:3"},
    {"<1>", "!Name expected@0:2"},
    {"<a></a b>", "<a> | !Unexpected token@0:9"},
    {"<a></>", "<a> | !Unexpected token@0:7"},
    {"<a></a", "<a> | !Unexpected token@0:7"},
    {"<a>x<!--c-->y</a>", "<a> | T(x) | C(c) | T(y) | </a>"},
    {"<a>&amp;&bogus;</a>", "<a> | T(&amp;&bogus;) | </a>"},
    // Lines count carriage returns only; the column is the distance from the
    // last one passed.
    {"\n\n<1", "!Name expected@0:4"},
    {"\r\n\r\n<1", "!Name expected@1:3"},
    {"<a>\r\n<b/>\r\n<c x>", "<a> | <b/> | !Bad attribute@2:6"},
};

TEST(XmlParser, NodeStreamsOfBothReaders) {
  for (const auto& c : kCommonCases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(DumpBytes(c.input), c.nodes) << "8-bit";
    EXPECT_EQ(DumpBytes(Utf16LeFile(c.input)), c.nodes) << "UTF-16LE";
    EXPECT_EQ(DumpBytes(Utf16BeFile(c.input)), c.nodes) << "UTF-16BE";
  }
}

TEST(XmlParser, EightBitText) {
  const StreamCase cases[] = {
      // Bytes are Latin-1 characters; the letters among them make names.
      {"<\xE9t\xE9 v='\xFF'/>", "<été v=ÿ/>"},
      {"<a>caf\xC3\xA9</a>", "<a> | T(cafÃ©) | </a>"},  // UTF-8 bytes stay bytes
      {"<a\xD7>", "!Bad attribute@0:3"},                // × is no name character
      {"<a x=12>", "<a x=12>"},
      {"<a x=>", "<a x=>"},
      {"\x01<a/>", "<a/>"},  // every code up to 32 is a blank
      {"<a>\x01x</a>", "<a> | T(x) | </a>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(DumpBytes(c.input), c.nodes);
  }
}

TEST(XmlParser, Utf16Text) {
  const StreamCase cases[] = {
      {"<été v='ÿ'/>", "<été v=ÿ/>"},
      {"<中 名='値'/>", "<中 名=値/>"},
      {"<a>ļ</a>", "<a> | T(ļ) | </a>"},  // U+013C: low byte is "<", still text
      {"<a x=abc/>", "<a x=abc/>"},
      {"<a x=12>", "!Invalid attribute format"},
      {"<a x=>", "!Invalid attribute format"},
      {"\x01<a/>", "B(\x01) | <a/>"},  // only tab, LF, CR and space are blanks
      {"<a>😀</a>", "<a> | T(😀) | </a>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(DumpBytes(Utf16LeFile(c.input)), c.nodes);
    EXPECT_EQ(DumpBytes(Utf16BeFile(c.input)), c.nodes);
  }
}

TEST(XmlParser, ChoiceOfReader) {
  EXPECT_EQ(DumpBytes("<"), "!File is too small");
  EXPECT_EQ(DumpBytes(""), "!File is too small");
  EXPECT_EQ(DumpBytes("\xFF\xFE"), "");  // UTF-16 over empty text
  EXPECT_TRUE(OpenXMLBytes("\xFF\xFE")->IsUnicode());
  EXPECT_TRUE(OpenXMLBytes(Utf16BeFile("<a/>"))->IsUnicode());
  EXPECT_FALSE(OpenXMLBytes("<a/>")->IsUnicode());
  EXPECT_EQ(DumpBytes(Utf16LeFile("<a/>") + "x"), "<a/>");  // odd last byte ignored
  // Without a byte order mark, a document that starts with "<?" in UTF-16.
  EXPECT_EQ(DumpBytes(Utf16LeFile("<?xml version='1.0'?><é/>", false)), "?xml version=1.0 | <é/>");
  EXPECT_EQ(DumpBytes(Utf16BeFile("<?xml version='1.0'?><é/>", false)), "?xml version=1.0 | <é/>");
  // The encoding of the declaration is not consulted: UTF-8 is 8-bit text.
  EXPECT_FALSE(OpenXMLBytes("\xEF\xBB\xBF<a/>")->IsUnicode());
}

TEST(XmlParser, AttributeIterationAndPosition) {
  TxmlParser p("<a x='1' y=\"2\">");
  ASSERT_TRUE(p.NextNode());
  std::string name, value, all;
  ASSERT_TRUE(p.FirstAttribute());
  while (p.NextAttribute(name, value)) all += name + "=" + value + ";";
  EXPECT_EQ(all, "x=1;y=2;");
  EXPECT_FALSE(p.NextNode());
  EXPECT_TRUE(p.AtEnd());
  try {
    p.RaiseError("End of element b, expected: a");
    FAIL();
  } catch (const TxmlParserException& e) {
    EXPECT_STREQ(e.what(), "End of element b, expected: a");
    EXPECT_EQ(e.Line(), 0);
    EXPECT_EQ(e.Column(), 16);
  }
  p.SetBaseDir("/cfg/");
  EXPECT_EQ(p.ResolveIncludePath("sub/x.xml"), "/cfg/sub/x.xml");
  EXPECT_EQ(p.ResolveIncludePath("file:/x.xml"), "file:/x.xml");
}

}  // namespace
}  // namespace zova
