/*
 * Registers TAfiWMA and loads it through the TWMAfile reader; the load succeeds when the reader's
 * valid flag is set.
 */
#include "media/AfiWMA.h"

namespace zova {

const TAfiClass& TAfiWMA::Class() {
  static const TAfiClass cls("TAfiWMA", &TAudioFileSample::Class(), &MakeAudioFileInfo<TAfiWMA>);
  return cls;
}

bool TAfiWMA::LoadFromSource(TByteSource& source) {
  wma_.ReadFromSource(source);
  return wma_.valid;
}

}  // namespace zova
