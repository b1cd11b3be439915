#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zova {

// A desktop entry file (".desktop", and the same key file syntax of
// "mimeapps.list") read into groups of keys, values unescaped. Reading never
// fails: lines that are neither groups, keys nor comments are skipped.
class TDesktopEntry {
 public:
  using TKeys = std::vector<std::pair<std::string, std::string>>;

  static TDesktopEntry Parse(std::string_view text);
  // Reads the file (a regular file only); an empty entry when it cannot be
  // read.
  static TDesktopEntry Read(const std::string& fileName);

  // The value of `key` in `group`; empty when missing.
  std::string Get(std::string_view group, std::string_view key) const;
  bool Has(std::string_view group, std::string_view key) const;
  const std::vector<std::pair<std::string, TKeys>>& Groups() const { return groups_; }

  // The value escapes of the key file syntax: "\\" "\n" "\t" "\r" "\s"
  // (a leading blank) on writing; reading undoes them.
  static std::string EscapeValue(std::string_view value);
  static std::string UnescapeValue(std::string_view value);
  // One argument of an Exec line, quoted when it needs it: inside double
  // quotes '"', '`', '$' and '\' get a backslash; '%' is doubled. The result
  // is still to be escaped with EscapeValue as a whole.
  static std::string QuoteExecArgument(std::string_view argument);
  // The arguments of an unescaped Exec value (quotes removed, "%%" kept as
  // "%", field codes kept as written).
  static std::vector<std::string> SplitExec(std::string_view exec);

 private:
  std::vector<std::pair<std::string, TKeys>> groups_;
};

}  // namespace zova
