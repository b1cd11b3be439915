/*
 * Builds, once on first call, the single class record of network streams: audio type Net, parent
 * TAudioFileInfo.
 */
#include "media/AudioFileNet.h"

namespace zova {

const TAfiClass& TAudioFileNet::Class() {
  static const TAfiClass cls("TAudioFileNet", &TAudioFileInfo::Class(), TAudioType::Net);
  return cls;
}

}  // namespace zova
