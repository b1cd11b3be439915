#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zova {

class TADSupportedAF;
class TAfiClass;
class TAudioReader;
class TAudioSource;

// One instance of an output library opened on one output device; owned by an
// audio group. Failures of Open raise EZovaError with the family's texts.
class TAudioDriver {
 public:
  TAudioDriver() = default;
  virtual ~TAudioDriver() = default;
  TAudioDriver(const TAudioDriver&) = delete;
  TAudioDriver& operator=(const TAudioDriver&) = delete;

  // Called once, before Open: the path of the driver's own record in the
  // engine configuration.
  virtual void SetConfigPath(const std::string& path) { configPath_ = path; }
  // Binds the library, loads the record, initialises the device; false when
  // the driver already holds a library.
  virtual bool Open() = 0;
  virtual void Close() { opened_ = false; }
  virtual double GetVersion() = 0;
  // Library name, a space, the version as "0.00".
  virtual std::string GetName() = 0;
  // Fills the list (when given) with the usable device names; -1 without a
  // library. The base answers the cached device names.
  virtual int GetDevices(std::vector<std::string>* list);
  virtual int GetDevice() = 0;
  virtual uint8_t GetDriverFlags() = 0;
  // Adds the family's information classes, last registered first; returns
  // the list's count, -1 without a family table or list.
  virtual int GetSupportedFormats(std::vector<const TAfiClass*>* classes);
  // A reader of the class registered for the source; none when no class matches.
  virtual std::unique_ptr<TAudioReader> CreateReader(const TAudioSource& source);
  virtual int GetVolume() = 0;
  virtual void SetVolume(int volume) = 0;

  bool Opened() const { return opened_; }
  const std::string& ConfigPath() const { return configPath_; }

 protected:
  // The family's format table, none when the family registered nothing.
  virtual const TADSupportedAF* SupportedFormats() const = 0;

  bool opened_ = false;
  std::vector<std::string> deviceNames_;
  std::string configPath_;
};

}  // namespace zova
