/*
 * Loads a PLS playlist by reading the source's bytes into an INI object and building entries from
 * its "playlist" section, resolving each file against a base made from the source's name.
 * LoadFromIni resets first and sets loaded only after all entries are built.
 */
#include "media/PLSFile.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "common/FunLib.h"
#include "common/IniFile.h"
#include "media/FileByteSource.h"
#include "media/MemoryByteSource.h"
#include "media/PlaylistBase.h"

namespace zova {

namespace {

constexpr int64_t kMaxTotal = std::numeric_limits<int32_t>::max();

}  // namespace

void TPLSFile::Reset() {
  entries_.clear();
  loaded_ = false;
  total_ = 0;
}

bool TPLSFile::LoadFromFile(const std::string& fileName) {
  TFileByteSource file;
  if (file.Open(fileName)) return LoadFromSource(file);
  // An unopenable file loads as an empty source, giving a loaded playlist with no entries.
  TMemoryByteSource empty(fileName, std::string());
  return LoadFromSource(empty);
}

bool TPLSFile::LoadFromSource(TByteSource& source) {
  Reset();
  TIniFile ini;
  {
    std::string bytes;
    // When ReadAll fails, this returns false with the playlist reset and not loaded.
    if (!source.ReadAll(bytes, kMaxBytes)) return false;
    ini.LoadFromText(bytes);
  }  // the file's bytes go before the entries are built: a large list peaks lower
  LoadFromIni(ini, TPlaylistBase(source.Name()));
  return true;
}

void TPLSFile::LoadFromText(std::string_view text, const TPlaylistBase& base) {
  TIniFile ini;
  ini.LoadFromText(text);
  LoadFromIni(ini, base);
}

void TPLSFile::LoadFromIni(const TIniFile& ini, const TPlaylistBase& base) {
  Reset();
  const char* const section = "playlist";

  // The entry numbers present, so that a huge NumberOfEntries or a huge
  // entry number costs nothing: the work follows the size of the file.
  std::vector<long long> numbers;
  ini.ForEachValue(section, [&](const std::string& key, const std::string&) {
    // Keys of at least five characters keep "file" plus at least one digit; requiring a first
    // digit of 1 to 9 drops zero and leading zeros.
    if (key.size() < 5 || !EqualsNoCase(std::string_view(key).substr(0, 4), "file")) return;
    std::string_view digits = std::string_view(key).substr(4);
    long long n;
    if (digits.front() >= '1' && digits.front() <= '9' && ParseInt64(digits, n))
      numbers.push_back(n);
  });
  std::sort(numbers.begin(), numbers.end());
  // Once sorted and made unique, each number is visited once, in ascending order.
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  long long count = ini.ReadInteger(section, "NumberOfEntries", -1);
  entries_.reserve(numbers.size());

  int64_t total = 0;
  for (long long n : numbers) {
    // The numbers ascend, so the first one past NumberOfEntries ends the loop; the default of -1
    // sets no limit.
    if (count >= 0 && n > count) break;
    std::string number = std::to_string(n);
    std::string file(TrimBlanks(ini.ReadString(section, "File" + number)));
    // An empty File value skips its Length too, while a name that resolves to nothing still counts
    // its Length.
    if (file.empty()) continue;
    std::string name = base.Resolve(file);
    if (!name.empty())
      entries_.push_back(
          {std::move(name), std::string(TrimBlanks(ini.ReadString(section, "Title" + number)))});
    long long length = ini.ReadInteger(section, "Length" + number, -1);
    if (length > 0)
      total = std::min<int64_t>(total + std::min<long long>(length, kMaxTotal), kMaxTotal);
  }
  total_ = static_cast<int32_t>(total);
  loaded_ = true;
}

std::string TPLSFile::GetFileName(int index) const {
  if (index < 0 || index >= GetFileCount()) return {};
  return entries_[static_cast<size_t>(index)].file;
}

std::string TPLSFile::GetFileTitle(int index) const {
  if (index < 0 || index >= GetFileCount()) return {};
  return entries_[static_cast<size_t>(index)].title;
}

}  // namespace zova
