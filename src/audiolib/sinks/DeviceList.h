#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audiolib/sinks/Sink.h"

namespace zova::audiolib {

enum class TDeviceKind { NoSound, DefaultOutput, PulseSink, WavFile };

struct TDeviceInfo {
  TDeviceKind kind = TDeviceKind::NoSound;
  std::string name;    // what users read
  std::string driver;  // the PulseAudio sink name, the WAV file path, or empty
};

struct TSinkSettings {
  int rate = 44100;
  int bufferMs = 200;
  int periodMs = 50;
  std::string wavName;     // the file "WAV file" writes (see TWavFileSink)
  std::string clientName;  // how the sound server names us
};

// The output devices, the same for both libraries: 0 "No sound", 1 "Default
// output", the PulseAudio sinks, then "WAV file". ZOVA_AUDIO_SINK=null or wav
// makes every device that sink (and lists no server sinks), for tests.
class TDeviceList {
 public:
  static std::vector<TDeviceInfo> Enumerate();
  // Opens the device's sink. "Default output" tries PulseAudio, then ALSA,
  // then falls back to "No sound" and says why in `warning`. Null when a
  // named device cannot be opened. `warning` also says where the WAV file
  // goes, or why it cannot be written.
  static std::unique_ptr<TSink> OpenSink(const TDeviceInfo& device, const TSinkSettings& settings,
                                         std::string& warning);
  // "null", "wav" or empty.
  static std::string ForcedSink();
};

}  // namespace zova::audiolib
