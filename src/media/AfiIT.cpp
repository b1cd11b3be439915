/*
 * Registers TAfiIT under TAudioFileTrackerSong and fills its info lines from the Impulse Tracker
 * reader's counts.
 */
#include "media/AfiIT.h"

namespace zova {

const TAfiClass& TAfiIT::Class() {
  // This function-local static is built once, on the first call, with the tracker-song class as
  // parent and a factory that makes TAfiIT objects.
  static const TAfiClass cls("TAfiIT", &TAudioFileTrackerSong::Class(), &MakeAudioFileInfo<TAfiIT>);
  return cls;
}

bool TAfiIT::LoadFromSource(TByteSource& source) {
  it_.ReadFromSource(source);
  // Success is the reader's valid flag after the read.
  return it_.valid;
}

void TAfiIT::AddTechnicalInfo(TInfoLines& list, bool clearFirst) const {
  TAudioFileTrackerSong::AddTechnicalInfo(list, clearFirst);
  AddInfoLine(list, "Number of sample", std::to_string(it_.Samples()));
  AddInfoLine(list, "Number of pattern", std::to_string(it_.Patterns()));
  AddInfoLine(list, "Number of instrument", std::to_string(it_.Instruments()));
  AddInfoLine(list, "Song length (in order)", std::to_string(it_.Orders()));
}

}  // namespace zova
