#pragma once

#include "media/AudioFileInfo.h"

namespace zova {

// Base of the tracker module formats (MOD, IT, XM): audio type "Tracker song".
class TAudioFileTrackerSong : public TAudioFileInfo {
 public:
  static const TAfiClass& Class();
  const TAfiClass& GetClass() const override { return Class(); }

 protected:
  TAudioFileTrackerSong() = default;
};

}  // namespace zova
