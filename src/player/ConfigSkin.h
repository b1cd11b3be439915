#pragma once

#include <string>
#include <vector>

#include "player/ConfigSkinBoxEditor.h"
#include "player/ConfigSkinFormEditor.h"

namespace zova {

class TZoConfig;

// The skin library settings, section "Librairie de skin" of "zoConfig.ini".
class TConfigSkin {
 public:
  static constexpr const char* kSection = "Librairie de skin";
  // Defaults as stored. The folders name places beside the program folder;
  // they map onto the user data folder (shipped data as the fallback).
  static constexpr const char* kDefaultDirSkinBox = "..\\Skins\\SkinBox";
  static constexpr const char* kDefaultDirFillBmp = "..\\Images\\Fonds\\Themes";
  static constexpr const char* kDefaultDirSkinForm = "..\\Skins\\SkinForm";
  static constexpr const char* kDefaultDirSkinFormTemplate = "..\\Skins\\Templates";
  // Opens a picture with the desktop's preferred application.
  static constexpr const char* kDefaultCmdImgEdit = "xdg-open";

  TConfigSkinBoxEditor BoxEditor;
  TConfigSkinFormEditor FormEditor;

  // Reads, or writes, "DirSkinForm", "DirSkinFormTemplate", "DirSkinBox",
  // "DirFillBmp", "CmdImgEdit", "DefaultColor" in this order. Reading also
  // sets the default skin form file.
  void Load(TZoConfig& config);
  void Save(TZoConfig& config) const;

  // The names (without folder and extension) of the ".skn" files of the skin
  // form folder, sorted; false when no list is given.
  bool ListSkinForms(std::vector<std::string>* list) const;

 private:
  // The folder texts as they were stored (empty when the key was missing),
  // so that an unchanged folder is written back exactly as the user wrote it.
  struct TStored {
    std::string dirSkinForm, dirSkinFormTemplate, dirSkinBox, dirFillBmp;
  } stored_;
};

}  // namespace zova
