#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/backends/AudioDriver.h"

namespace zova {

class TAEBass;
class TAfiClass;
class zoBassDriver;
struct TReaderClass;

// The driver of the "bass" family: a private instance of libzova-bass.so
// (a TAEBass binding) opened on the device and at the mixing rate of the
// group's zoBassDriver record. It answers for the master volume and makes
// the BASS readers of the formats the family plays.
class TADBass : public TAudioDriver {
 public:
  static constexpr const char* kFamily = "bass";
  static constexpr const char* kWrongVersion = "Wrong Bass DLL ! Version expected : 2.40";
  static constexpr const char* kWrongVersionCaption = "VirureVavuvo";
  static constexpr const char* kInitFailed =
      "TBassEngine : Erreur lors de l'initialisation du Système BASS !";
  static constexpr const char* kVolumeReadFailed =
      "TBassEngine : Erreur lors de la lecture du volume principal.";
  static constexpr const char* kVolumeSetFailed =
      "TBassEngine : Erreur lors de l'affectation du volume principal.";

  TADBass();
  // Unloads and frees the binding (deleting its private copy), then the record.
  ~TADBass() override;

  // False when a binding exists already. Otherwise binds the library, checks
  // its version, loads the record (writing its defaults when missing) and
  // initialises the device. Raises EZovaError when the library is missing
  // or does not load, has another version, or the device cannot start; the
  // binding then stays until Close.
  bool Open() override;
  // Stops the output, frees the device and drops the binding.
  void Close() override;
  double GetVersion() override;
  // "BASS " and the version as "0.00".
  std::string GetName() override;
  int GetDevices(std::vector<std::string>* list) override;
  int GetDevice() override;
  uint8_t GetDriverFlags() override { return 7; }
  // A reader bound to this driver's library instance and record; none for a
  // file the family does not play, and none before a successful Open.
  std::unique_ptr<TAudioReader> CreateReader(const TAudioSource& source) override;
  int GetVolume() override;
  void SetVolume(int volume) override;

  // Adds a (reader class, information class) pair to the family's table.
  static void RegisterFormat(const TReaderClass* reader, const TAfiClass* info);

  TAEBass* Library() const { return library_.get(); }
  zoBassDriver* Config() const { return config_.get(); }

 protected:
  // The family's table, filled with the standard formats on first use.
  const TADSupportedAF* SupportedFormats() const override;

 private:
  std::unique_ptr<TAEBass> library_;
  std::unique_ptr<zoBassDriver> config_;
};

}  // namespace zova
