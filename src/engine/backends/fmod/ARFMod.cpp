/*
 * Holds the reader's borrowed binding and record and the 0..255 check shared by volume and
 * panning.
 */
#include "engine/backends/fmod/ARFMod.h"

#include "common/Error.h"

namespace zova {

TARFMod::TARFMod(TAEFMod& binding, zoFModDriver& config) : fmod_(binding), config_(config) {}

void TARFMod::CheckRange(int value) {
  if (value < 0 || value > 255) throw EZovaError(kRangeError);
}

}  // namespace zova
