/*
 * Registers the FLAC class as a concrete sample class. Loading reads the FLAC header data from a
 * byte source, and the information lines add its channel count, sample size, sample count and
 * compression ratio.
 */
#include "media/AfiFLAC.h"

#include "common/FunLib.h"

namespace zova {

const TAfiClass& TAfiFLAC::Class() {
  static const TAfiClass cls("TAfiFLAC", &TAudioFileSample::Class(), &MakeAudioFileInfo<TAfiFLAC>);
  return cls;
}

bool TAfiFLAC::LoadFromSource(TByteSource& source) {
  // Success is judged by IsValid after the read, not by the read's own answer.
  flac_.ReadFromSource(source);
  return flac_.IsValid();
}

void TAfiFLAC::AddTechnicalInfo(TInfoLines& list, bool clearFirst) const {
  // The base's lines come first, with clearing as it decides, and the FLAC lines are appended
  // after them.
  TAudioFileSample::AddTechnicalInfo(list, clearFirst);
  AddInfoLine(list, "Number of channels", std::to_string(flac_.channels));
  AddInfoLine(list, "Bits/sample", std::to_string(flac_.bitsPerSample));
  AddInfoLine(list, "Samples", std::to_string(flac_.samples));
  // The ratio is shown with two decimals and a "%" unit.
  AddInfoLine(list, "Compression ratio", FormatDouble(flac_.CompressionRatio(), 2), "%");
}

}  // namespace zova
