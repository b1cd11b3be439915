#pragma once

#include "media/AudioFileInfo.h"

namespace zova {

// Base of the network streams: audio type "Http file". Nothing is read
// ahead: the stream is opened by the player's reader.
class TAudioFileNet : public TAudioFileInfo {
 public:
  static const TAfiClass& Class();
  const TAfiClass& GetClass() const override { return Class(); }

 protected:
  TAudioFileNet() = default;
};

}  // namespace zova
