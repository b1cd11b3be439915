/*
 * Tests the text helpers on a few fixed inputs: splitting on '|', removing one pair of enclosing
 * quotes, and comma text that is joined and then split back to the same items. It also checks that
 * numbers parse and format the same way whatever the locale. The tables name each edge case
 * together with its expected result.
 */
#include "common/FunLib.h"

#include <gtest/gtest.h>

namespace zova {
namespace {

// Each row pairs a text and a field index n with the expected field count and field. An empty text
// has no fields, and "|" has two empty ones. An n of 0 yields an empty field.
TEST(FunLib, FieldCountAndGetField) {
  struct Case {
    const char* text;
    int n;
    int count;
    const char* field;
  } cases[] = {
      {"", 1, 0, ""},          {"a", 1, 1, "a"},        {"a|b|c", 2, 3, "b"},
      {"a|b|c", 3, 3, "c"},    {"a|b|c", 9, 3, "c"},    // beyond the last: the last
      {"a|b|c", 0, 3, ""},     {"|", 1, 2, ""},         {"|", 2, 2, ""},
      {"a||b", 2, 3, ""},      {"a||b", 3, 3, "b"},     {"x|", 2, 2, ""},
  };
  for (const auto& c : cases) {
    // A failing row shows its text and index, for example "a|b|c #9".
    SCOPED_TRACE(std::string(c.text) + " #" + std::to_string(c.n));
    EXPECT_EQ(FieldCount('|', c.text), c.count);
    EXPECT_EQ(GetField('|', c.n, c.text), c.field);
  }
}

TEST(FunLib, Dequote) {
  EXPECT_EQ(Dequote("  \"a b\"  "), "a b");
  EXPECT_EQ(Dequote("\"\""), "");
  EXPECT_EQ(Dequote("\""), "\"");
  EXPECT_EQ(Dequote("\"a\"b\""), "a\"b");  // only one enclosing pair
  EXPECT_EQ(Dequote(" plain "), "plain");
}

TEST(FunLib, CommaTextRoundTrip) {
  std::vector<std::string> items = {"AG1=TAudioGroup", "a b", "x,y", "say \"hi\"", ""};
  std::string text = JoinCommaText(items);
  // Items holding a blank, a comma or a quote are quoted, with inner quotes doubled. The final
  // empty item leaves only a trailing comma.
  EXPECT_EQ(text, "AG1=TAudioGroup,\"a b\",\"x,y\",\"say \"\"hi\"\"\",");
  EXPECT_EQ(SplitCommaText(text), items);
  EXPECT_TRUE(SplitCommaText("").empty());
}

TEST(FunLib, NumbersIgnoreTheLocale) {
  long long i = 0;
  double d = 0;
  EXPECT_TRUE(ParseInt64("-42", i));
  EXPECT_EQ(i, -42);
  EXPECT_FALSE(ParseInt64("4x", i));
  EXPECT_TRUE(ParseDouble("1.5", d));
  EXPECT_EQ(d, 1.5);
  // A comma as the decimal mark is refused.
  EXPECT_FALSE(ParseDouble("1,5", d));
  EXPECT_EQ(FormatDouble(2.25, 1), "2.2");  // round half to even
  EXPECT_EQ(FormatDouble(-0.5, 2), "-0.50");
}

}  // namespace
}  // namespace zova
