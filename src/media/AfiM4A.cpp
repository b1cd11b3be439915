/*
 * Registers TAfiM4A as a sample file and adds the codec, channel count and sample depth to the
 * base technical lines.
 */
#include "media/AfiM4A.h"

#include "common/FunLib.h"

namespace zova {

const TAfiClass& TAfiM4A::Class() {
  static const TAfiClass cls("TAfiM4A", &TAudioFileSample::Class(), &MakeAudioFileInfo<TAfiM4A>);
  return cls;
}

bool TAfiM4A::LoadFromSource(TByteSource& source) {
  // Validity comes from the reader's IsValid after the read, the same test the IsValid override
  // uses.
  mp4_.ReadFromSource(source);
  return mp4_.IsValid();
}

void TAfiM4A::AddTechnicalInfo(TInfoLines& list, bool clearFirst) const {
  TAudioFileSample::AddTechnicalInfo(list, clearFirst);
  AddInfoLine(list, "Codec", mp4_.CodecName());
  AddInfoLine(list, "Number of channels", std::to_string(mp4_.channels));
  AddInfoLine(list, "Bits/sample", std::to_string(mp4_.bitsPerSample));
}

}  // namespace zova
