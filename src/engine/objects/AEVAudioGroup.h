#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/AEVal.h"

namespace zova {

class TAfiClass;

// What clients read of an audio group.
class TAEVAudioGroup : public TAEVal {
 public:
  uint8_t DriverFlags = 0;                // the driver's GetDriverFlags (7 for BASS, 3 for FMOD)
  std::vector<const TAfiClass*> Formats;  // information classes the driver plays
  std::string DriverName;                 // library name and version
};

}  // namespace zova
