/*
 * Provides the class descriptor for TAfiPLS, with the playlist class as parent.
 */
#include "media/AfiPLS.h"

namespace zova {

const TAfiClass& TAfiPLS::Class() {
  static const TAfiClass cls("TAfiPLS", &TAudioFilePlayList::Class(), &MakeAudioFileInfo<TAfiPLS>);
  return cls;
}

}  // namespace zova
