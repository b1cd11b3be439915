#pragma once

#include "media/AudioFileInfo.h"

namespace zova {

// Base of the radio stations: audio type "Radio".
class TAudioNetRadio : public TAudioFileInfo {
 public:
  static const TAfiClass& Class();
  const TAfiClass& GetClass() const override { return Class(); }

 protected:
  TAudioNetRadio() = default;
};

}  // namespace zova
