// The document tree: loading, path operations, text decoding, saving.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "XmlTestSupport.h"
#include "common/Error.h"
#include "common/xml/xdataDocument.h"

namespace zova {
namespace {

std::unique_ptr<TxdataDocument> Doc(const std::string& bytes) {
  return LoadXMLDocumentFromBytes(bytes);
}

// Saves in the 8-bit encoding; in these tests the output starts with kDecl even when the loaded
// file declared no standalone attribute.
std::string Saved(const TxdataDocument& doc) {
  return SerializeXMLDocument(doc, xeAnsi);
}
// The declaration 8-bit saving writes; UTF-8 saving puts encoding="UTF-8" between version and
// standalone, as SavingForms shows.
const std::string kDecl = "<?xml version=\"1.0\" standalone=\"yes\"?>";

TEST(XmlTree, LoadingBuildsTheRootAndItsContent) {
  auto doc = Doc("<?xml version='1.0'?><!-- c --><r a='1'>x<![CDATA[<y>]]><!--k--><e/></r>");
  EXPECT_EQ(doc->Name(), "r");
  EXPECT_EQ(doc->GetAttribute("A"), "1");  // 8-bit mode: names without regard to case
  EXPECT_EQ(doc->GetKind(), xkMixed);
  // The top-level comment comes back inside the root as its first child, attributes are written in
  // double quotes, and the loaded declaration is replaced by kDecl.
  EXPECT_EQ(Saved(*doc), kDecl + "<r a=\"1\"><!-- c -->x<![CDATA[<y>]]><!--k--><e/></r>");
  EXPECT_EQ(doc->GetText(), "x<y>");
  // GetText joins the text and the CDATA ("x" + "<y>"); GetRawText also takes in both comments,
  // giving " c x<y>k".
  EXPECT_EQ(doc->GetRawText(), " c x<y>k");

  // Several top-level elements all load into the root.
  auto twice = Doc("<a x='1'><b/></a><c><d/></c>");
  // The second element merges into the same root: attributes and children of both end up under one
  // node named after the last element, c.
  EXPECT_EQ(twice->GetOuterXML(), "<c x=\"1\"><b/><d/></c>");

  auto typed = Doc("<!DOCTYPE r [<!ENTITY e 'x'>]><r/>");
  // DocType keeps the token text without the closing "]" and ">", and saving writes those two
  // characters back.
  EXPECT_EQ(typed->DocType(), " r [<!ENTITY e 'x'>");
  EXPECT_EQ(Saved(*typed), kDecl + "<!DOCTYPE r [<!ENTITY e 'x'>]><r/>");
}

TEST(XmlTree, LoadErrors) {
  struct Case {
    const char* input;
    const char* message;
    int64_t line, column;
  } cases[] = {
      {"<a><b></a>", "End of element a, expected: b", 0, 11},
      // Moving past ">" onto a carriage return counts the line already.
      {"<a>\r\n  <b>\r\n  </c>\r\n</a>", "End of element c, expected: b", 3, 0},
      {"<a>\r\n  <b>\r\n  </c> </a>", "End of element c, expected: b", 2, 8},
      {"<a><?xml version='1'?></a>", "Unexpected element here!", 0, 23},
      {"<a><!DOCTYPE x []></a>", "Unexpected element here!", 0, 19},
      {"<a><xi:include parse='xml'></xi:include></a>", "End of element xi:include, expected: a", 0,
       41},
      {"<a>&copy;</a>", "Invalid XML literal &copy", 0, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    try {
      Doc(c.input);
      ADD_FAILURE() << "no error";
    } catch (const TxmlParserException& e) {
      EXPECT_STREQ(e.what(), c.message);
      EXPECT_EQ(e.Line(), c.line);
      EXPECT_EQ(e.Column(), c.column);
    }
  }
  // The end of the input closes open elements.
  EXPECT_EQ(Doc("<a><b>x<c/>")->GetOuterXML(), "<a><b>x<c/></b></a>");
}

TEST(XmlTree, TextDecoding) {
  struct Case {
    const char* text;
    const char* decoded;  // nullptr: raises
    const char* error;
  } cases[] = {
      {"a&AMP;b", "a&b", nullptr},
      {"&lt;&gt;&quot;&apos;&Amp;", "<>\"'&", nullptr},
      {"&#x41;&#x42;", "AB", nullptr},
      {"&#x4142;", "AB", nullptr},  // digits in pairs
      {"&#x414;", "A", nullptr},    // odd last digit ignored
      {"&#xE9;", "é", nullptr},     // a Latin-1 character
      {"x &amp y", "x ", nullptr},  // no ";": the rest is dropped
      {"&copy;", nullptr, "Invalid XML literal &copy"},
      {"&NBSP;", nullptr, "Invalid XML literal &nbsp"},
      {"&#65;", nullptr, "Invalid XML literal &#65"},
      {"&#xZZ;", nullptr, "Invalid XML literal &#xzz"},
      {"a & b;", nullptr, "Invalid XML literal & b"},
  };
  // Entity names match without regard to case (&AMP;, &Amp;) and errors show the name lowercased
  // (&NBSP; gives "&nbsp"). A hexadecimal reference is read two digits per character, so &#x4142;
  // gives "AB" and a lone last digit is dropped; decimal references are refused.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A fresh node per case, so text added by one case cannot carry into the next.
    TxdataNode n("n");
    if (c.decoded) {
      n.AddXMLText(c.text);
      EXPECT_EQ(n.GetText(), c.decoded);
    } else {
      try {
        n.AddXMLText(c.text);
        ADD_FAILURE() << "no error";
      } catch (const EZovaError& e) {
        EXPECT_STREQ(e.what(), c.error);
      }
    }
  }
}

TEST(XmlTree, ValuesAreEscapedAndReadBackUnchanged) {
  TxdataDocument doc("r");
  const std::string awkward = "p&w<d>\"it's\"\ttab\nline\rcr &amp; é";
  doc.SetAttribute("pwd", awkward);
  TxdataNode& t = doc.AddChild(std::make_unique<TxdataNode>("t"));
  t.SetText("  lead <b> & 'q' \"d\" \r\n");
  // In attributes "&", "<" and the double quote are escaped but ">" and the apostrophe are not,
  // and tab, LF and CR become &#x09;, &#x0A;, &#x0D;. In text ">" and the apostrophe are escaped
  // too, the first leading blank becomes &#x20;, and the final CR becomes &#x0D; while the LF
  // stays raw. "é" is written as the byte E9.
  std::string bytes = Saved(doc);
  EXPECT_EQ(bytes, kDecl +
                       "<r pwd=\"p&amp;w&lt;d>&quot;it's&quot;&#x09;tab&#x0A;line&#x0D;cr "
                       "&amp;amp; \xE9\"><t>&#x20; lead &lt;b&gt; &amp; &apos;q&apos; "
                       "&quot;d&quot; &#x0D;\n</t></r>");
  auto back = Doc(bytes);
  EXPECT_EQ(back->GetAttribute("pwd"), awkward);
  // The text keeps its leading blanks and its CR LF after loading, unlike blanks between markup,
  // which the reader drops.
  EXPECT_EQ(back->GetXPathXML("t/text()"), "  lead <b> & 'q' \"d\" \r\n");

  // A zero character cannot stand raw in a file: it is written as a reference.
  TxdataDocument zeros("r");
  zeros.SetAttribute("a", std::string("x\0y", 3));
  zeros.AddChild(std::make_unique<TxdataNode>("t")).SetText(std::string("p\0q", 3));
  std::string zeroBytes = Saved(zeros);
  // No zero byte reaches the output, yet both values read back with the zero at index 1.
  EXPECT_EQ(zeroBytes.find('\0'), std::string::npos);
  auto zerosBack = Doc(zeroBytes);
  EXPECT_EQ(zerosBack->GetAttribute("a"), std::string("x\0y", 3));
  EXPECT_EQ(zerosBack->GetXPathXML("t/text()"), std::string("p\0q", 3));

  // Files written before values were escaped keep reading as they were.
  auto old = Doc("<r pwd='a&b' v='x &amp y' w='&#x41;&zz;'/>");
  // Attribute values decode leniently: a lone "&" stays, "&amp" without ";" stays as written, and
  // an unknown &zz; is kept while &#x41; still becomes "A". AddXMLText raises on the same input.
  EXPECT_EQ(old->GetAttribute("pwd"), "a&b");
  EXPECT_EQ(old->GetAttribute("v"), "x &amp y");
  EXPECT_EQ(old->GetAttribute("w"), "A&zz;");
}

// A tree for the path cases.
const char* kPathDoc =
    "<r>"
    "<a n='1' m='x y'><b>x<!--c-->y</b></a>"
    "<list><g name='AG1'/><p/>text</list>"
    "<users><zoUser name='guest'/><zoUser name='player'><g/></zoUser>"
    "<zoUser><name>other</name></zoUser></users>"
    "<items><item>1</item><sep/><item>2</item><item>3</item></items>"
    "</r>";

TEST(XmlTree, GetXPathXML) {
  // Paths are relative to the root r, and a leading "/" finds nothing. "@?" lists attributes as
  // CSV with each name="value" quoted and inner quotes doubled. "?" lists children as
  // name-attribute=tag, or ?=tag without one. Indexes start at 1, so [0] and non-numbers find
  // nothing. A predicate such as [@name="v"] also matches a child element named name whose text is
  // v, and [name="v"] matches the attribute.
  auto doc = Doc(kPathDoc);
  struct Case {
    const char* path;
    const char* value;
  } cases[] = {
      {"a/b/text()", "xy"},
      {"a/@n", "1"},
      {"a/@N", "1"},
      {"a/@missing", ""},
      {"a/@?", "\"n=\"\"1\"\"\",\"m=\"\"x y\"\"\""},
      {"list/?", "AG1=g,?=p"},
      {"items/?", "?=item,?=sep,?=item,?=item"},
      {"list/p/?", ""},
      {"a/b", "<b>x<!--c-->y</b>"},
      {"users/zoUser[@name=\"player\"]", "<zoUser name=\"player\"><g/></zoUser>"},
      {"users/zoUser[name=\"player\"]", "<zoUser name=\"player\"><g/></zoUser>"},
      {"users/zoUser[@name=\"other\"]", "<zoUser><name>other</name></zoUser>"},
      {"users/zoUser[ @name = \"guest\" ]/@name", "guest"},
      {"items/item[2]/text()", "2"},
      {"items/item[last()]/text()", "3"},
      {"items/item[0]", ""},
      {"items/item[x]", ""},
      {"items/item[99999999999999999999]", ""},
      {"items/item[3]", "<item>3</item>"},
      {"items/sep[item]", "<item>1</item>"},  // "a[b]" selects the first b
      {"a/./b/../@n", "1"},
      {"a/b/../../list/g/@name", "AG1"},
      {"/a", ""},
      {"missing/b", ""},
      {"", ""},
  };
  // An index too large to hold, 99999999999999999999, finds nothing rather than wrapping to
  // another item.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(doc->GetXPathXML(c.path), c.value);
  }

  // Documents read from UTF-16 keep attribute values bare and names exact.
  auto wide = LoadXMLDocumentFromBytes(test::Utf16LeFile(kPathDoc));
  // After UTF-16 loading, attributes are stored wide: "@?" quotes only a pair whose value holds a
  // blank ("m=x y"), and names match exactly, so @N misses n.
  EXPECT_EQ(wide->GetXPathXML("a/@?"), "n=1,\"m=x y\"");
  EXPECT_EQ(wide->GetXPathXML("a/@N"), "");
  EXPECT_EQ(wide->GetXPathXML("list/?"), "AG1=g,?=p");
}

TEST(XmlTree, SetXPathXML) {
  auto doc = Doc(kPathDoc);
  EXPECT_TRUE(doc->SetXPathXML("a/@v", "new"));
  EXPECT_TRUE(doc->XPathExists("a/@v"));
  EXPECT_TRUE(doc->SetXPathXML("a/@V", "again"));  // rewritten with the name as given
  // Setting "V" after "v" leaves a single attribute named V: the match ignores case and the stored
  // name is replaced.
  EXPECT_EQ(doc->GetXPathXML("a/@?"), "\"n=\"\"1\"\"\",\"m=\"\"x y\"\"\",\"V=\"\"again\"\"\"");
  // An empty value deletes the attribute; an invalid attribute name returns false without changing
  // anything.
  EXPECT_TRUE(doc->SetXPathXML("a/@v", ""));
  EXPECT_FALSE(doc->XPathExists("a/@v"));
  EXPECT_FALSE(doc->SetXPathXML("a/@bad name", "x"));

  // text() replaces only the text. A path to an element with new markup replaces that element, its
  // name included.
  EXPECT_TRUE(doc->SetXPathXML("a/b/text()", "plain"));
  EXPECT_EQ(doc->GetXPathXML("a/b"), "<b>plain</b>");
  EXPECT_TRUE(doc->SetXPathXML("a/b", "<c k='1'><d/>t</c>"));
  EXPECT_EQ(doc->GetXPathXML("a/c"), "<c k=\"1\"><d/>t</c>");
  EXPECT_TRUE(doc->SetXPathXML("a/c", "<e/>"));  // no attributes: keeps its own
  EXPECT_EQ(doc->GetXPathXML("a/e"), "<e k=\"1\"/>");
  // An empty value leaves the element as it was.
  EXPECT_TRUE(doc->SetXPathXML("a/e", ""));
  EXPECT_EQ(doc->GetXPathXML("a/e"), "<e k=\"1\"/>");

  // A parse error raises and loses nothing.
  EXPECT_TRUE(doc->SetXPathXML("list", "<list><x/><y>1</y></list>"));
  for (const char* bad : {"no markup", "<list><x></list>", "<x/>tail", "<x>&nope;</x>"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(doc->SetXPathXML("list", bad), EZovaError);
    EXPECT_EQ(doc->GetXPathXML("list"), "<list><x/><y>1</y></list>");
  }
  try {
    // A missing last step raises with its name in the message, while a missing earlier step, or a
    // path starting with "/", returns false.
    doc->SetXPathXML("a/missing", "<x/>");
    FAIL();
  } catch (const EZovaError& e) {
    EXPECT_STREQ(e.what(), "TxdataNode.SetXPathXML:missing n'existe pas !");
  }
  EXPECT_FALSE(doc->SetXPathXML("missing/x", "<x/>"));
  EXPECT_FALSE(doc->SetXPathXML("/a/@n", "2"));
}

TEST(XmlTree, CreateDeleteAndExists) {
  auto doc = Doc("<r><a>t<x/></a></r>");
  EXPECT_TRUE(doc->CreateXPath("a/b[@n=\"1\"]/c"));
  // Creating the same path twice reuses the b with n="1" instead of adding a second one.
  EXPECT_TRUE(doc->CreateXPath("a/b[@n=\"1\"]/c"));
  EXPECT_EQ(doc->GetXPathXML("a"), "<a>t<x/><b n=\"1\"><c/></b></a>");
  EXPECT_TRUE(doc->CreateXPath("a/b[@n=\"2\"]/@v"));
  EXPECT_TRUE(doc->CreateXPath("a/b[@n=\"2\"]/@v"));
  EXPECT_TRUE(doc->CreateXPath("a/x/text()"));
  // A created attribute gets the value "?", and text() on an existing element succeeds without
  // adding anything.
  EXPECT_EQ(doc->GetXPathXML("a/b[@n=\"2\"]"), "<b n=\"2\" v=\"?\"/>");
  EXPECT_TRUE(doc->CreateXPath("a/item[1]"));
  EXPECT_TRUE(doc->CreateXPath("a/item[2]/z"));   // one item exists: a second one is made
  EXPECT_FALSE(doc->CreateXPath("a/item[4]/z"));  // not the next one
  EXPECT_TRUE(doc->CreateXPath("a/item[last()]/w"));
  // item[last()] reached the second item created above, so two b and two item children follow x.
  EXPECT_EQ(doc->GetXPathXML("a/?"), "?=x,?=b,?=b,?=item,?=item");
  EXPECT_EQ(doc->GetXPathXML("a/item[2]"), "<item><z/><w/></item>");
  // Each malformed path returns false with the serialized tree unchanged, so a path such as
  // "a/new/../x" leaves no "new" child behind.
  const std::string before = doc->GetOuterXML();
  for (const char* bad : {"", "a//c", "a/new/../x", "a/new/text()/x", "a/bad name/x", "a/@bad name",
                          "..", "a/new[@bad attr=\"1\"]"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(doc->CreateXPath(bad));
    EXPECT_EQ(doc->GetOuterXML(), before);
  }
  // A leading "/" reports success yet creates nothing; XPathExists likewise answers true for ""
  // and "/nothing".
  EXPECT_TRUE(doc->CreateXPath("/anything"));
  EXPECT_EQ(doc->GetOuterXML(), before);

  EXPECT_TRUE(doc->XPathExists(""));
  EXPECT_TRUE(doc->XPathExists("/nothing"));
  // a holds the text "t", so a/text() exists; zz does not exist, so its text() does not either.
  EXPECT_TRUE(doc->XPathExists("a/text()"));
  EXPECT_FALSE(doc->XPathExists("zz/text()"));
  EXPECT_TRUE(doc->XPathExists("a/b[@n=\"1\"]/c"));
  EXPECT_FALSE(doc->XPathExists("a/b[@n=\"3\"]"));

  // "." and ".." cannot be deleted, and a path with a missing step returns false.
  EXPECT_FALSE(doc->DeleteXPath("a/."));
  EXPECT_FALSE(doc->DeleteXPath("a/.."));
  EXPECT_FALSE(doc->DeleteXPath("a/nothing"));
  EXPECT_FALSE(doc->DeleteXPath("zz/b"));
  EXPECT_TRUE(doc->DeleteXPath("a/b[@n=\"2\"]/@v"));
  // "@*" removes every attribute of the chosen b.
  EXPECT_TRUE(doc->DeleteXPath("a/b[@n=\"1\"]/@*"));
  EXPECT_EQ(doc->GetXPathXML("a/b"), "<b><c/></b>");
  EXPECT_TRUE(doc->DeleteXPath("a/b/c"));
  // Deleting c, b's only child, returns b to xkEmpty.
  EXPECT_EQ(doc->FindChild("a")->FindChild("b")->GetKind(), xkEmpty);
  EXPECT_TRUE(doc->DeleteXPath("a/*"));  // keeps text children
  EXPECT_EQ(doc->GetXPathXML("a"), "<a>t</a>");
  // With only its text left, a is xkText; removing that text gives an element saved as <a/>.
  EXPECT_EQ(doc->FindChild("a")->GetKind(), xkText);
  EXPECT_TRUE(doc->DeleteXPath("a/text()"));
  EXPECT_EQ(doc->GetXPathXML("a"), "<a/>");
}

TEST(XmlTree, KindsAndTypedValues) {
  // A node built from an integer has kind xkInteger; reading it as another type raises rather than
  // converting.
  TxdataNode n("n", 42);
  EXPECT_EQ(n.GetKind(), xkInteger);
  EXPECT_EQ(n.AsInteger(), 42);
  EXPECT_THROW(n.AsFloat(), EZovaError);
  n.SetFloat(2.5);
  EXPECT_EQ(n.GetText(), "2.5");
  EXPECT_EQ(n.AsFloat(), 2.5);
  n.SetFloat(1.0 / 3);
  // Floats print with 15 significant digits, so 1/3 gives 0.333333333333333 while 2.5 stays short.
  EXPECT_EQ(n.GetText(), "0.333333333333333");
  n.SetDateTime({2024, 2, 29, 13, 5, 9});
  EXPECT_EQ(n.GetText(), "2024-02-29 13:05:09");
  EXPECT_EQ(n.AsDateTime(), (TxDateTime{2024, 2, 29, 13, 5, 9}));
  // After SetDateTime the node holds a date, so AsInteger raises "XML DATA Type mismatch".
  try {
    n.AsInteger();
    FAIL();
  } catch (const EZovaError& e) {
    EXPECT_STREQ(e.what(), "XML DATA Type mismatch");
  }
  // A comment makes the node mixed and SetCDATA makes it xkCData. After a child is added,
  // ClearText leaves the child, so the node stays mixed; ClearChildren then empties it.
  n.AddComment("c");
  EXPECT_EQ(n.GetKind(), xkMixed);
  n.SetCDATA("x");
  EXPECT_EQ(n.GetKind(), xkCData);
  n.AddChild(std::make_unique<TxdataNode>("e"));
  EXPECT_EQ(n.GetKind(), xkMixed);
  n.ClearText();
  EXPECT_EQ(n.GetKind(), xkMixed);
  n.ClearChildren();
  EXPECT_EQ(n.GetKind(), xkEmpty);
  n.AddXMLText("a");
  EXPECT_EQ(n.GetKind(), xkText);
  EXPECT_EQ(Doc("<a>5</a>")->GetKind(), xkText);
  // Loaded text stays plain text even when it reads as a number, so AsInteger on it raises.
  EXPECT_THROW(Doc("<a>5</a>")->AsInteger(), EZovaError);

  bool ok = false;
  // ParseXMLDate reads month/day/year with an optional time; "1/2/3" gives year 3 with a zero
  // time.
  EXPECT_EQ(ParseXMLDate("12/31/1999 23:59:58", ok), (TxDateTime{1999, 12, 31, 23, 59, 58}));
  EXPECT_TRUE(ok);
  EXPECT_EQ(ParseXMLDate("1/2/3", ok), (TxDateTime{3, 1, 2}));
  // An out-of-range month, day or year, a non-number or another date form only sets ok to false.
  for (const char* bad : {"13/1/2000", "1/0/2000", "1/1/0", "x/1/2000", "2000-1-1", "yesterday"}) {
    ParseXMLDate(bad, ok);
    EXPECT_FALSE(ok) << bad;
  }
  // An impossible day such as 2/31, an hour of 25 or an unreadable time raises instead of setting
  // ok.
  EXPECT_THROW(ParseXMLDate("2/31/2000", ok), EZovaError);
  EXPECT_THROW(ParseXMLDate("2000-01-01 25:00:00", ok), EZovaError);
  EXPECT_THROW(ParseXMLDate("1/1/2000 noon", ok), EZovaError);

  TxdataNode x("x"), y("y");
  x.AddChild(std::make_unique<TxdataNode>("k", "b"));
  y.AddChild(std::make_unique<TxdataNode>("k", "a"));
  // The texts of child k are compared: "b" against "a" gives 1 ascending and -1 when the flag is
  // false; a child absent from both sides gives 0.
  EXPECT_EQ(x.CompareByChild(y, "k", true), 1);
  EXPECT_EQ(x.CompareByChild(y, "k", false), -1);
  EXPECT_EQ(x.CompareByChild(y, "none", true), 0);
}

TEST(XmlTree, SavingForms) {
  // 8-bit files keep their bytes: UTF-8 text reads as Latin-1 characters and
  // is written back as the same bytes.
  auto doc = Doc("<!-- c --><r v='\xE9'>\xE2\x82\xAC?</r>");
  EXPECT_EQ(doc->GetAttribute("v"), "é");
  EXPECT_EQ(doc->GetText(), "â\u0082¬?");
  EXPECT_EQ(Saved(*doc), kDecl + "<r v=\"\xE9\"><!-- c -->\xE2\x82\xAC?</r>");

  TxdataDocument wide("r");
  wide.SetText("é€");
  // 8-bit saving writes "é" as the byte E9 and a character outside Latin-1 as "?".
  EXPECT_EQ(SerializeXMLDocument(wide, xeAnsi), kDecl + "<r>\xE9?</r>");
  EXPECT_EQ(SerializeXMLDocument(wide, xeUTF8),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><r>é€</r>");
  std::string ucs2 = SerializeXMLDocument(wide, xeUCS2);
  // UCS-2 output starts with the little-endian mark FF FE, then "<" as 3C 00.
  EXPECT_EQ(ucs2.substr(0, 4), std::string("\xFF\xFE<\0", 4));
  auto back = LoadXMLDocumentFromBytes(ucs2);
  EXPECT_EQ(back->GetText(), "é€");
  // Loading from UTF-16 switches the document to wide attributes.
  EXPECT_TRUE(back->WideAttributes());

  test::TempDir dir;
  // The last argument sets the file mode, checked through stat after the save.
  SaveXMLDocument(dir / "a.xml", wide, xeAnsi, 0600);
  struct stat st {};
  ASSERT_EQ(::stat((dir / "a.xml").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(test::ReadFile(dir / "a.xml"), kDecl + "<r>\xE9?</r>");
  EXPECT_EQ(LoadXMLDocument(dir / "a.xml")->GetText(), "é?");
  // Saving below a path whose parent is a file raises EZovaError.
  EXPECT_THROW(SaveXMLDocument(dir / "a.xml" / "below", wide, xeAnsi), EZovaError);
}

TEST(XmlTree, FilesAndIncludes) {
  test::TempDir dir;
  test::WriteFile(dir / "part.xml", "<?xml version='1.0'?><!-- p --><part k='v'><x/></part>");
  test::WriteFile(dir / "main.xml",
                  "<r><xi:include href='part.xml' parse='xml'/><xi:include/><y/></r>");
  auto doc = LoadXMLDocument(dir / "main.xml");
  // The include is replaced by the root of part.xml with that file's leading comment moved inside
  // it. Its declaration is dropped, and an xi:include without href leaves nothing.
  EXPECT_EQ(doc->GetOuterXML(), "<r><part k=\"v\"><!-- p --><x/></part><y/></r>");
  EXPECT_EQ(doc->GetXPathXML("part/@k"), "v");

  test::WriteFile(dir / "self.xml", "<r><xi:include href='self.xml'/></r>");
  test::WriteFile(dir / "ping.xml", "<r><xi:include href='pong.xml'/></r>");
  test::WriteFile(dir / "pong.xml", "<r>\r\n<xi:include href='ping.xml'/></r>");
  test::WriteFile(dir / "broken.xml", "<r><xi:include href='missing.xml'/></r>");
  // Both a file including itself and a two-file cycle raise a message starting with "Include loop:
  // ".
  for (const char* name : {"self.xml", "ping.xml"}) {
    SCOPED_TRACE(name);
    try {
      LoadXMLDocument(dir / name);
      ADD_FAILURE() << "no error";
    } catch (const TxmlParserException& e) {
      EXPECT_EQ(std::string(e.what()).rfind("Include loop: ", 0), 0u) << e.what();
    }
  }
  // A missing include target and a missing main file both raise EZovaError.
  EXPECT_THROW(LoadXMLDocument(dir / "broken.xml"), EZovaError);
  EXPECT_THROW(LoadXMLDocument(dir / "none.xml"), EZovaError);
  // A one-byte file is too small to choose a reader, so loading reports it as an error.
  test::WriteFile(dir / "one.xml", "<");
  try {
    LoadXMLDocument(dir / "one.xml");
    FAIL();
  } catch (const EZovaError& e) {
    EXPECT_STREQ(e.what(), "File is too small");
  }
}

TEST(XmlTree, DeepNestingEndsWithAnError) {
  std::string deep;
  // 100000 nested start tags raise "Nesting too deep", while exactly kMaxXmlDepth levels load.
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  try {
    Doc(deep);
    FAIL();
  } catch (const TxmlParserException& e) {
    EXPECT_STREQ(e.what(), "Nesting too deep");
  }
  std::string fine;
  for (int i = 0; i < kMaxXmlDepth; ++i) fine += "<a>";
  EXPECT_NO_THROW(Doc(fine));

  TxdataDocument doc("r");
  std::string path = "a";
  // The path has kMaxXmlDepth + 5 steps; creation refuses it and the tree stays <r/>.
  for (int i = 1; i < kMaxXmlDepth + 5; ++i) path += "/a";
  EXPECT_FALSE(doc.CreateXPath(path));
  EXPECT_EQ(doc.GetOuterXML(), "<r/>");
}

}  // namespace
}  // namespace zova
