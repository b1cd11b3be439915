#pragma once

#include <filesystem>
#include <string>

#include "skins/form/MetaSkinFormFile.h"

namespace zova {

// The skin form the player uses: one per process, owned by the desktop
// manager, which registers every skinnable window with it.
class TSkinForm : public TMetaSkinFormFile {
 public:
  TSkinForm();
  ~TSkinForm() override;

  // Loads a skin file and applies it to every registered window. A file
  // that cannot be loaded leaves the current skin applied and answers false
  // with `error`.
  bool LoadAndApply(const std::filesystem::path& file, std::string* error = nullptr);
};

}  // namespace zova
