/*
 * Builds, once on first call, the class record shared by tracker module formats: audio type
 * TrackerSong, parent TAudioFileInfo.
 */
#include "media/AudioFileTrackerSong.h"

namespace zova {

const TAfiClass& TAudioFileTrackerSong::Class() {
  static const TAfiClass cls("TAudioFileTrackerSong", &TAudioFileInfo::Class(),
                             TAudioType::TrackerSong);
  return cls;
}

}  // namespace zova
