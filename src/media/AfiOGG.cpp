/*
 * Registers TAfiOGG as a sample file and adds the nominal bit rate and compression ratio to the
 * base technical lines.
 */
#include "media/AfiOGG.h"

#include "common/FunLib.h"

namespace zova {

const TAfiClass& TAfiOGG::Class() {
  static const TAfiClass cls("TAfiOGG", &TAudioFileSample::Class(), &MakeAudioFileInfo<TAfiOGG>);
  return cls;
}

bool TAfiOGG::LoadFromSource(TByteSource& source) {
  ogg_.ReadFromSource(source);
  return ogg_.IsValid();
}

void TAfiOGG::AddTechnicalInfo(TInfoLines& list, bool clearFirst) const {
  TAudioFileSample::AddTechnicalInfo(list, clearFirst);
  AddInfoLine(list, "Nominal bit rate", std::to_string(ogg_.nominalBitRate), "kbps");
  // The ratio is formatted with two decimals and shown with a percent unit.
  AddInfoLine(list, "Compression ratio", FormatDouble(ogg_.CompressionRatio(), 2), "%");
}

}  // namespace zova
