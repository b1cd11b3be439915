/*
 * Loads a skin box from a text skin file. The file is read whole up to 256 MiB, turned into UTF-8
 * lines and grouped into "[name]" sections; one section then becomes a box of the class its "Type"
 * key names. Each step can be used alone, and LoadSkinBoxFromFile chains them, returning null when
 * the file, the section or the type is not found.
 */
#include "skins/box/SkinBoxFile.h"

#include "common/AtomicFile.h"
#include "common/FunLib.h"
#include "skins/box/SkinBoxBase.h"
#include "skins/box/SkinBoxReader.h"
#include "skins/box/SkinboxRegList.h"

namespace zova {

namespace {

constexpr size_t kMaxSkinFileBytes = size_t(256) << 20;

// "[name]" with blanks around; false for any other line.
bool SectionHeader(std::string_view line, std::string& name) {
  line = TrimBlanks(line);
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return false;
  name.assign(line.substr(1, line.size() - 2));
  return true;
}

}  // namespace

std::vector<std::string> SplitSkinLines(std::string_view bytes) {
  std::string storage;
  std::string_view text = TextAsUtf8(bytes, storage);
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    // CR, LF and CRLF all end a line: "a\r\nb\n\nc" gives "a", "b", "" and "c"; a final line break
    // adds no empty line.
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

bool ReadSkinTextFile(const std::filesystem::path& file, std::vector<std::string>& lines,
                      std::string* error) {
  std::string content;
  if (!ReadWholeFile(file, content, error, kMaxSkinFileBytes)) return false;
  lines = SplitSkinLines(content);
  return true;
}

std::vector<TSkinSection> SplitSkinSections(const std::vector<std::string>& lines) {
  std::vector<TSkinSection> sections;
  std::string name;
  for (const std::string& line : lines) {
    if (SectionHeader(line, name)) {
      sections.push_back({name, {}});
    } else if (!sections.empty()) {
      sections.back().Lines.push_back(line);
    }
  }
  return sections;
}

const TSkinSection* FindSkinSection(const std::vector<TSkinSection>& sections,
                                    std::string_view name) {
  // No name means the first section; otherwise the first case-insensitive match is returned, so a
  // repeated name finds its first section.
  if (name.empty()) return sections.empty() ? nullptr : &sections.front();
  for (const TSkinSection& section : sections)
    if (EqualsNoCase(section.Name, name)) return &section;
  return nullptr;
}

std::unique_ptr<TSkinBoxBase> CreateSkinBoxFromSection(const TSkinSection& section) {
  TSkinBoxReader reader(section.Lines);
  // A section without "Type" is read as a plain TSkinbox.
  std::string type = "TSkinbox";
  reader.String("Type", type);
  const TSkinboxReg* reg = TSkinboxRegList::Instance().SkinBoxClassByName(type);
  if (!reg) return nullptr;
  std::unique_ptr<TSkinBoxBase> box = reg->CreateBox();
  // Reset comes before loading, so keys the section lacks keep their default values.
  box->Reset();
  box->Name = section.Name;
  box->LoadFromStrings(section.Lines);
  return box;
}

std::unique_ptr<TSkinBoxBase> LoadSkinBoxFromFile(const std::filesystem::path& file,
                                                  std::string_view section) {
  std::vector<std::string> lines;
  if (!ReadSkinTextFile(file, lines)) return nullptr;
  const std::vector<TSkinSection> sections = SplitSkinSections(lines);
  const TSkinSection* found = FindSkinSection(sections, section);
  return found ? CreateSkinBoxFromSection(*found) : nullptr;
}

}  // namespace zova
