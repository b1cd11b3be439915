/*
 * The base driver answers queries from its cached device names and from the family's format table
 * returned by SupportedFormats.
 */
#include "engine/backends/AudioDriver.h"

#include "engine/backends/ADSupportedAF.h"
#include "engine/backends/AudioReader.h"
#include "engine/backends/ReaderClass.h"

namespace zova {

int TAudioDriver::GetDevices(std::vector<std::string>* list) {
  if (list) *list = deviceNames_;
  return static_cast<int>(deviceNames_.size());
}

int TAudioDriver::GetSupportedFormats(std::vector<const TAfiClass*>* classes) {
  const TADSupportedAF* table = SupportedFormats();
  // Returns -1 when there is no table or no list to fill.
  if (table == nullptr || classes == nullptr) return -1;
  return table->ListFormats(*classes);
}

// The reader class is picked by the source's information class; its factory receives this driver.
std::unique_ptr<TAudioReader> TAudioDriver::CreateReader(const TAudioSource& source) {
  const TADSupportedAF* table = SupportedFormats();
  if (table == nullptr) return nullptr;
  const TReaderClass* cls = table->FindReaderClass(source);
  return cls ? cls->create(*this) : nullptr;
}

}  // namespace zova
