/*
 * Registers TAfiRadioLastFM as a subclass of TAudioNetRadio, with a factory that makes this type.
 */
#include "media/AfiRadioLastFM.h"

namespace zova {

const TAfiClass& TAfiRadioLastFM::Class() {
  static const TAfiClass cls("TAfiRadioLastFM", &TAudioNetRadio::Class(),
                             &MakeAudioFileInfo<TAfiRadioLastFM>);
  return cls;
}

}  // namespace zova
