/*
 * Reads a whole byte source into a string under a size cap, using only Size and ReadAt.
 */
#include "media/ByteSource.h"

namespace zova {

bool TByteSource::ReadAll(std::string& out, uint64_t maxBytes) {
  out.clear();
  uint64_t size = Size();
  // Checked before resize, so an oversized source never allocates. A size of 0 succeeds with out
  // left empty.
  if (size > maxBytes) return false;
  out.resize(static_cast<size_t>(size));
  if (size > 0 && ReadAt(0, out.data(), out.size()) != out.size()) {
    out.clear();
    return false;
  }
  return true;
}

}  // namespace zova
