/*
 * Keeps a mimeapps.list as a vector of lines, each tagged with the group it falls in and its key.
 * Edits rewrite only the key lines they touch, and Text writes every other line back exactly as it
 * was. Applications, Prepend and RemoveApplication all find entries by that group and key.
 * changed_ records whether any edit altered the text, and Changed lets the caller skip writing
 * when nothing did. List values are split and joined on ';' with no escape handling.
 */
#include "player/xdg/MimeAppsList.h"

#include <algorithm>

#include "common/FunLib.h"

namespace zova {

TMimeAppsList::TMimeAppsList(std::string_view text) {
  std::string group;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    // The line keeps any '\r', so untouched lines of a CRLF file are written back with their own
    // endings.
    std::string line(text.substr(start, end - start));
    start = end + 1;
    // Lines before the first header get the empty group. A header line is tagged with the group it
    // opens.
    TLine entry{line, group, {}};
    const std::string_view trimmed = TrimBlanks(line);
    if (!trimmed.empty() && trimmed.front() == '[' && trimmed.back() == ']') {
      group = std::string(trimmed.substr(1, trimmed.size() - 2));
      entry.group = group;
    } else if (!trimmed.empty() && trimmed[0] != '#') {
      const size_t eq = line.find('=');
      // The key is the trimmed text before the first '='. Lines without '=' keep an empty key, so
      // no lookup ever matches them.
      if (eq != std::string::npos)
        entry.key = std::string(TrimBlanks(std::string_view(line).substr(0, eq)));
    }
    lines_.push_back(std::move(entry));
  }
  // With "a\nb" the output is "a\nb"; with "a\n" it is "a\n". Empty input counts as ending with a
  // newline.
  endsWithNewline_ = text.empty() || text.back() == '\n';
}

// "a; ;b;" gives [a, b]: empty pieces are dropped. The <= bound lets the piece after the last ';'
// be read, and an empty value gives an empty list.
std::vector<std::string> TMimeAppsList::SplitList(std::string_view value) {
  std::vector<std::string> list;
  size_t start = 0;
  while (start <= value.size()) {
    const size_t end = value.find(';', start);
    const std::string_view piece = TrimBlanks(
        value.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (!piece.empty()) list.emplace_back(piece);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return list;
}

std::string TMimeAppsList::JoinList(const std::vector<std::string>& list) {
  std::string value;
  // Every id gets a trailing ';': [a, b] becomes "a;b;", and an empty list becomes "".
  for (const auto& id : list) value += id + ";";
  return value;
}

// Returns the index of the first matching line, or -1. With duplicate keys, only the first is ever
// read or rewritten.
int TMimeAppsList::FindKey(std::string_view group, std::string_view key) const {
  for (size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].group == group && lines_[i].key == key) return static_cast<int>(i);
  return -1;
}

std::vector<std::string> TMimeAppsList::Applications(std::string_view group,
                                                     std::string_view type) const {
  const int i = FindKey(group, type);
  if (i < 0) return {};
  const std::string& text = lines_[static_cast<size_t>(i)].text;
  return SplitList(std::string_view(text).substr(text.find('=') + 1));
}

// Example: "b.desktop;a.desktop;" with id a.desktop becomes "a.desktop;b.desktop;". Erasing before
// inserting keeps the id only once. A rewrite that yields the same text leaves changed_ false.
void TMimeAppsList::Prepend(std::string_view group, std::string_view type, std::string_view id) {
  std::vector<std::string> list = Applications(group, type);
  std::erase(list, std::string(id));
  list.insert(list.begin(), std::string(id));
  const std::string text = std::string(type) + "=" + JoinList(list);
  const int i = FindKey(group, type);
  if (i >= 0) {
    if (lines_[static_cast<size_t>(i)].text == text) return;
    lines_[static_cast<size_t>(i)].text = text;
    changed_ = true;
    return;
  }
  changed_ = true;
  // After the group's last key line, or a new group at the end.
  int last = -1;
  // last ends up on the group's last non-blank line, which may be its header. The new key then
  // goes before any blank lines that separate the groups.
  for (size_t k = 0; k < lines_.size(); ++k) {
    if (lines_[k].group != group) continue;
    const std::string_view trimmed = TrimBlanks(lines_[k].text);
    if (!trimmed.empty()) last = static_cast<int>(k);
  }
  if (last < 0) {
    // A blank separator is added unless the file already ends blank. It takes the previous line's
    // group, so group lookups are not affected.
    if (!lines_.empty() && !TrimBlanks(lines_.back().text).empty())
      lines_.push_back({"", lines_.back().group, {}});
    lines_.push_back({"[" + std::string(group) + "]", std::string(group), {}});
    last = static_cast<int>(lines_.size()) - 1;
  }
  lines_.insert(lines_.begin() + last + 1, TLine{text, std::string(group), std::string(type)});
}

void TMimeAppsList::RemoveApplication(std::string_view group, std::string_view id) {
  // i is not advanced after an erase, because the next line moves into slot i.
  for (size_t i = 0; i < lines_.size();) {
    TLine& line = lines_[i];
    if (line.group != group || line.key.empty()) {
      ++i;
      continue;
    }
    std::vector<std::string> list =
        SplitList(std::string_view(line.text).substr(line.text.find('=') + 1));
    if (std::find(list.begin(), list.end(), id) == list.end()) {
      ++i;
      continue;
    }
    std::erase(list, std::string(id));
    changed_ = true;
    if (list.empty()) {
      lines_.erase(lines_.begin() + static_cast<long>(i));
      continue;
    }
    // The rewritten line drops the original spacing around '='.
    line.text = line.key + "=" + JoinList(list);
    ++i;
  }
}

std::string TMimeAppsList::Text() const {
  std::string text;
  for (size_t i = 0; i < lines_.size(); ++i) {
    text += lines_[i].text;
    // After any edit the output always ends with a newline, even if the input did not.
    if (i + 1 < lines_.size() || endsWithNewline_ || changed_) text += '\n';
  }
  return text;
}

}  // namespace zova
