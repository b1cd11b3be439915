#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zova {

class TSkinBoxBase;

// One section of a skin text (".skb", and the boxes of skin form files): its
// name and the lines after its header, up to the next header.
struct TSkinSection {
  std::string Name;
  std::vector<std::string> Lines;
};

// The lines of a skin text (UTF-8, Windows-1252 or UTF-16 with a byte order
// mark; lines end with CR LF, LF or CR).
std::vector<std::string> SplitSkinLines(std::string_view bytes);
// Reads a skin text file into lines; false (and `error`) when it cannot be
// read. Files above 256 MiB are refused.
bool ReadSkinTextFile(const std::filesystem::path& file, std::vector<std::string>& lines,
                      std::string* error = nullptr);
// The sections in file order (lines before the first header are dropped).
std::vector<TSkinSection> SplitSkinSections(const std::vector<std::string>& lines);
// The section of that name (compared without regard to case), or the first
// one when `name` is empty; none when there is no such section.
const TSkinSection* FindSkinSection(const std::vector<TSkinSection>& sections,
                                    std::string_view name);

// The box a section describes: the registered class its "Type" names
// (default "TSkinbox", compared without regard to case), reset, named after
// the section and loaded from it. None when the type is not registered.
std::unique_ptr<TSkinBoxBase> CreateSkinBoxFromSection(const TSkinSection& section);
// The same for a section of a file (the first when `section` is empty);
// none when the file cannot be read, holds no such section or names a type
// that is not registered.
std::unique_ptr<TSkinBoxBase> LoadSkinBoxFromFile(const std::filesystem::path& file,
                                                  std::string_view section);

}  // namespace zova
