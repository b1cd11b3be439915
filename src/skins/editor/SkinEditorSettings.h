#pragma once

#include <string>

#include "common/SystemColors.h"

namespace zova {

// What the skin editors take from the player's settings (the skins library
// does not read them itself): the folders of skins, templates, skin boxes
// and fill pictures, the drawing program, the editing area's colour, and
// whether skin files are saved with questions about boxes that dress no
// control.
struct TSkinEditorSettings {
  std::string DirSkinForm;          // ".skn" files ("DirSkinForm")
  std::string DirSkinFormTemplate;  // ".skt" templates
  std::string DirSkinBox;           // ".skb" library
  std::string DirFillBmp;           // fill and background pictures
  std::string CmdImgEdit;           // the drawing program ("CmdImgEdit")
  TColor BackgroundColor = 0;       // the editing area (the desktop's "BackgroundColor")
  bool FullScreen = false;          // the editor starts covering the screen
  bool AskUnmatchedBoxes = false;   // the debug-windows flag: ask about boxes without control
};

}  // namespace zova
