/*
 * Provides the class descriptor for TAfiM3U, with the playlist class as parent.
 */
#include "media/AfiM3U.h"

namespace zova {

const TAfiClass& TAfiM3U::Class() {
  static const TAfiClass cls("TAfiM3U", &TAudioFilePlayList::Class(), &MakeAudioFileInfo<TAfiM3U>);
  return cls;
}

}  // namespace zova
