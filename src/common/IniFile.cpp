#include "common/IniFile.h"

#include "common/AtomicFile.h"
#include "common/FunLib.h"

namespace zova {

namespace {

// INI lines lose only spaces and tabs at their ends: other control characters
// belong to the key or value (unlike TrimBlanks).
std::string_view TrimSpacesAndTabs(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
  while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
  return text.substr(b, e - b);
}

bool ParseIniInteger(std::string_view text, long long& value) {
  text = TrimSpacesAndTabs(text);
  bool negative = false;
  std::string_view digits = text;
  if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) {
    negative = digits[0] == '-';
    digits.remove_prefix(1);
  }
  int base = 10;
  if (!digits.empty() && digits[0] == '$') {
    base = 16;
    digits.remove_prefix(1);
  } else if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    digits.remove_prefix(2);
  }
  if (base == 10) return ParseInt64(text, value);
  if (digits.empty() || digits.size() > 16) return false;
  unsigned long long v = 0;
  for (char c : digits) {
    int d = (c >= '0' && c <= '9')   ? c - '0'
            : (c >= 'a' && c <= 'f') ? c - 'a' + 10
            : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                     : -1;
    if (d < 0) return false;
    v = v * 16 + static_cast<unsigned>(d);
  }
  value = negative ? -static_cast<long long>(v) : static_cast<long long>(v);
  return true;
}

}  // namespace

namespace {

uint64_t FoldedHash(std::string_view key) {
  uint64_t hash = 1469598103934665603ull;  // FNV-1a over ASCII-lower-cased bytes
  for (char c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  }
  return hash;
}

}  // namespace

size_t TIniFile::TSection::Find(std::string_view key) const {
  if (keySlots.empty()) return std::string::npos;
  uint64_t hash = FoldedHash(key);
  uint32_t tag = static_cast<uint32_t>(hash >> 32);
  size_t mask = keySlots.size() - 1;
  for (size_t at = hash & mask;; at = (at + 1) & mask) {
    const TSlot& slot = keySlots[at];
    if (slot.line == 0) return std::string::npos;
    if (slot.tag == tag && EqualsNoCase(lines[slot.line - 1].key, key)) return slot.line - 1;
  }
}

void TIniFile::TSection::Index(size_t i) {
  if ((indexed + 1) * 2 > keySlots.size()) {
    // Grow to keep the table at most half full, then index the keys again.
    size_t size = 16;
    while (size < (indexed + 1) * 4) size *= 2;
    keySlots.assign(size, TSlot());
    indexed = 0;
    for (size_t k = 0; k < i; ++k)
      if (!lines[k].key.empty()) Index(k);
  }
  uint64_t hash = FoldedHash(lines[i].key);
  uint32_t tag = static_cast<uint32_t>(hash >> 32);
  size_t mask = keySlots.size() - 1;
  for (size_t at = hash & mask;; at = (at + 1) & mask) {
    TSlot& slot = keySlots[at];
    if (slot.line == 0) {
      slot = {static_cast<uint32_t>(i + 1), tag};
      ++indexed;
      return;
    }
    if (slot.tag == tag && EqualsNoCase(lines[slot.line - 1].key, lines[i].key))
      return;  // the first one counts
  }
}

void TIniFile::TSection::Reindex() {
  keySlots.clear();
  indexed = 0;
  for (size_t i = 0; i < lines.size(); ++i)
    if (!lines[i].key.empty()) Index(i);
}

void TIniFile::ReindexSections() {
  sectionIndex_.clear();
  for (size_t i = 0; i < sections_.size(); ++i)
    sectionIndex_.emplace(AsciiLower(sections_[i].name), i);
}

void TIniFile::Clear() {
  sections_.clear();
  sectionIndex_.clear();
}

void TIniFile::LoadFromText(std::string_view raw) {
  Clear();
  std::string storage;
  std::string_view text = TextAsUtf8(raw, storage);
  TSection* current = nullptr;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + pos, end - pos);
    pos = end + 1;
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++pos;

    std::string_view trimmed = TrimSpacesAndTabs(line);
    if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']') {
      current = &Obtain(TrimSpacesAndTabs(trimmed.substr(1, trimmed.size() - 2)));
      continue;
    }
    if (current == nullptr) current = &Obtain("");
    size_t eq = trimmed.find('=');
    bool comment = trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#';
    std::string_view key = comment || eq == std::string_view::npos
                               ? std::string_view()
                               : TrimSpacesAndTabs(trimmed.substr(0, eq));
    if (key.empty()) {
      current->lines.push_back({std::string(), std::string(line)});
      continue;
    }
    current->lines.push_back(
        {std::string(key), std::string(TrimSpacesAndTabs(trimmed.substr(eq + 1)))});
    current->Index(current->lines.size() - 1);
  }
}

bool TIniFile::LoadFromFile(const std::filesystem::path& file, std::string* error) {
  std::string content;
  if (!ReadWholeFile(file, content, error)) {
    Clear();
    return false;
  }
  LoadFromText(content);
  return true;
}

std::string TIniFile::ToText(std::string_view lineBreak) const {
  std::string out;
  for (const auto& section : sections_) {
    // Lines before the first section need no header (an empty one keeps its
    // "[]" so that it reads back).
    if (!section.name.empty() || &section != &sections_.front() || section.lines.empty()) {
      out.append("[").append(section.name).append("]").append(lineBreak);
    }
    for (const auto& line : section.lines) {
      if (line.key.empty())
        out.append(line.value);
      else
        out.append(line.key).append("=").append(line.value);
      out.append(lineBreak);
    }
  }
  return out;
}

bool TIniFile::SaveToFile(const std::filesystem::path& file, mode_t mode, std::string* error,
                          std::string_view lineBreak) const {
  return WriteFileAtomically(file, ToText(lineBreak), mode, error);
}

const TIniFile::TSection* TIniFile::Find(std::string_view section) const {
  auto it = sectionIndex_.find(AsciiLower(section));
  return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

TIniFile::TSection& TIniFile::Obtain(std::string_view section) {
  std::string lower = AsciiLower(section);
  auto it = sectionIndex_.find(lower);
  if (it != sectionIndex_.end()) return sections_[it->second];
  sections_.push_back({std::string(section), {}, {}});
  sectionIndex_.emplace(std::move(lower), sections_.size() - 1);
  return sections_.back();
}

const std::string* TIniFile::FindValue(std::string_view section, std::string_view key) const {
  const TSection* s = Find(section);
  if (s == nullptr) return nullptr;
  size_t line = s->Find(key);
  return line == std::string::npos ? nullptr : &s->lines[line].value;
}

bool TIniFile::SectionExists(std::string_view section) const {
  return Find(section) != nullptr;
}

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const {
  return FindValue(section, key) != nullptr;
}

std::vector<std::string> TIniFile::Sections() const {
  std::vector<std::string> out;
  for (const auto& s : sections_) out.push_back(s.name);
  return out;
}

std::vector<std::string> TIniFile::Keys(std::string_view section) const {
  std::vector<std::string> out;
  for (auto& [key, value] : Values(section)) out.push_back(key);
  return out;
}

std::vector<std::pair<std::string, std::string>> TIniFile::Values(std::string_view section) const {
  std::vector<std::pair<std::string, std::string>> out;
  ForEachValue(section, [&](const std::string& key, const std::string& value) {
    out.emplace_back(key, value);
  });
  return out;
}

void TIniFile::ForEachValue(
    std::string_view section,
    const std::function<void(const std::string& key, const std::string& value)>& visit) const {
  const TSection* s = Find(section);
  if (s == nullptr) return;
  for (size_t i = 0; i < s->lines.size(); ++i) {
    const TLine& line = s->lines[i];
    if (!line.key.empty() && s->Find(line.key) == i) visit(line.key, line.value);
  }
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view fallback) const {
  const std::string* value = FindValue(section, key);
  return value ? *value : std::string(fallback);
}

long long TIniFile::ReadInteger(std::string_view section, std::string_view key,
                                long long fallback) const {
  const std::string* text = FindValue(section, key);
  long long value;
  return text && ParseIniInteger(*text, value) ? value : fallback;
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
  const std::string* text = FindValue(section, key);
  long long value;
  return text && ParseIniInteger(*text, value) ? value != 0 : fallback;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  std::string_view name = TrimSpacesAndTabs(key);
  if (name.empty()) return;
  // Values are single lines.
  std::string oneLine(value);
  for (char& c : oneLine)
    if (c == '\r' || c == '\n') c = ' ';
  std::string clean(TrimSpacesAndTabs(oneLine));
  TSection& s = Obtain(TrimSpacesAndTabs(section));
  size_t line = s.Find(name);
  if (line != std::string::npos) {
    s.lines[line].value = std::move(clean);
    return;
  }
  // After the last key of the section, so trailing blank lines stay last.
  size_t at = s.lines.size();
  while (at > 0 && s.lines[at - 1].key.empty() && TrimSpacesAndTabs(s.lines[at - 1].value).empty())
    --at;
  s.lines.insert(s.lines.begin() + static_cast<long>(at), {std::string(name), std::move(clean)});
  if (at + 1 == s.lines.size())
    s.Index(at);
  else
    s.Reindex();
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, long long value) {
  WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void TIniFile::DeleteKey(std::string_view section, std::string_view key) {
  auto it = sectionIndex_.find(AsciiLower(section));
  if (it == sectionIndex_.end()) return;
  TSection& s = sections_[it->second];
  std::string lower = AsciiLower(key);
  size_t before = s.lines.size();
  std::erase_if(s.lines,
                [&](const TLine& l) { return !l.key.empty() && AsciiLower(l.key) == lower; });
  if (s.lines.size() != before) s.Reindex();
}

void TIniFile::EraseSection(std::string_view section) {
  auto it = sectionIndex_.find(AsciiLower(section));
  if (it == sectionIndex_.end()) return;
  sections_.erase(sections_.begin() + static_cast<long>(it->second));
  ReindexSections();
}

}  // namespace zova
