// zova-cli xml end to end: load, print, query, change and save real files.
#include <gtest/gtest.h>

#include "TestSupport.h"

namespace zova {
namespace {

test::ProcessResult Cli(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {(test::BinDir() / "zova-cli").string(), "xml"};
  argv.insert(argv.end(), args.begin(), args.end());
  return test::RunProcess(argv);
}

const std::string kDecl = "<?xml version=\"1.0\" standalone=\"yes\"?>";

TEST(XmlCommand, PrintsQueriesAndChanges) {
  test::TempDir dir;
  const std::string file = (dir / "cfg.xml").string();
  // 8-bit text with a UTF-8 "é": its bytes pass through unchanged.
  test::WriteFile(
      file,
      "<?xml version=\"1.0\"?>\r\n<!-- c -->\r\n<zoRoot>\r\n  <zoUser name=\"caf\xC3\xA9\" "
      "pwd='a&amp;b'>\r\n    <g name=\"AG1\"/>\r\n  </zoUser>\r\n</zoRoot>\r\n");

  auto all = Cli({file});
  EXPECT_EQ(all.exitCode, 0) << all.err;
  EXPECT_EQ(all.out, kDecl +
                         "<zoRoot><!-- c --><zoUser name=\"caf\xC3\xA9\" pwd=\"a&amp;b\"><g "
                         "name=\"AG1\"/></zoUser></zoRoot>\n");

  struct Query {
    const char* path;
    const char* out;
  } queries[] = {
      {"zoUser[@name=\"caf\xC3\xA9\"]/@pwd", "a&b\n"},
      {"zoUser/?", "AG1=g\n"},
      {"zoUser/@?", "\"name=\"\"caf\xC3\xA9\"\"\",\"pwd=\"\"a&b\"\"\"\n"},
      {"zoUser/g", "<g name=\"AG1\"/>\n"},
  };
  for (const auto& q : queries) {
    SCOPED_TRACE(q.path);
    auto r = Cli({file, q.path});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, q.out);
  }

  auto set = Cli({file, "zoUser/@pwd", "new<&\"pwd\">", "--write"});
  EXPECT_EQ(set.exitCode, 0) << set.err;
  // Only the value changes, in the quotes it had.
  EXPECT_EQ(
      test::ReadFile(file),
      "<?xml version=\"1.0\"?>\r\n<!-- c -->\r\n<zoRoot>\r\n  <zoUser name=\"caf\xC3\xA9\" "
      "pwd='new&lt;&amp;\"pwd\"&gt;'>\r\n    <g name=\"AG1\"/>\r\n  </zoUser>\r\n</zoRoot>\r\n");
  EXPECT_EQ(Cli({file, "zoUser/@pwd"}).out, "new<&\"pwd\">\n");
  EXPECT_EQ(Cli({file, "zoUser/g", "<g name='AG2' active='true'/>", "--write"}).exitCode, 0);
  EXPECT_EQ(Cli({file, "zoUser/g/@active"}).out, "true\n");
}

TEST(XmlCommand, ErrorsSayWhyAndChangeNothing) {
  test::TempDir dir;
  const std::string bad = (dir / "bad.xml").string();
  test::WriteFile(bad, "<a>\r\n  <b>\r\n</a>");
  auto parse = Cli({bad});
  EXPECT_EQ(parse.exitCode, 1);
  EXPECT_EQ(parse.err,
            "zova-cli xml: " + bad + ": line 3, column 5: End of element a, expected: b\n");

  const std::string file = (dir / "ok.xml").string();
  const std::string content = "<r><a x='1'/></r>";
  test::WriteFile(file, content);
  struct Case {
    std::vector<std::string> args;
    const char* err;
  } cases[] = {
      {{file, "b/c"}, "no element matches \"b\" (step 1) in <r>"},
      {{file, "a/b"}, "no element matches \"b\" (step 2) in <a>"},
      {{file, "/a"}, "paths are relative to the root element <r>: remove the leading \"/\""},
      {{file, "a/@y"}, "<a> has no attribute \"y\""},
      {{file, "a//x"}, "step 2 of the path is empty"},
      {{file, "b", "<b/>", "--write"}, "no element matches \"b\" (step 1) in <r>"},
      {{file, "a", "not xml", "--write"},
       "the value is not valid XML: line 1, column 8: Invalid comment"},
      {{file, "a/@bad name", "1", "--write"},
       "cannot set \"a/@bad name\": not a valid attribute name"},
      {{(dir / "none.xml").string()}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    auto r = Cli(c.args);
    EXPECT_EQ(r.exitCode, 1);
    if (c.err) {
      EXPECT_EQ(r.err, std::string("zova-cli xml: ") + c.err + "\n");
    }
    EXPECT_EQ(test::ReadFile(file), content);
  }
  // Usage errors: one line naming the problem, exit code 2, nothing changed.
  struct Usage {
    std::vector<std::string> args;
    const char* err;
  } usages[] = {
      {{}, "a FILE is needed"},
      {{file, "a", "1"}, "a VALUE is saved only with --write"},
      {{file, "a", "--write"}, "--write needs PATH and VALUE"},
      {{"--bogus", file}, "unknown option '--bogus'"},
      {{file, "a", "1", "2"}, "too many arguments"},
  };
  for (const auto& u : usages) {
    auto r = Cli(u.args);
    EXPECT_EQ(r.exitCode, 2) << u.err;
    EXPECT_EQ(r.err, std::string("zova-cli xml: ") + u.err + " (see 'zova-cli help xml')\n");
  }
  EXPECT_EQ(test::ReadFile(file), content);
  EXPECT_EQ(Cli({"--help"}).exitCode, 0);
}

TEST(XmlCommand, WriteKeepsTheLayout) {
  test::TempDir dir;
  const std::string file = (dir / "cfg.xml").string();
  // Indentation, LF and CR LF line ends, single quotes, a comment before the
  // root, and the final newline.
  const std::string text =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<!-- settings -->\n<zoRoot>\r\n"
      "  <zoUser name='player' pwd='x'>\n"
      "    <g name=\"AG1\"/>\n"
      "    <g name=\"AG2\">\n      <p value=\"1\"/>\n    </g>\n"
      "  </zoUser>\n</zoRoot>\n";
  struct Case {
    std::vector<std::string> args;
    std::string from, to;  // the only change in the file
  } cases[] = {
      {{"zoUser/@pwd", "a'b&c"}, "pwd='x'", "pwd='a&apos;b&amp;c'"},
      {{"zoUser/g[2]/p/@value", "7"}, "<p value=\"1\"/>", "<p value=\"7\"/>"},
      {{"zoUser/g[1]/@on", "yes"}, "<g name=\"AG1\"/>", "<g name=\"AG1\" on=\"yes\"/>"},
      {{"zoUser/@pwd", ""}, " pwd='x'", ""},
      {{"zoUser/g[1]", "<g name='X'><q/></g>"}, "<g name=\"AG1\"/>", "<g name=\"X\"><q/></g>"},
      {{"zoUser/g[2]/text()", "t"},
       "<g name=\"AG2\">\n      <p value=\"1\"/>\n    </g>",
       "<g name=\"AG2\">t</g>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    test::WriteFile(file, text);
    auto r = Cli({file, c.args[0], c.args[1], "--write"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string expected = text;
    expected.replace(expected.find(c.from), c.from.size(), c.to);
    EXPECT_EQ(test::ReadFile(file), expected);
  }
}

}  // namespace
}  // namespace zova
