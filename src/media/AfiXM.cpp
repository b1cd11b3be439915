/*
 * Registers TAfiXM under the tracker-song class and describes the song from the XM reader's
 * channel, pattern, instrument and order counts.
 */
#include "media/AfiXM.h"

namespace zova {

const TAfiClass& TAfiXM::Class() {
  static const TAfiClass cls("TAfiXM", &TAudioFileTrackerSong::Class(), &MakeAudioFileInfo<TAfiXM>);
  return cls;
}

bool TAfiXM::LoadFromSource(TByteSource& source) {
  xm_.ReadFromSource(source);
  return xm_.valid;
}

std::string TAfiXM::GetChannelMode() const {
  // The label is plural whatever the count; for example, 8 gives "8 channels".
  return std::to_string(xm_.Channels()) + " channels";
}

void TAfiXM::AddTechnicalInfo(TInfoLines& list, bool clearFirst) const {
  TAudioFileTrackerSong::AddTechnicalInfo(list, clearFirst);
  AddInfoLine(list, "Number of pattern", std::to_string(xm_.Patterns()));
  AddInfoLine(list, "Number of instrument", std::to_string(xm_.Instruments()));
  AddInfoLine(list, "Song length (in order)", std::to_string(xm_.SongLength()));
}

}  // namespace zova
