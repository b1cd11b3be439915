/*
 * Builds the "fmod" family's format table once, under a mutex, and runs the FMOD output driver.
 * Open creates a private TAEFMod binding, checks its version, loads the zoFModDriver record
 * (saving defaults when the record is absent), applies output, device, mixer and window, and
 * initialises the library. Readers come from MakeFModReader, which needs the binding and record
 * that Open creates. Once Open has succeeded, the opened_ flag decides whether device and volume
 * queries go to the running library or fall back to the record or to 0.
 */
#include "engine/backends/fmod/ADFMod.h"

#include <mutex>

#include "common/Error.h"
#include "common/FunLib.h"
#include "common/UserMessage.h"
#include "engine/backends/ADSupportedAF.h"
#include "engine/backends/fmod/ARFModLastFM.h"
#include "engine/backends/fmod/ARFModMod.h"
#include "engine/backends/fmod/ARFModNet.h"
#include "engine/backends/fmod/ARFModStream.h"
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

constexpr int kOutputSystem = 2;      // the system's output
constexpr int kMixerQualityAuto = 4;  // automatic quality mixer
// Used only by GetDevices to start the library briefly when the driver is not opened;
// TAEFModTest::GetDevices passes the same 22050 and 128 as literals.
constexpr int kEnumerationRate = 22050;
constexpr int kEnumerationChannels = 128;

// Makes SupportedFormats' look-up-then-fill one step, so two first callers cannot both find no
// table and register every pair twice.
std::mutex gFormatsMutex;

}  // namespace

void TADFMod::RegisterFormat(const TReaderClass* reader, const TAfiClass* info) {
  TADSupportedAF::Register(kFamily, reader, info);
}

const TADSupportedAF* TADFMod::SupportedFormats() const {
  std::lock_guard lock(gFormatsMutex);
  // Any table the family already has is returned as it is, so the pairs below are added only while
  // the family has none.
  if (TADSupportedAF* table = TADSupportedAF::Family(kFamily)) return table;
  RegisterFormat(&TARFModStream::Class(), &TAfiWAV::Class());
  RegisterFormat(&TARFModStream::Class(), &TAfiMP3::Class());
  RegisterFormat(&TARFModStream::Class(), &TAfiOGG::Class());
  RegisterFormat(&TARFModMod::Class(), &TAfiXM::Class());
  RegisterFormat(&TARFModMod::Class(), &TAfiMOD::Class());
  RegisterFormat(&TARFModMod::Class(), &TAfiIT::Class());
  RegisterFormat(&TARFModNet::Class(), &TAfiNetHTTP::Class());
  RegisterFormat(&TARFModLastFM::Class(), &TAfiRadioLastFM::Class());
  // Formats people have today, decoded through FFmpeg by the library.
  RegisterFormat(&TARFModStream::Class(), &TAfiWMA::Class());
  RegisterFormat(&TARFModStream::Class(), &TAfiFLAC::Class());
  RegisterFormat(&TARFModStream::Class(), &TAfiOpus::Class());
  RegisterFormat(&TARFModStream::Class(), &TAfiM4A::Class());
  RegisterFormat(&TARFModStream::Class(), &TAfiOggFLAC::Class());
  // Looked up again after registering, so the caller gets whatever table Register now holds for
  // the family.
  return TADSupportedAF::Family(kFamily);
}

TADFMod::~TADFMod() {
  binding_.reset();  // unloads the library (closing it) and deletes its copy
  config_.reset();
}

bool TADFMod::Open() {
  if (binding_) return false;
  // The binding is set before anything below can throw, so after a failed Open it remains and a
  // later Open answers false.
  binding_ = std::make_unique<TAEFMod>();
  opened_ = false;
  const bool loaded = binding_->Load("");
  // The version is checked only on a successful load; a mismatch first shows the message to the
  // user, then raises the same text.
  if (loaded && binding_->CheckVersion() != 0) {
    TUserMessage::Show(kWrongVersion, kMessageCaption);
    throw EZovaError(kWrongVersion);
  }
  // The error names the library file and adds the loader's last error in parentheses when there is
  // one.
  if (!loaded)
    throw EZovaError("TADFMod : Impossible de charger " + binding_->LibraryFileName() +
                     (binding_->LastError().empty() ? "" : " (" + binding_->LastError() + ")"));

  config_.reset();
  config_ = std::make_unique<zoFModDriver>(configPath_);
  if (!config_->Load()) config_->Save();  // a document without the record gets its defaults

  // Output, device, mixer and window are all set before Init, which starts the system with those
  // choices.
  if (!binding_->SetOutput(kOutputSystem)) throw EZovaError("TADFMod : Echec sur FSOUND_SetOutput");
  if (!binding_->SetDriver(config_->GetInterface()))
    throw EZovaError("TADFMod : Echec sur FSOUND_SetDriver");
  if (!binding_->SetMixer(kMixerQualityAuto))
    throw EZovaError("TADFMod : Echec sur FSOUND_SetMixer");
  if (!binding_->SetHWND(nullptr)) throw EZovaError("TADFMod : Echec FSOUND_SetHWND");
  // Starts the library with the record's mix rate and software channel count, no flags.
  if (!binding_->Init(config_->GetMixRate(), config_->GetNbSWChannel(), 0))
    throw EZovaError("TADFMod : Erreur lors de l'initialisation du Système FMod !");
  // Set only once every step succeeded; Close, GetVolume and SetVolume reach the library only
  // while it is true.
  opened_ = true;
  return true;
}

void TADFMod::Close() {
  // Shuts the library down but keeps the binding loaded, so device listing still works afterwards.
  if (opened_ && binding_) binding_->Close();
  opened_ = false;
}

double TADFMod::GetVersion() {
  return binding_ ? static_cast<double>(binding_->GetVersion()) : 0.0;
}

std::string TADFMod::GetName() {
  return "FMOD " + FormatDouble(GetVersion(), 2);
}

int TADFMod::GetDevices(std::vector<std::string>* list) {
  if (!binding_) return -1;
  bool initialised = false;
  // Unlike the probe, this starts the library whenever the driver is not opened, even if devices
  // could be counted without it.
  if (!opened_) initialised = binding_->Init(kEnumerationRate, kEnumerationChannels, 0);
  deviceNames_.clear();
  const int count = binding_->GetNumDrivers();
  for (int i = 0; i < count; ++i) deviceNames_.push_back(binding_->GetDriverName(i));
  // Closes only what this call started; a running, opened library is left alone.
  if (initialised) binding_->Close();
  // The names are always cached in deviceNames_; a null list just skips the copy and still returns
  // the count.
  if (list) *list = deviceNames_;
  return count;
}

int TADFMod::GetDevice() {
  if (!binding_) return -1;
  // An opened driver reports the library's current device; otherwise the record's configured one,
  // or -1 without a record.
  if (opened_) return binding_->GetDriver();
  return config_ ? config_->GetInterface() : -1;
}

int TADFMod::GetVolume() {
  return opened_ && binding_ ? binding_->GetSFXMasterVolume() : 0;
}

void TADFMod::SetVolume(int volume) {
  if (opened_ && binding_) binding_->SetSFXMasterVolume(volume);
}

}  // namespace zova
