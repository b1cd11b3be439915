/*
 * A process-wide registry maps driver family names to their format tables. One mutex guards the
 * registry; Register creates the map and each table lazily. Family only looks tables up, and
 * FreeFamilies drops them all, so pointers it handed out no longer point to live tables. Within a
 * table every lookup walks the pairs newest first, so a later pair for the same information class
 * shadows an earlier one.
 */
#include "engine/backends/ADSupportedAF.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "media/AudioSource.h"

namespace zova {

namespace {

std::mutex gFamiliesMutex;
// std::less<> lets find take a string_view without building a std::string.
std::unique_ptr<std::map<std::string, std::unique_ptr<TADSupportedAF>, std::less<>>> gFamilies;

}  // namespace

TADSupportedAF* TADSupportedAF::Family(std::string_view family) {
  std::lock_guard lock(gFamiliesMutex);
  // No map exists before the first Register or after FreeFamilies.
  if (!gFamilies) return nullptr;
  auto it = gFamilies->find(family);
  return it == gFamilies->end() ? nullptr : it->second.get();
}

void TADSupportedAF::Register(std::string_view family, const TReaderClass* reader,
                              const TAfiClass* info) {
  std::lock_guard lock(gFamiliesMutex);
  if (!gFamilies) gFamilies = std::make_unique<decltype(gFamilies)::element_type>();
  auto& table = (*gFamilies)[std::string(family)];
  // operator[] inserts an empty pointer for a new family name, so the table is created here.
  if (!table) table = std::make_unique<TADSupportedAF>();
  table->Add(reader, info);
}

void TADSupportedAF::FreeFamilies() {
  std::lock_guard lock(gFamiliesMutex);
  gFamilies.reset();
}

void TADSupportedAF::Add(const TReaderClass* reader, const TAfiClass* info) {
  if (reader && info) pairs_.emplace_back(info, reader);
}

const TReaderClass* TADSupportedAF::FindReaderClass(const TAudioSource& source) const {
  const TAudioFileInfo* info = source.Info();
  if (info == nullptr) return nullptr;
  const TAfiClass* cls = &info->GetClass();
  // Classes are compared by address: a source whose information class derives from a registered
  // class does not match it.
  for (auto it = pairs_.rbegin(); it != pairs_.rend(); ++it)
    if (it->first == cls) return it->second;
  return nullptr;
}

int TADSupportedAF::ListFormats(std::vector<const TAfiClass*>& classes) const {
  // The list is not cleared. The count includes what the caller already had: 2 entries plus 3
  // pairs returns 5.
  for (auto it = pairs_.rbegin(); it != pairs_.rend(); ++it) classes.push_back(it->first);
  return static_cast<int>(classes.size());
}

}  // namespace zova
