#pragma once

#include <sys/types.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zova {

// An INI file held in memory: "[section]" lines, "key=value" lines, comment
// lines (";" or "#") and blank lines. Sections and keys keep their file order
// and comments are kept in place, so a file read and saved again only
// changes where values were written. Section and key names compare without
// regard to ASCII case and are found through hash tables, so files with
// hundreds of thousands of keys (large PLS playlists) read in linear time.
// Names and values are trimmed of blanks; a value runs from the first "=" to
// the end of the line, so it may hold "=" itself. Of two equal keys in a
// section the first one counts; a section that appears twice is one section.
// Lines before the first section belong to the section named "".
class TIniFile {
 public:
  TIniFile() = default;

  // Replaces the content with `text` (UTF-8, Windows-1252 or UTF-16 with a
  // byte order mark; lines end with CR LF, LF or CR).
  void LoadFromText(std::string_view text);
  // Replaces the content with the file's; a missing or unreadable file gives
  // an empty content and false (`error` says why).
  bool LoadFromFile(const std::filesystem::path& file, std::string* error = nullptr);
  // The whole content as text, each line ending with `lineBreak`.
  std::string ToText(std::string_view lineBreak = "\n") const;
  // Writes the file atomically (temporary file renamed into place) with `mode`.
  bool SaveToFile(const std::filesystem::path& file, mode_t mode = 0644,
                  std::string* error = nullptr, std::string_view lineBreak = "\n") const;

  void Clear();
  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;
  // Section names, in file order.
  std::vector<std::string> Sections() const;
  // Key names of a section, in file order (the first of equal keys only).
  std::vector<std::string> Keys(std::string_view section) const;
  // Key/value pairs of a section, in file order (the first of equal keys only).
  std::vector<std::pair<std::string, std::string>> Values(std::string_view section) const;
  // Calls `visit` for each of those pairs without copying them.
  void ForEachValue(
      std::string_view section,
      const std::function<void(const std::string& key, const std::string& value)>& visit) const;

  // The value, or `fallback` when the section or key is missing.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view fallback = {}) const;
  // A decimal number (optional sign) or a hexadecimal one ("$1F", "0x1F");
  // `fallback` for anything else.
  long long ReadInteger(std::string_view section, std::string_view key, long long fallback) const;
  // An integer: 0 is false, anything else true; `fallback` for other texts
  // ("yes" included).
  bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;

  // Sets a value, adding the section (at the end) and the key (at the end of
  // its section) when missing.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, long long value);
  void WriteBool(std::string_view section, std::string_view key, bool value);  // "1" or "0"

  void DeleteKey(std::string_view section, std::string_view key);
  void EraseSection(std::string_view section);

 private:
  struct TLine {
    std::string key;    // empty for comments, blank lines and other text
    std::string value;  // the value, or the raw line when `key` is empty
  };
  // A section's lines and its key index: an open-addressing table of line
  // numbers hashed on the case-folded key (16 bytes a key at most), so that
  // large files cost little more than their text.
  struct TSlot {
    uint32_t line = 0;  // line + 1; 0 is free
    uint32_t tag = 0;   // upper half of the key's hash: most probes skip the key
  };
  struct TSection {
    std::string name;
    std::deque<TLine> lines;  // no large moves while a big file is read
    std::vector<TSlot> keySlots;
    size_t indexed = 0;

    // The line holding `key` (the first of equal keys), or npos.
    size_t Find(std::string_view key) const;
    // Indexes line `i` unless its key is indexed already.
    void Index(size_t i);
    void Reindex();
  };

  const TSection* Find(std::string_view section) const;
  TSection& Obtain(std::string_view section);
  const std::string* FindValue(std::string_view section, std::string_view key) const;
  void ReindexSections();

  std::vector<TSection> sections_;
  std::unordered_map<std::string, size_t> sectionIndex_;  // lower-case name -> section
};

}  // namespace zova
