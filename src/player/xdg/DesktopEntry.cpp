/*
 * Turns key-file text into an ordered list of groups, each holding its keys in file order, and
 * provides the escapes used to write values and Exec arguments. Parse walks the text line by line
 * and passes each value through UnescapeValue. Get and Has scan the groups in order, so when a
 * group or key appears twice, the first occurrence that holds the key wins. When writing an Exec
 * line, apply QuoteExecArgument and then EscapeValue; after Parse has removed the value escapes,
 * SplitExec removes the quoting.
 */
#include "player/xdg/DesktopEntry.h"

#include "common/AtomicFile.h"
#include "common/FunLib.h"

namespace zova {

TDesktopEntry TDesktopEntry::Parse(std::string_view text) {
  TDesktopEntry entry;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // The last line may have no newline; end then falls back to text.size(), and start moves past
    // the end, which stops the loop.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Dropping a trailing '\r' makes CRLF files parse like LF files.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view trimmed = TrimBlanks(line);
    if (trimmed.empty() || trimmed[0] == '#') continue;
    // The header is matched on the trimmed line, but the text between the brackets is kept as
    // written, so "[ A ]" names the group " A " and "[]" names the empty group.
    if (trimmed.front() == '[' && trimmed.back() == ']') {
      entry.groups_.emplace_back(std::string(trimmed.substr(1, trimmed.size() - 2)), TKeys{});
      continue;
    }
    // Key lines that come before any group header are dropped, because there is no group to hold
    // them.
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos || entry.groups_.empty()) continue;
    std::string key(TrimBlanks(line.substr(0, eq)));
    // Trimming happens before unescaping, so an escaped leading blank survives: "Name= \sA" trims
    // to "\sA" and unescapes to " A".
    std::string value = UnescapeValue(TrimBlanks(line.substr(eq + 1)));
    entry.groups_.back().second.emplace_back(std::move(key), std::move(value));
  }
  return entry;
}

TDesktopEntry TDesktopEntry::Read(const std::string& fileName) {
  std::string bytes;
  // Any read failure gives an entry with no groups, so every Get on it returns empty.
  if (!ReadWholeFile(fileName, bytes, nullptr, 1 << 20)) return {};
  return Parse(bytes);
}

std::string TDesktopEntry::Get(std::string_view group, std::string_view key) const {
  for (const auto& [name, keys] : groups_) {
    if (name != group) continue;
    for (const auto& [k, v] : keys)
      if (k == key) return v;
  }
  return {};
}

bool TDesktopEntry::Has(std::string_view group, std::string_view key) const {
  for (const auto& [name, keys] : groups_) {
    if (name != group) continue;
    for (const auto& [k, v] : keys)
      if (k == key) return true;
  }
  return false;
}

std::string TDesktopEntry::EscapeValue(std::string_view value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case ' ':
        // Only a blank at position 0 becomes "\s", which keeps it from being trimmed away on
        // reading: "  a" is written as "\s a".
        out += i == 0 ? "\\s" : " ";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string TDesktopEntry::UnescapeValue(std::string_view value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    // A backslash that is the last character is copied as it is.
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    switch (value[++i]) {
      case 's':
        out += ' ';
        break;
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      case '\\':
        out += '\\';
        break;
      default:
        // An unknown escape keeps both characters, so "\q" stays "\q".
        out += '\\';
        out += value[i];
    }
  }
  return out;
}

// Every argument is quoted, even one without special characters: a$b becomes "a\$b", and 50%
// becomes "50%%".
std::string TDesktopEntry::QuoteExecArgument(std::string_view argument) {
  std::string out = "\"";
  for (const char c : argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
    if (c == '%') out += '%';
    out += c;
  }
  return out + "\"";
}

// quoted means we are inside double quotes; inArg means an argument has started, so a bare ""
// still yields an empty argument. For example, "a b" c splits into [a b] and [c].
std::vector<std::string> TDesktopEntry::SplitExec(std::string_view exec) {
  std::vector<std::string> args;
  std::string current;
  bool inArg = false, quoted = false;
  for (size_t i = 0; i < exec.size(); ++i) {
    const char c = exec[i];
    if (quoted) {
      // Inside quotes a backslash takes the next character literally; a backslash at the very end
      // is kept.
      if (c == '\\' && i + 1 < exec.size()) {
        current += exec[++i];
      } else if (c == '%' && i + 1 < exec.size() && exec[i + 1] == '%') {
        current += '%';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        current += c;
      }
      continue;
    }
    // Outside quotes, each run of blanks or tabs ends an argument. A quote may also start partway
    // through an argument: a"b c" gives [ab c].
    if (c == ' ' || c == '\t') {
      if (inArg) args.push_back(std::move(current));
      current.clear();
      inArg = false;
      continue;
    }
    inArg = true;
    if (c == '"') {
      quoted = true;
    } else if (c == '%' && i + 1 < exec.size() && exec[i + 1] == '%') {
      current += '%';
      ++i;
    } else {
      current += c;
    }
  }
  // An unclosed quote still ends with its collected text as the last argument.
  if (inArg) args.push_back(std::move(current));
  return args;
}

}  // namespace zova
