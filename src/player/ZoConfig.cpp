/*
 * Holds the settings file in memory as an ini object with a current section, which every typed
 * read and write uses. A process-wide instance is created and loaded by the first GetConfig, and
 * FreeConfig saves it (when AutoSave is set) and destroys it. Load always starts from an empty
 * memory; a file that exists but cannot be read is remembered, and Save then refuses to overwrite
 * it. Typed reads check the 32-bit range and fall back to the caller's default. The record calls
 * delegate to TConfigSkin and TConfigPlayer, and LoadAll reads the skin record first because the
 * player record's skin file is relative to the skin form folder.
 */
#include "player/ZoConfig.h"

#include <cstdio>
#include <limits>
#include <system_error>

#include "common/AppPaths.h"
#include "common/IniFile.h"

namespace zova {

namespace {

// A function-local static, created on first use and empty again after FreeConfig moves the object
// out.
std::unique_ptr<TZoConfig>& Instance() {
  static std::unique_ptr<TZoConfig> instance;
  return instance;
}

}  // namespace

TZoConfig::TZoConfig(std::filesystem::path fileName) : fileName_(std::move(fileName)) {}

TZoConfig::~TZoConfig() = default;

std::filesystem::path TZoConfig::DefaultFileName() {
  return AppPaths::ConfigDir() / "zoConfig.ini";
}

// Only the first call reads the file; later calls return the same object, changes included.
TZoConfig& TZoConfig::GetConfig() {
  auto& instance = Instance();
  if (!instance) {
    instance = std::make_unique<TZoConfig>(DefaultFileName());
    instance->LoadAll();
  }
  return *instance;
}

void TZoConfig::FreeConfig() {
  // The object is moved out before saving, so the slot is empty even when saving fails, and the
  // object is destroyed when this function returns.
  std::unique_ptr<TZoConfig> instance = std::move(Instance());
  if (!instance || !instance->AutoSave()) return;
  std::string error;
  // A failure without a message prints nothing.
  if (!instance->Save(&error) && !error.empty())
    std::fprintf(stderr, "zova: the settings were not saved: %s\n", error.c_str());
}

void TZoConfig::SetSection(std::string_view name) {
  if (name != section_) section_ = std::string(name);
}

// Always returns true: a read failure is kept in loadError_ for Save instead.
bool TZoConfig::Load() {
  ini_ = std::make_unique<TIniFile>();
  loadError_.clear();
  std::error_code ec;
  // An error while checking for the file makes exists return false, so it counts as a missing file
  // and gives an empty memory.
  if (std::filesystem::exists(fileName_, ec)) {
    std::string error;
    if (!ini_->LoadFromFile(fileName_, &error))
      loadError_ = error.empty() ? "cannot read " + fileName_.string() : error;
  }
  return true;
}

bool TZoConfig::Save(std::string* error) {
  // Nothing is written before a section was selected or before Load ran.
  if (section_.empty() || !ini_) return false;
  if (!loadError_.empty()) {
    // Writing now would replace settings we could not read.
    if (error) *error = loadError_ + " (left unchanged)";
    return false;
  }
  // The whole memory is written with mode 0644.
  return ini_->SaveToFile(fileName_, 0644, error);
}

std::string TZoConfig::ReadString(std::string_view key, std::string_view fallback) const {
  return ini_ ? ini_->ReadString(section_, key, fallback) : std::string(fallback);
}

bool TZoConfig::ReadBool(std::string_view key, bool fallback) const {
  // A missing key gives the default without any parsing.
  if (!ini_ || !ini_->ValueExists(section_, key)) return fallback;
  // Any 32-bit integer other than 0 is true; other texts give the default.
  constexpr long long kOutside = std::numeric_limits<long long>::min();
  // The sentinel tells non-numeric text apart from a stored number: "yes" gives the default, "2"
  // gives true and "0" gives false.
  long long value = ini_->ReadInteger(section_, key, kOutside);
  if (value == kOutside || value < std::numeric_limits<int32_t>::min() ||
      value > std::numeric_limits<int32_t>::max())
    return fallback;
  return value != 0;
}

int32_t TZoConfig::ReadInteger(std::string_view key, int32_t fallback) const {
  if (!ini_) return fallback;
  long long value = ini_->ReadInteger(section_, key, fallback);
  // A value beyond 32 bits, such as 3000000000, gives the default rather than a truncated number.
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
    return fallback;
  return static_cast<int32_t>(value);
}

uint32_t TZoConfig::ReadColor(std::string_view key, uint32_t fallback) const {
  if (!ini_) return fallback;
  constexpr long long kOutside = std::numeric_limits<long long>::min();
  // Accepts -2147483648 through 4294967295, so "-16777216" and "4278190080" both give 0xFF000000.
  long long value = ini_->ReadInteger(section_, key, kOutside);
  // Signed as written, or unsigned as other tools may write it.
  if (value == kOutside || value < std::numeric_limits<int32_t>::min() ||
      value > std::numeric_limits<uint32_t>::max())
    return fallback;
  return static_cast<uint32_t>(value);
}

void TZoConfig::WriteString(std::string_view key, std::string_view value) {
  if (ini_) ini_->WriteString(section_, key, value);
}

void TZoConfig::WriteBool(std::string_view key, bool value) {
  if (ini_) ini_->WriteBool(section_, key, value);
}

void TZoConfig::WriteInteger(std::string_view key, int32_t value) {
  if (ini_) ini_->WriteInteger(section_, key, value);
}

void TZoConfig::WriteColor(std::string_view key, uint32_t value) {
  // Written through int32_t, so 0xFF000000 is stored as -16777216, a value ReadColor accepts.
  WriteInteger(key, static_cast<int32_t>(value));
}

bool TZoConfig::ValueExists(std::string_view key) const {
  return ini_ && ini_->ValueExists(section_, key);
}

void TZoConfig::LoadPlayerConfig() {
  // Needs the skin form folder already read by LoadSkinConfig.
  player_.Load(*this, skin_.FormEditor.DirSkinForm);
}

void TZoConfig::SavePlayerConfig() {
  player_.Save(*this, skin_.FormEditor.DirSkinForm);
}

void TZoConfig::LoadSkinConfig() {
  skin_.Load(*this);
}

void TZoConfig::SaveSkinConfig() {
  skin_.Save(*this);
}

// The file first, then the skin record, then the player record, which depends on the skin form
// folder.
void TZoConfig::LoadAll() {
  Load();
  LoadSkinConfig();
  LoadPlayerConfig();
}

}  // namespace zova
