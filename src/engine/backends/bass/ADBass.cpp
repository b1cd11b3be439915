/*
 * Drives the BASS library for one audio group. Open binds a private library instance, checks its
 * version, loads or writes the group's zoBassDriver record, and initialises the record's device at
 * its mix rate. Close and the destructor stop and unload the library. opened_ separates a bound
 * library from an initialised device: readers are made only when the binding, the record and the
 * device are all ready. The family's format table is shared process-wide and filled under a mutex.
 */
#include "engine/backends/bass/ADBass.h"

#include <charconv>
#include <cmath>
#include <mutex>

#include "common/Error.h"
#include "common/UserMessage.h"
#include "engine/backends/ADSupportedAF.h"
#include "engine/backends/AudioReader.h"
#include "engine/backends/bass/AEBass.h"
#include "engine/backends/bass/ARBassLastFM.h"
#include "engine/backends/bass/ARBassMod.h"
#include "engine/backends/bass/ARBassNet.h"
#include "engine/backends/bass/ARBassStream.h"
#include "engine/config/zoBassDriver.h"
#include "media/AfiFLAC.h"
#include "media/AfiIT.h"
#include "media/AfiM4A.h"
#include "media/AfiMOD.h"
#include "media/AfiMP3.h"
#include "media/AfiNetHTTP.h"
#include "media/AfiOGG.h"
#include "media/AfiOggFLAC.h"
#include "media/AfiOpus.h"
#include "media/AfiRadioLastFM.h"
#include "media/AfiWAV.h"
#include "media/AfiWMA.h"
#include "media/AfiXM.h"

namespace zova {

namespace {

std::mutex gFormatsMutex;

// A library value 0..1 as 0..255, truncated. The tiny allowance keeps a
// value stored as v / 255 in single precision reading back as v.
int ToByteScale(double value) {
  // Example: 128 stored as 128/255 in a float can read back as about 127.99998 after scaling.
  // Adding 0.001 makes it truncate to 128 rather than 127. Results are then clamped to 0..255.
  const double scaled = std::trunc(value * 255.0 + 1e-3);
  return scaled < 0 ? 0 : scaled > 255 ? 255 : static_cast<int>(scaled);
}

}  // namespace

TADBass::TADBass() = default;

TADBass::~TADBass() {
  if (library_) {
    library_->Unload();
    library_.reset();
  }
  config_.reset();
}

void TADBass::RegisterFormat(const TReaderClass* reader, const TAfiClass* info) {
  TADSupportedAF::Register(kFamily, reader, info);
}

const TADSupportedAF* TADBass::SupportedFormats() const {
  std::lock_guard lock(gFormatsMutex);
  // When the family already has a table, it is returned as is; the standard pairs are registered
  // only when none exists yet.
  if (TADSupportedAF* table = TADSupportedAF::Family(kFamily)) return table;
  RegisterFormat(&TARBassStream::Class(), &TAfiWAV::Class());
  RegisterFormat(&TARBassStream::Class(), &TAfiMP3::Class());
  RegisterFormat(&TARBassStream::Class(), &TAfiOGG::Class());
  RegisterFormat(&TARBassMod::Class(), &TAfiXM::Class());
  RegisterFormat(&TARBassMod::Class(), &TAfiMOD::Class());
  RegisterFormat(&TARBassMod::Class(), &TAfiIT::Class());
  RegisterFormat(&TARBassNet::Class(), &TAfiNetHTTP::Class());
  RegisterFormat(&TARBassLastFM::Class(), &TAfiRadioLastFM::Class());
  // Formats people have today, decoded through FFmpeg by the library.
  RegisterFormat(&TARBassStream::Class(), &TAfiWMA::Class());
  RegisterFormat(&TARBassStream::Class(), &TAfiFLAC::Class());
  RegisterFormat(&TARBassStream::Class(), &TAfiOpus::Class());
  RegisterFormat(&TARBassStream::Class(), &TAfiM4A::Class());
  RegisterFormat(&TARBassStream::Class(), &TAfiOggFLAC::Class());
  return TADSupportedAF::Family(kFamily);
}

bool TADBass::Open() {
  if (library_) return false;
  library_ = std::make_unique<TAEBass>();
  opened_ = false;
  const bool loaded = library_->Load({});
  // The version is checked only when the library loaded. The upper 16 bits hold the major and
  // minor numbers, as GetVersion reads them. The message is shown before the throw, and library_
  // stays set after either throw, so Open returns false until Close.
  if (loaded && (library_->BASS_GetVersion() >> 16) != TAEBass::kExpectedVersion) {
    TUserMessage::Show(kWrongVersion, kWrongVersionCaption);
    throw EZovaError(kWrongVersion);
  }
  if (!loaded)
    throw EZovaError(std::string("TBassEngine : Impossible de charger la bibliothèque ") +
                     TAEBass::kLibraryFileName + " (" + library_->LastError() + ")");

  config_ = std::make_unique<zoBassDriver>(configPath_);
  // A record that does not load is saved back so that it exists with its defaults.
  if (!config_->Load()) config_->Save();

  const int device = config_->GetInterface();
  library_->BASS_SetDevice(static_cast<uint32_t>(device));
  if (!library_->BASS_Init(device, static_cast<uint32_t>(config_->GetMixRate()),
                           BASS_DEVICE_LATENCY))
    throw EZovaError(kInitFailed);
  // opened_ turns true only after Init succeeds. Until then, GetVolume answers 0, CreateReader
  // answers none, and GetDevice answers the record's device instead of the library's.
  opened_ = true;
  return true;
}

void TADBass::Close() {
  if (library_) {
    library_->BASS_Stop();
    library_->BASS_Free();
    opened_ = false;
    library_->Unload();
    library_.reset();
  }
  opened_ = false;
}

double TADBass::GetVersion() {
  if (!library_) return 0;
  const uint32_t v = library_->BASS_GetVersion();
  // Example: a version word 0x02040000 gives 2 + 4/100 = 2.04, which GetName shows as "BASS 2.04".
  return static_cast<double>(v >> 24) + static_cast<double>((v >> 16) & 255) / 100.0;
}

std::string TADBass::GetName() {
  char text[32];
  auto [end, ec] =
      std::to_chars(text, text + sizeof text, GetVersion(), std::chars_format::fixed, 2);
  // If to_chars fails, the version text is empty and the name is just "BASS ".
  return "BASS " + std::string(text, ec == std::errc() ? end : text);
}

int TADBass::GetDevices(std::vector<std::string>* list) {
  if (!library_) return -1;
  return library_->GetDevices(list);
}

int TADBass::GetDevice() {
  if (!library_) return -1;
  if (opened_) return static_cast<int>(library_->BASS_GetDevice());
  return config_ ? config_->GetInterface() : -1;
}

std::unique_ptr<TAudioReader> TADBass::CreateReader(const TAudioSource& source) {
  if (!library_ || !config_ || !opened_) return nullptr;
  return TAudioDriver::CreateReader(source);
}

int TADBass::GetVolume() {
  if (!opened_) return 0;
  const float x = library_->BASS_GetVolume();
  // The negated test catches NaN as well as the -1 the binding returns when the function is
  // missing.
  if (!(x >= 0)) throw EZovaError(kVolumeReadFailed);
  return ToByteScale(x);
}

void TADBass::SetVolume(int volume) {
  if (!library_) return;
  // Unlike GetVolume, this needs only a binding, not an initialised device; 255 maps to 1.0 and 0
  // to 0.0.
  if (!library_->BASS_SetVolume(static_cast<float>(volume) / 255.0f))
    throw EZovaError(kVolumeSetFailed);
}

}  // namespace zova
