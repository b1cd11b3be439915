/*
 * Holds one output driver, built from a configuration record, together with the channels attached
 * below it. Init tears down the old state first: channels drop the readers the old driver made,
 * the record and driver are freed, and the value is cleared. It then loads the record, creates and
 * opens a driver of the configured family, and publishes the driver's formats, flags and name in
 * the value while applying the configured volume and mute. Channels get their readers through
 * CreateReader, so a channel can only be given a file once Init has produced a driver. Execute
 * maps the group's text commands onto these operations.
 */
#include "engine/objects/AudioGroup.h"

#include "common/FunLib.h"
#include "engine/backends/AudioDriver.h"
#include "engine/backends/AudioDriverFactory.h"
#include "engine/backends/AudioReader.h"
#include "engine/config/zoAudioGroup.h"
#include "engine/core/CommandTokens.h"
#include "engine/objects/Channel.h"
#include "engine/objects/ChannelPLS.h"

namespace zova {

TAudioGroup::TAudioGroup(std::string name)
    : TAEVar(std::move(name)), value_(std::make_unique<TAEVAudioGroup>()) {}

TAudioGroup::~TAudioGroup() {
  config_.reset();
  // Channels go before the driver they play through.
  ClearChildren();
  driver_.reset();
}

void TAudioGroup::SetConfigPath(const std::string& path) {
  // Once Init has built a record, later paths are dropped, so every later Init reloads the same
  // configuration.
  if (!config_) configPath_ = path;
}

bool TAudioGroup::Init() {
  // Readers of the channels belong to the driver that goes: the channels
  // stay, without reader, until they are given a file again.
  if (driver_) {
    // Children that are not channels are skipped; the check runs only when a driver exists, since
    // readers only come from one.
    for (int i = 0; i < ChildCount(); ++i)
      if (auto* channel = dynamic_cast<TBaseChannel*>(Child(i))) channel->DropReader();
  }
  config_.reset();
  driver_.reset();
  value_->Formats.clear();
  value_->DriverFlags = 0;
  value_->DriverName.clear();
  // Clearing the flag lets the SetMute below act: with muted_ false, SetMute(true) saves the new
  // driver's volume, while SetMute(false) returns at once.
  muted_ = false;

  config_ = std::make_unique<zoAudioGroup>(configPath_);
  // On failure the group stays without a driver: GetVolume answers 0 and CreateReader gives none.
  if (!config_->Load()) return false;
  driver_ = CreateAudioDriver(config_->GetDriver(), config_->GetPath());
  if (!driver_) return false;
  // Open's result is returned only at the end, so formats, flags, volume, mute and name are filled
  // from the driver even when Open failed.
  const bool result = driver_->Open();
  driver_->GetSupportedFormats(&value_->Formats);
  value_->DriverFlags = driver_->GetDriverFlags();
  // Volume is set before mute so that muting remembers the configured volume: volume 200 with mute
  // on leaves savedVolume_ at 200 and the driver at 0.
  SetVolume(config_->GetVolume());
  SetMute(config_->GetMute());
  value_->DriverName = driver_->GetName();
  return result;
}

TBaseChannel* TAudioGroup::Attach(std::unique_ptr<TBaseChannel> channel) {
  if (!channel) return nullptr;
  TBaseChannel* raw = channel.get();
  // The raw pointer is read before the owning pointer is handed to AddVar.
  return AddVar(channel) ? raw : nullptr;  // a refused channel is freed here
}

TBaseChannel* TAudioGroup::CreateChannel(const std::string& name) {
  return Attach(std::make_unique<TChannel>(name));
}

TBaseChannel* TAudioGroup::CreatePlaylistChannel(const std::string& name) {
  return Attach(std::make_unique<TChannelPLS>(name));
}

int TAudioGroup::DeleteChannel(int index) {
  if (index >= 0 && index < ChildCount()) {
    // RemoveChannel's answer is not used; the caller only sees the count.
    RemoveChannel(Child(index));
    return ChildCount();
  }
  return ChildCount();
}

bool TAudioGroup::RemoveChannel(TAEVarNode* node) {
  return node && RemoveVar(node);
}

std::unique_ptr<TAudioReader> TAudioGroup::CreateReader(const TAudioSource& source) {
  return driver_ ? driver_->CreateReader(source) : nullptr;
}

int TAudioGroup::GetVolume() const {
  return driver_ ? driver_->GetVolume() : 0;
}

void TAudioGroup::SetVolume(int volume) {
  if (driver_) driver_->SetVolume(volume);
}

void TAudioGroup::SetMute(bool on) {
  if (on == muted_) return;
  if (on) {
    // The saved volume is whatever the driver reports at that moment, 0 without a driver.
    savedVolume_ = static_cast<uint16_t>(GetVolume());
    SetVolume(0);
  } else {
    // A SETVOL sent while muted reaches the driver at once and is replaced here by the saved
    // volume.
    SetVolume(savedVolume_);
  }
  muted_ = on;
}

TAEResult TAudioGroup::Execute(const std::string& command, const std::vector<std::string>& args) {
  const uint8_t token = LookupCommandToken(command);
  // The first pass only checks the argument count: every accepted command takes exactly one
  // argument, and an unknown command is refused before its arguments are looked at.
  switch (token) {
    case ctCreateChannel:
    case ctCreateChnPls:
    case ctFree:
    case ctSetVol:
    case ctSetMute:
      if (args.size() != 1) return AE_BAD_ARG_COUNT;
      break;
    default:
      return AE_BAD_COMMAND;
  }
  switch (token) {
    case ctCreateChannel:
      return CreateChannel(args[0]) ? AE_OK : AE_FAILED;
    case ctCreateChnPls:
      return CreatePlaylistChannel(args[0]) ? AE_OK : AE_FAILED;
    case ctFree: {
      // The channel to free is looked up by name; a missing name gives AE_FAILED.
      TAEVarNode* child = FindChild(args[0]);
      return child && RemoveChannel(child) ? AE_OK : AE_FAILED;
    }
    case ctSetVol: {
      long long volume = 0;
      // Only 0..255 passes: "255" sets the volume, while "256", "-1" and "abc" give AE_BAD_VALUE.
      if (!ParseInt64(args[0], volume) || volume < 0 || volume > 255) return AE_BAD_VALUE;
      SetVolume(static_cast<int>(volume));
      return AE_OK;
    }
    default:  // ctSetMute
      // The comparison ignores case, so "on" and "Off" are accepted; any other word gives
      // AE_BAD_VALUE.
      if (EqualsNoCase(args[0], "ON")) {
        SetMute(true);
        return AE_OK;
      }
      if (EqualsNoCase(args[0], "OFF")) {
        SetMute(false);
        return AE_OK;
      }
      return AE_BAD_VALUE;
  }
}

}  // namespace zova
