/*
 * Lists, loads and saves single skin boxes kept as ".skb" files. Loading reads the file's text,
 * takes its unnamed section and builds a box of whatever class the file names. Assign then copies
 * that box into the caller's box, after which the name and, on request, the place are put back.
 */
#include "skins/editor/SkinBoxLibrary.h"

#include <algorithm>

#include "common/FunLib.h"
#include "common/Translate.h"
#include "skins/box/SkinBox.h"
#include "skins/box/SkinBoxFile.h"
#include "skins/form/FormatText.h"

namespace zova {

std::vector<std::string> TSkinBoxLibrary::List(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  FindFilesByExtension(folder, "*.skb", names);
  // Sorted so the library combo shows the names in order.
  std::sort(names.begin(), names.end());
  return names;
}

bool TSkinBoxLibrary::Load(const std::filesystem::path& file, TSkinBox& box, bool withPlace,
                           std::string* error) {
  std::vector<std::string> lines;
  std::string why;
  if (!ReadSkinTextFile(file, lines, &why)) {
    if (error) *error = why;
    return false;
  }
  const std::vector<TSkinSection> sections = SplitSkinSections(lines);
  // The box is stored in the section with the empty name.
  const TSkinSection* section = FindSkinSection(sections, "");
  std::unique_ptr<TSkinBoxBase> loaded = section ? CreateSkinBoxFromSection(*section) : nullptr;
  if (!loaded) {
    if (error)
      *error = FormatText(Tr("Le fichier %s ne contient pas de skinbox lisible"), {file.string()});
    return false;
  }
  // The name and place are copied before Assign, because Assign overwrites them with the file's
  // values.
  const std::string name = box.Name;
  const int32_t left = box.CtrlLeft, top = box.CtrlTop;
  const int32_t width = box.CtrlWidth, height = box.CtrlHeight;
  box.Assign(*loaded);
  box.Name = name;
  if (!withPlace) {
    box.CtrlLeft = left;
    box.CtrlTop = top;
    box.CtrlWidth = width;
    box.CtrlHeight = height;
  }
  return true;
}

bool TSkinBoxLibrary::Save(TSkinBox& box, const std::filesystem::path& file, std::string* error) {
  return box.SaveToFile(file, error);
}

}  // namespace zova
