#include "media/SchemeRegistry.h"

#include "common/FunLib.h"
#include "media/AudioFile.h"

namespace zova {

namespace {

std::unique_ptr<TAudioSource> MakeAudioFile() {
  return std::make_unique<TAudioFile>();
}

}  // namespace

TSchemeRegistry::TSchemeRegistry() {
  for (const char* scheme : {"file:", "http:", "https:", "lastfm:"})
    Register(scheme, &MakeAudioFile);
}

TSchemeRegistry& TSchemeRegistry::Instance() {
  static TSchemeRegistry registry;
  return registry;
}

void TSchemeRegistry::Register(std::string_view scheme, Factory create) {
  std::lock_guard lock(mutex_);
  for (const auto& entry : schemes_)
    if (EqualsNoCase(entry.first, scheme)) return;
  schemes_.emplace_back(std::string(scheme), create);
}

bool TSchemeRegistry::IsRegistered(std::string_view scheme) const {
  std::lock_guard lock(mutex_);
  for (const auto& entry : schemes_)
    if (EqualsNoCase(entry.first, scheme)) return true;
  return false;
}

std::unique_ptr<TAudioSource> TSchemeRegistry::Create(std::string_view scheme) const {
  Factory create = nullptr;
  {
    std::lock_guard lock(mutex_);
    for (const auto& entry : schemes_)
      if (EqualsNoCase(entry.first, scheme)) create = entry.second;
  }
  return create ? create() : nullptr;
}

}  // namespace zova
