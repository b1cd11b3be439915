/*
 * Builds, once on first call, the class record of radio stations: audio type Radio, parent
 * TAudioFileInfo.
 */
#include "media/AudioNetRadio.h"

namespace zova {

const TAfiClass& TAudioNetRadio::Class() {
  static const TAfiClass cls("TAudioNetRadio", &TAudioFileInfo::Class(), TAudioType::Radio);
  return cls;
}

}  // namespace zova
