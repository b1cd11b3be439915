/*
 * Loads a skin file and applies it, but only when loading succeeded.
 */
#include "skins/form/SkinForm.h"

namespace zova {

TSkinForm::TSkinForm() = default;

TSkinForm::~TSkinForm() = default;

bool TSkinForm::LoadAndApply(const std::filesystem::path& file, std::string* error) {
  if (!LoadFromFile(file, error)) return false;
  ApplySkin();
  return true;
}

}  // namespace zova
