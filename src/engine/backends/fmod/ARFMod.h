#pragma once

#include "engine/backends/AudioReader.h"
#include "engine/backends/ReaderClass.h"

namespace zova {

class TAEFMod;
class zoFModDriver;

// Base of the FMOD readers. FMOD plays a stream on a numbered channel that
// exists only while the stream plays, so these readers keep volume and
// panning themselves and apply them to each new channel.
class TARFMod : public TAudioReader {
 public:
  static constexpr const char* kRangeError = "TFModChannel.SetPan : Valeur hors limite (0/255)";

  // Borrows the driver's binding and record, which outlive the reader.
  TARFMod(TAEFMod& binding, zoFModDriver& config);

  // The kept values, not read from the library.
  int GetVol() override { return volume_; }
  int GetPan() override { return pan_; }

 protected:
  // Raises EZovaError with kRangeError outside 0..255 (for volume and panning alike).
  static void CheckRange(int value);

  TAEFMod& fmod_;
  zoFModDriver& config_;
  int volume_ = 128;
  int pan_ = 128;
};

}  // namespace zova
