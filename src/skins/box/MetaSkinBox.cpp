/*
 * Implements the root box: the text form is built through a writer over a line list, and
 * subclasses add their keys through the virtual WriteKeys and ReadKeys chain after the "Type"
 * line. Loading from a file splits it into sections, picks one, resets the box, then reads the key
 * lines.
 */
#include "skins/box/MetaSkinBox.h"

#include "common/AtomicFile.h"
#include "skins/box/SkinBoxFile.h"
#include "skins/box/SkinBoxReader.h"
#include "skins/box/SkinBoxWriter.h"

namespace zova {

const TSkinBoxClass& TMetaSkinBox::StaticClass() {
  // The class entry has no parent, and its factory makes a fresh TMetaSkinBox.
  static const TSkinBoxClass kClass("TMetaSkinBox", nullptr, []() -> std::unique_ptr<TMetaSkinBox> {
    return std::make_unique<TMetaSkinBox>();
  });
  return kClass;
}

void TMetaSkinBox::SaveToStrings(std::vector<std::string>& lines) const {
  lines.push_back("[" + Name + "]");
  TSkinBoxWriter writer(lines);
  // "Type" is written before any class keys.
  writer.String("Type", ClassName());
  WriteKeys(writer);
}

void TMetaSkinBox::LoadFromStrings(const std::vector<std::string>& lines) {
  // Only the first non-empty line is examined; the loop stops there whether or not it is a header.
  // "[abc]" sets Name to "abc", "[]" sets it empty, and "[abc" with no "]" leaves it unchanged.
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    if (line.front() == '[' && line.size() >= 2) {
      const size_t close = line.rfind(']');
      if (close != std::string::npos && close > 0) Name = line.substr(1, close - 1);
    }
    break;
  }
  // The reader is given every line, the header included.
  TSkinBoxReader reader(lines);
  ReadKeys(reader);
}

void TMetaSkinBox::Reset() {
  Name = "Default";
  TransparentColor = clRed;
}

void TMetaSkinBox::Assign(const TMetaSkinBox& source) {
  if (&source == this) return;
  Name = source.Name;
  TransparentColor = source.TransparentColor;
}

bool TMetaSkinBox::PrepareSave() {
  return true;
}

bool TMetaSkinBox::SaveToFile(const std::filesystem::path& file, std::string* error) {
  // The result of PrepareSave is ignored, so the file is written even when it returns false.
  PrepareSave();
  return WriteFileAtomically(file, ToText(), 0644, error);
}

bool TMetaSkinBox::LoadFromFile(const std::filesystem::path& file, std::string_view section) {
  std::vector<std::string> lines;
  if (!ReadSkinTextFile(file, lines)) return false;
  const std::vector<TSkinSection> sections = SplitSkinSections(lines);
  const TSkinSection* found = FindSkinSection(sections, section);
  if (!found) return false;
  // The name comes from the section first; a header line among the section's lines can then set it
  // again.
  Reset();
  Name = found->Name;
  LoadFromStrings(found->Lines);
  return true;
}

std::unique_ptr<TMetaSkinBox> TMetaSkinBox::Clone() const {
  // Create goes through ClassType, and Assign is virtual, so the copy has the subclass's type and
  // fields.
  std::unique_ptr<TMetaSkinBox> copy = ClassType().Create();
  copy->Assign(*this);
  return copy;
}

std::string TMetaSkinBox::ToText() const {
  std::vector<std::string> lines;
  SaveToStrings(lines);
  std::string text;
  for (const std::string& line : lines) text.append(line).append(1, '\n');
  return text;
}

void TMetaSkinBox::WriteKeys(TSkinBoxWriter& writer) const {
  writer.Color("TransparentColor", TransparentColor);
}

void TMetaSkinBox::ReadKeys(const TSkinBoxReader& reader) {
  reader.Color("TransparentColor", TransparentColor);
}

}  // namespace zova
