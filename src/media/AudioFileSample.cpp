/*
 * Builds, once on first call, the class record shared by sampled audio formats: audio type Sample,
 * parent TAudioFileInfo.
 */
#include "media/AudioFileSample.h"

namespace zova {

const TAfiClass& TAudioFileSample::Class() {
  static const TAfiClass cls("TAudioFileSample", &TAudioFileInfo::Class(), TAudioType::Sample);
  return cls;
}

}  // namespace zova
