/*
 * Registers TAfiMOD under the tracker-song class and builds its channel mode and technical lines
 * from the MOD reader's counts.
 */
#include "media/AfiMOD.h"

namespace zova {

const TAfiClass& TAfiMOD::Class() {
  static const TAfiClass cls("TAfiMOD", &TAudioFileTrackerSong::Class(),
                             &MakeAudioFileInfo<TAfiMOD>);
  return cls;
}

bool TAfiMOD::LoadFromSource(TByteSource& source) {
  mod_.ReadFromSource(source);
  return mod_.valid;
}

std::string TAfiMOD::GetChannelMode() const {
  // A four-channel module gives "4 channel"; the wording stays singular whatever the count.
  return std::to_string(mod_.channels) + " channel";
}

void TAfiMOD::AddTechnicalInfo(TInfoLines& list, bool clearFirst) const {
  TAudioFileTrackerSong::AddTechnicalInfo(list, clearFirst);
  AddInfoLine(list, "Number of sample", std::to_string(mod_.sampleCount));
  AddInfoLine(list, "Number of pattern", std::to_string(mod_.patternCount));
  AddInfoLine(list, "Song length (in ptn)", std::to_string(mod_.songLength));
}

}  // namespace zova
