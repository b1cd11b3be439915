/*
 * Stores a reader's file name; a changed name closes the reader first.
 */
#include "engine/backends/ARFile.h"

namespace zova {

void TARFile::SetFileName(const std::string& name) {
  if (name == fileName_) return;
  Close();
  fileName_ = name;
}

}  // namespace zova
