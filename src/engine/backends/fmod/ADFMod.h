#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/backends/AudioDriver.h"
#include "engine/backends/fmod/AEFMod.h"
#include "engine/config/zoFModDriver.h"

namespace zova {

class TADSupportedAF;
struct TReaderClass;

// The output driver of the "fmod" family: one private instance of
// libzova-fmod.so opened on the device of its zoFModDriver record. The
// binding is created by Open and kept until the driver is destroyed, so a
// closed FMOD driver does not open again (Open answers false) but can still
// list the devices.
class TADFMod : public TAudioDriver {
 public:
  static constexpr const char* kFamily = "fmod";
  static constexpr const char* kWrongVersion = "Wrong FMod DLL ! Version expected : 3.75";
  static constexpr const char* kMessageCaption = "AudioEngine";

  TADFMod() = default;
  // Unloads and frees the binding, then frees the record. Readers made by the
  // driver are gone before (their channels close them).
  ~TADFMod() override;

  // Raises EZovaError when the library cannot be loaded, has another version,
  // or refuses the output, device, mixer or initialisation.
  bool Open() override;
  void Close() override;
  double GetVersion() override;
  std::string GetName() override;
  // Initialises the library around the enumeration when the driver is not
  // opened; -1 without a binding.
  int GetDevices(std::vector<std::string>* list) override;
  int GetDevice() override;
  uint8_t GetDriverFlags() override { return 3; }
  int GetVolume() override;
  void SetVolume(int volume) override;

  // What the readers borrow; none before Open.
  TAEFMod* Binding() const { return binding_.get(); }
  zoFModDriver* Config() const { return config_.get(); }

  // Adds a pair to the family's table (information class -> reader class).
  static void RegisterFormat(const TReaderClass* reader, const TAfiClass* info);

 protected:
  // The family's table, filled with the family's formats on first use.
  const TADSupportedAF* SupportedFormats() const override;

 private:
  std::unique_ptr<TAEFMod> binding_;
  std::unique_ptr<zoFModDriver> config_;
};

// The factory the family's format table holds: a reader of class Reader over
// an opened FMOD driver's binding and record; none before the driver opened.
template <class Reader>
std::unique_ptr<TAudioReader> MakeFModReader(TAudioDriver& driver) {
  auto& fmod = static_cast<TADFMod&>(driver);
  if (fmod.Binding() == nullptr || fmod.Config() == nullptr) return nullptr;
  return std::make_unique<Reader>(*fmod.Binding(), *fmod.Config());
}

}  // namespace zova
