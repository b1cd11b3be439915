#pragma once

#include "media/AudioFileInfo.h"

namespace zova {

// Base of the sampled audio formats (WAV, WMA, MP3, Ogg Vorbis): audio type
// "Audio sample".
class TAudioFileSample : public TAudioFileInfo {
 public:
  static const TAfiClass& Class();
  const TAfiClass& GetClass() const override { return Class(); }

 protected:
  TAudioFileSample() = default;
};

}  // namespace zova
