/*
 * Registers the folder class as a concrete playlist class that takes its audio type from its base.
 */
#include "media/AfiDirFile.h"

namespace zova {

const TAfiClass& TAfiDirFile::Class() {
  static const TAfiClass cls("TAfiDirFile", &TAudioFilePlayList::Class(),
                             &MakeAudioFileInfo<TAfiDirFile>);
  return cls;
}

}  // namespace zova
