#pragma once

#include "media/AfiFLAC.h"

namespace zova {

// FLAC in an Ogg stream (".oga", or any Ogg name whose first packet is
// FLAC's): read and shown as FLAC files are, with a class of its own so that
// the format's name and the players' tables tell it apart.
class TAfiOggFLAC : public TAfiFLAC {
 public:
  TAfiOggFLAC() = default;
  static const TAfiClass& Class();
  const TAfiClass& GetClass() const override { return Class(); }
};

}  // namespace zova
