#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "player/ConfigPlayer.h"
#include "player/ConfigSkin.h"

namespace zova {

class TIniFile;

// The player's settings file "zoConfig.ini" (in the configuration folder, or
// under ZOVA_HOME), held whole in memory, and the two settings records read
// from it. Reads and writes act on the current section; writes change the
// memory only, and Save writes the whole file at once (atomically).
//
// One instance per process is reached through GetConfig; tests and tools may
// create their own on any file.
class TZoConfig {
 public:
  explicit TZoConfig(std::filesystem::path fileName);
  ~TZoConfig();
  TZoConfig(const TZoConfig&) = delete;
  TZoConfig& operator=(const TZoConfig&) = delete;

  // The process's settings: created on the first call, which reads the file
  // and then the skin and player records (in this order).
  static TZoConfig& GetConfig();
  // At program end: writes the file when AutoSave is set, then frees the
  // object. The next GetConfig reads the file again.
  static void FreeConfig();
  // $XDG_CONFIG_HOME/zova/zoConfig.ini, or $ZOVA_HOME/zoConfig.ini.
  static std::filesystem::path DefaultFileName();

  const std::filesystem::path& FileName() const { return fileName_; }

  void SetSection(std::string_view name);
  const std::string& Section() const { return section_; }

  // Discards the memory and reads the file again; a missing file gives an
  // empty one. A file that exists but cannot be read is never overwritten
  // afterwards (Save refuses), so hand-made settings are not lost.
  bool Load();
  bool Loaded() const { return ini_ != nullptr; }
  // Writes the whole file; false when the current section is empty, nothing
  // was loaded, the file could not be read at load time, or writing failed
  // (`error` says why; the previous file then stays as it was).
  bool Save(std::string* error = nullptr);

  // The stored value, or the default when the key is missing, nothing is
  // loaded, or (integers, Booleans) the text is not a 32-bit integer.
  std::string ReadString(std::string_view key, std::string_view fallback) const;
  bool ReadBool(std::string_view key, bool fallback) const;
  int32_t ReadInteger(std::string_view key, int32_t fallback) const;
  // Colours: 32-bit values written as signed decimal integers (the way
  // system colours with their top byte 255 come out negative).
  uint32_t ReadColor(std::string_view key, uint32_t fallback) const;
  // Into memory only; nothing when nothing is loaded. Booleans as "1"/"0".
  void WriteString(std::string_view key, std::string_view value);
  void WriteBool(std::string_view key, bool value);
  void WriteInteger(std::string_view key, int32_t value);
  void WriteColor(std::string_view key, uint32_t value);
  bool ValueExists(std::string_view key) const;

  bool AutoSave() const { return autoSave_; }
  void SetAutoSave(bool on) { autoSave_ = on; }

  TConfigPlayer& Player() { return player_; }
  TConfigSkin& Skin() { return skin_; }

  void LoadPlayerConfig();
  void SavePlayerConfig();
  void LoadSkinConfig();
  void SaveSkinConfig();
  // Load, LoadSkinConfig, LoadPlayerConfig: what the process does at start.
  void LoadAll();

  bool ListSkinForms(std::vector<std::string>* list) const { return skin_.ListSkinForms(list); }

 private:
  std::filesystem::path fileName_;
  std::unique_ptr<TIniFile> ini_;
  std::string section_;
  std::string loadError_;  // set when the file exists but could not be read
  bool autoSave_ = true;
  TConfigPlayer player_;
  TConfigSkin skin_;
};

}  // namespace zova
