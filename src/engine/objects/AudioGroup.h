#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/AEVar.h"
#include "engine/objects/AEVAudioGroup.h"

namespace zova {

class TAudioDriver;
class TAudioReader;
class TAudioSource;
class TBaseChannel;
class zoAudioGroup;

// An audio group: the engine variable that owns one output driver opened
// with the settings of its configuration record. Channels live below it and
// get their readers from its driver.
class TAudioGroup : public TAEVar {
 public:
  explicit TAudioGroup(std::string name);
  // Frees the record, then the channels (each closes its reader), then the
  // driver (which closes its library).
  ~TAudioGroup() override;

  const char* ClassName() const override { return "TAudioGroup"; }
  // CREATECHANNEL, CREATECHNPLS, FREE, SETVOL, SETMUTE.
  TAEResult Execute(const std::string& command, const std::vector<std::string>& args) override;
  TAEVal* GetValue() override { return value_.get(); }

  // Stored only until the configuration record is created.
  void SetConfigPath(const std::string& path);
  const std::string& ConfigPath() const { return configPath_; }
  // (Re)opens the driver from the configuration: the Driver attribute names
  // the family. False without a record or a known family, else what the
  // driver's Open answered; errors raised by the driver propagate.
  bool Init();

  // A channel named `name` attached below the group; none when the name is
  // taken (the refused channel is freed).
  virtual TBaseChannel* CreateChannel(const std::string& name);
  // The same with a playlist channel.
  virtual TBaseChannel* CreatePlaylistChannel(const std::string& name);
  // Frees the child at index when there is one (returns the new count);
  // otherwise returns the child count.
  virtual int DeleteChannel(int index);
  virtual int ChannelCount() const { return ChildCount(); }
  virtual bool RemoveChannel(TAEVarNode* node);

  // The driver's reader for the source; none without a driver.
  std::unique_ptr<TAudioReader> CreateReader(const TAudioSource& source);
  // The driver's master volume, 0 without a driver.
  int GetVolume() const;
  void SetVolume(int volume);
  // Muting remembers the volume and sets 0; unmuting sets it back.
  void SetMute(bool on);
  bool Muted() const { return muted_; }
  TAudioDriver* Driver() const { return driver_.get(); }
  zoAudioGroup* Config() const { return config_.get(); }
  TAEVAudioGroup& Value() { return *value_; }

 private:
  // Attaches a channel made by the Create operations.
  TBaseChannel* Attach(std::unique_ptr<TBaseChannel> channel);

  std::string configPath_;
  std::unique_ptr<zoAudioGroup> config_;
  std::unique_ptr<TAEVAudioGroup> value_;
  std::unique_ptr<TAudioDriver> driver_;
  bool muted_ = false;
  uint16_t savedVolume_ = 0;
};

}  // namespace zova
