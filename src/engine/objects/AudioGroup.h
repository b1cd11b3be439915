#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/AEVar.h"
#include "engine/objects/AEVAudioGroup.h"

namespace zova {

// An audio group: the engine variable that owns one output driver opened
// with the settings of its configuration record. Channels live below it.
class TAudioGroup : public TAEVar {
 public:
  explicit TAudioGroup(std::string name);
  ~TAudioGroup() override;

  const char* ClassName() const override { return "TAudioGroup"; }
  TAEResult Execute(const std::string& command, const std::vector<std::string>& args) override;
  TAEVal* GetValue() override { return value_.get(); }

  // Stored only until the configuration record is created.
  void SetConfigPath(const std::string& path);
  const std::string& ConfigPath() const { return configPath_; }
  // (Re)opens the driver from the configuration; false without a record or
  // without a known driver family.
  bool Init();

  int ChannelCount() const { return ChildCount(); }
  bool RemoveChannel(TAEVarNode* node);

  int GetVolume() const;
  void SetVolume(int volume);
  void SetMute(bool on);
  bool Muted() const { return muted_; }

 private:
  std::string configPath_;
  bool configured_ = false;
  std::unique_ptr<TAEVAudioGroup> value_;
  bool muted_ = false;
  uint16_t savedVolume_ = 0;
};

}  // namespace zova
