/*
 * Registers TAfiOggFLAC with TAfiFLAC as parent, not the sample class.
 */
#include "media/AfiOggFLAC.h"

namespace zova {

const TAfiClass& TAfiOggFLAC::Class() {
  static const TAfiClass cls("TAfiOggFLAC", &TAfiFLAC::Class(), &MakeAudioFileInfo<TAfiOggFLAC>);
  return cls;
}

}  // namespace zova
