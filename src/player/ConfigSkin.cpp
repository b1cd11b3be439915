/*
 * Reads and writes the skin library section: four folders, the picture-editing command and the
 * default colour. The folders pass through ReadFolder and WriteFolder, which expand a stored text
 * against the program folder. The stored text is kept in stored_ so that a folder the user did not
 * change is written back verbatim. Load also derives the form editor's default skin file from the
 * skin form folder it has just read.
 */
#include "player/ConfigSkin.h"

#include <filesystem>

#include "common/FunLib.h"
#include "player/ZoConfig.h"

namespace zova {

namespace {

// Reads a folder setting: the stored text (empty when missing) and the full
// path it names.
std::string ReadFolder(TZoConfig& config, const char* key, const char* fallback,
                       std::string& stored) {
  // A present key keeps its text, even an empty one; a missing key leaves the stored text empty.
  stored = config.ValueExists(key) ? config.ReadString(key, fallback) : std::string();
  // A missing key and a stored empty value both expand the default, e.g. "..\Skins\SkinForm"
  // beside the program folder.
  return ExpandFromProgramDir(stored.empty() ? std::string_view(fallback) : stored).string();
}

// Writes a folder setting: the text the user stored when it still names the
// folder held, else the folder relative to the program folder.
void WriteFolder(TZoConfig& config, const char* key, const std::string& held,
                 const std::string& stored) {
  // A folder still named by its stored text keeps that text. Otherwise the folder is written
  // relative to the program folder, and an empty folder is written empty.
  if (!stored.empty() && ExpandFromProgramDir(stored).string() == held)
    config.WriteString(key, stored);
  else
    config.WriteString(key, held.empty() ? std::string() : RelativeToProgramDir(held));
}

}  // namespace

void TConfigSkin::Load(TZoConfig& config) {
  config.SetSection(kSection);
  FormEditor.DirSkinForm =
      ReadFolder(config, "DirSkinForm", kDefaultDirSkinForm, stored_.dirSkinForm);
  FormEditor.DirSkinFormTemplate = ReadFolder(
      config, "DirSkinFormTemplate", kDefaultDirSkinFormTemplate, stored_.dirSkinFormTemplate);
  BoxEditor.DirSkinBox = ReadFolder(config, "DirSkinBox", kDefaultDirSkinBox, stored_.dirSkinBox);
  BoxEditor.DirFillBmp = ReadFolder(config, "DirFillBmp", kDefaultDirFillBmp, stored_.dirFillBmp);
  BoxEditor.CmdImgEdit = config.ReadString("CmdImgEdit", kDefaultCmdImgEdit);
  // The same default as the form editor's field initialiser.
  FormEditor.DefaultColor = config.ReadColor("DefaultColor", 9291719);
  // Derived on every Load and never stored: the folder "/x/SkinForm" gives
  // "/x/SkinForm/Default.skn".
  FormEditor.DefaultSkinFile =
      (std::filesystem::path(FormEditor.DirSkinForm) / "Default.skn").string();
}

void TConfigSkin::Save(TZoConfig& config) const {
  config.SetSection(kSection);
  WriteFolder(config, "DirSkinForm", FormEditor.DirSkinForm, stored_.dirSkinForm);
  WriteFolder(config, "DirSkinFormTemplate", FormEditor.DirSkinFormTemplate,
              stored_.dirSkinFormTemplate);
  WriteFolder(config, "DirSkinBox", BoxEditor.DirSkinBox, stored_.dirSkinBox);
  WriteFolder(config, "DirFillBmp", BoxEditor.DirFillBmp, stored_.dirFillBmp);
  config.WriteString("CmdImgEdit", BoxEditor.CmdImgEdit);
  config.WriteColor("DefaultColor", FormEditor.DefaultColor);
}

// A null list gives false and searches nothing.
bool TConfigSkin::ListSkinForms(std::vector<std::string>* list) const {
  if (list == nullptr) return false;
  FindFilesByExtension(FormEditor.DirSkinForm, "*.skn", *list);
  // Only the stem is kept, so "Blue.skn", with or without its folder, lists as "Blue".
  for (auto& name : *list) name = std::filesystem::path(name).stem().string();
  return true;
}

}  // namespace zova
