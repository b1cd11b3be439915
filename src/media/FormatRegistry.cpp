/*
 * Keeps the format entries behind a shared mutex. RegisterFormat appends under an exclusive lock,
 * and every query walks the list from the newest entry back under a shared lock. So a later
 * registration shadows an earlier one with the same extension or class name.
 */
#include "media/FormatRegistry.h"

#include <cstring>
#include <mutex>

#include "common/FunLib.h"

namespace zova {

TFormatRegistry::TFormatRegistry(bool withStandardFormats) {
  if (withStandardFormats) RegisterStandardFormats(*this);
}

TFormatRegistry& TFormatRegistry::Instance() {
  // A function-local static, so the standard formats are registered once, on the first call, and
  // C++ makes that initialization thread-safe.
  static TFormatRegistry registry(true);
  return registry;
}

void TFormatRegistry::RegisterFormat(std::string_view extension, std::string_view description,
                                     const TAfiClass& infoClass) {
  std::unique_lock lock(mutex_);
  entries_.push_back({AsciiLower(extension), std::string(description), &infoClass});
}

const TAfiClass* TFormatRegistry::FindInfoClass(std::string_view extension) const {
  std::shared_lock lock(mutex_);
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
    if (EqualsNoCase(it->extension, extension)) return it->infoClass;
  return nullptr;
}

bool TFormatRegistry::IsKnownExtension(std::string_view extension) const {
  return FindInfoClass(extension) != nullptr;
}

void TFormatRegistry::BuildFilter(const TAfiClass& baseClass, std::string& filter,
                                  std::string& patterns) const {
  std::shared_lock lock(mutex_);
  filter.clear();
  patterns.clear();
  int kept = 0;
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    // Entries with an empty extension or a class not descending from baseClass are left out of
    // both strings, and only kept entries get a separator.
    if (it->extension.empty() || !it->infoClass->InheritsFrom(baseClass)) continue;
    if (kept++ > 0) {
      filter += '|';
      patterns += ';';
    }
    filter += it->description + " (*." + it->extension + ")|*." + it->extension;
    patterns += "*." + it->extension;
  }
  // E.g. entries mp3 then flac give patterns "*.flac;*.mp3" and a filter starting "All
  // (*.flac;*.mp3)|*.flac;*.mp3|". A single kept entry gets no All item.
  if (kept > 1) filter = "All (" + patterns + ")|" + patterns + "|" + filter;
}

std::string TFormatRegistry::DescribeInfoClass(const TAfiClass& infoClass) const {
  std::shared_lock lock(mutex_);
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
    if (std::strcmp(it->infoClass->Name(), infoClass.Name()) == 0) return it->description;
  return {};
}

void TFormatRegistry::ListFormats(std::vector<std::string>& list) const {
  std::shared_lock lock(mutex_);
  list.clear();
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
    list.push_back(it->extension + "=" + it->description);
}

std::vector<TFormatRegistry::TEntry> TFormatRegistry::Entries() const {
  std::shared_lock lock(mutex_);
  return entries_;
}

}  // namespace zova
