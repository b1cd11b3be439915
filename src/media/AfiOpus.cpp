/*
 * Registers TAfiOpus as a sample file and adds the channels, sample count, pre-skip and encoder
 * input rate to the base technical lines.
 */
#include "media/AfiOpus.h"

#include "common/FunLib.h"

namespace zova {

const TAfiClass& TAfiOpus::Class() {
  static const TAfiClass cls("TAfiOpus", &TAudioFileSample::Class(), &MakeAudioFileInfo<TAfiOpus>);
  return cls;
}

bool TAfiOpus::LoadFromSource(TByteSource& source) {
  opus_.ReadFromSource(source);
  return opus_.IsValid();
}

void TAfiOpus::AddTechnicalInfo(TInfoLines& list, bool clearFirst) const {
  TAudioFileSample::AddTechnicalInfo(list, clearFirst);
  AddInfoLine(list, "Number of channels", std::to_string(opus_.channels));
  AddInfoLine(list, "Samples", std::to_string(opus_.Samples()));
  AddInfoLine(list, "Pre-skip", std::to_string(opus_.preSkip));
  // The input rate is the one the encoder was given; GetSampleRate reports the fixed decode rate
  // instead.
  AddInfoLine(list, "Original sample rate", std::to_string(opus_.inputSampleRate), "hz");
}

}  // namespace zova
