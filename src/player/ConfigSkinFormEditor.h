#pragma once

#include <cstdint>
#include <string>

namespace zova {

// Settings of the skin form editor (part of TConfigSkin). Folders are held as
// full paths and stored relative to the program folder.
class TConfigSkinFormEditor {
 public:
  std::string DirSkinForm;          // installed skin form files ".skn"
  std::string DirSkinFormTemplate;  // skin form templates ".skt"
  std::string DefaultSkinFile;      // not stored: DirSkinForm + "/Default.skn"
  uint32_t DefaultColor = 9291719;  // colour of windows no skin covers (RGB 199, 198, 141)
};

}  // namespace zova
