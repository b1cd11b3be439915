/*
 * Builds the list of output devices and turns a chosen entry into an open sink. Enumerate puts
 * fixed entries around the PulseAudio sinks, which it queries with a one-second limit. OpenSink
 * maps each kind to a sink class. The ZOVA_AUDIO_SINK override applies in both: it drops the
 * server query and replaces the chosen kind.
 */
#include "audiolib/sinks/DeviceList.h"

#include <cstdlib>

#include "audiolib/sinks/AlsaSink.h"
#include "audiolib/sinks/NullSink.h"
#include "audiolib/sinks/PulseSink.h"
#include "audiolib/sinks/WavFileSink.h"

namespace zova::audiolib {

std::string TDeviceList::ForcedSink() {
  const char* forced = std::getenv("ZOVA_AUDIO_SINK");
  if (!forced) return {};
  std::string value = forced;
  // Only "null" and "wav" count; any other value, like an unset variable, gives no override.
  return value == "null" || value == "wav" ? value : std::string();
}

std::vector<TDeviceInfo> TDeviceList::Enumerate() {
  std::vector<TDeviceInfo> devices;
  devices.push_back({TDeviceKind::NoSound, "No sound", ""});
  devices.push_back({TDeviceKind::DefaultOutput, "Default output", ""});
  if (ForcedSink().empty()) {
    for (auto& sink : TPulseSink::ListSinks(1000))
      devices.push_back({TDeviceKind::PulseSink, sink.description, sink.name});
  }
  devices.push_back({TDeviceKind::WavFile, "WAV file", ""});
  return devices;
}

std::unique_ptr<TSink> TDeviceList::OpenSink(const TDeviceInfo& device,
                                             const TSinkSettings& settings, std::string& warning) {
  std::string forced = ForcedSink();
  TDeviceKind kind = device.kind;
  // The override replaces the kind only, so device.driver is not used on these paths.
  if (forced == "null") kind = TDeviceKind::NoSound;
  if (forced == "wav") kind = TDeviceKind::WavFile;
  switch (kind) {
    case TDeviceKind::NoSound:
      return std::make_unique<TNullSink>(settings.rate);
    case TDeviceKind::WavFile:
      return TWavFileSink::Open(settings.wavName, settings.rate, warning);
    case TDeviceKind::PulseSink: {
      auto sink = TPulseSink::Open(device.driver, settings.rate, settings.bufferMs,
                                   settings.periodMs, settings.clientName);
      // Null on failure; a named PulseAudio sink has no fallback, unlike "Default output".
      return sink;
    }
    case TDeviceKind::DefaultOutput: {
      // An empty sink name lets the server choose its default sink.
      if (auto pulse = TPulseSink::Open("", settings.rate, settings.bufferMs, settings.periodMs,
                                        settings.clientName))
        return pulse;
      if (auto alsa = TAlsaSink::Open(settings.rate, settings.bufferMs, settings.periodMs))
        return alsa;
      warning = "no PulseAudio server and no ALSA device: playing without sound";
      return std::make_unique<TNullSink>(settings.rate);
    }
  }
  // Reached only for a kind value outside the enumerators handled above.
  return nullptr;
}

}  // namespace zova::audiolib
