#include "engine/backends/ADSupportedAF.h"

#include "media/AudioSource.h"

namespace zova {

void TADSupportedAF::Add(const TReaderClass* reader, const TAfiClass* info) {
  if (reader && info) pairs_.emplace_back(info, reader);
}

const TReaderClass* TADSupportedAF::FindReaderClass(const TAudioSource& source) const {
  const TAudioFileInfo* info = source.Info();
  if (info == nullptr) return nullptr;
  const TAfiClass* cls = &info->GetClass();
  for (auto it = pairs_.rbegin(); it != pairs_.rend(); ++it)
    if (it->first == cls) return it->second;
  return nullptr;
}

int TADSupportedAF::ListFormats(std::vector<const TAfiClass*>& classes) const {
  for (auto it = pairs_.rbegin(); it != pairs_.rend(); ++it) classes.push_back(it->first);
  return static_cast<int>(classes.size());
}

}  // namespace zova
