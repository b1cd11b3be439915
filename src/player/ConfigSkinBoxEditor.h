#pragma once

#include <string>

namespace zova {

// Settings of the skin box editor (part of TConfigSkin). Folders are held as
// full paths and stored relative to the program folder.
class TConfigSkinBoxEditor {
 public:
  std::string DirSkinBox;  // library folder of skin box files
  std::string DirFillBmp;  // fill and background pictures; start of the picture dialogs
  std::string CmdImgEdit;  // program that opens a picture for editing
};

}  // namespace zova
