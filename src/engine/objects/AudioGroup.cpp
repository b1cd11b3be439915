#include "engine/objects/AudioGroup.h"

#include "common/FunLib.h"
#include "engine/core/CommandTokens.h"

namespace zova {

TAudioGroup::TAudioGroup(std::string name)
    : TAEVar(std::move(name)), value_(std::make_unique<TAEVAudioGroup>()) {}

TAudioGroup::~TAudioGroup() {
  // Channels go before the driver they play through.
  ClearChildren();
}

void TAudioGroup::SetConfigPath(const std::string& path) {
  if (!configured_) configPath_ = path;
}

bool TAudioGroup::Init() {
  // Without a configuration record the group has no driver.
  return false;
}

bool TAudioGroup::RemoveChannel(TAEVarNode* node) { return node && RemoveVar(node); }

int TAudioGroup::GetVolume() const { return 0; }

void TAudioGroup::SetVolume(int) {}

void TAudioGroup::SetMute(bool on) {
  if (on == muted_) return;
  if (on) {
    savedVolume_ = static_cast<uint16_t>(GetVolume());
    SetVolume(0);
  } else {
    SetVolume(savedVolume_);
  }
  muted_ = on;
}

TAEResult TAudioGroup::Execute(const std::string& command,
                               const std::vector<std::string>& args) {
  const uint8_t token = LookupCommandToken(command);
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
    case ctFree: {
      TAEVarNode* child = FindChild(args[0]);
      return child && RemoveChannel(child) ? AE_OK : AE_FAILED;
    }
    case ctSetVol: {
      long long volume = 0;
      if (!ParseInt64(args[0], volume) || volume < 0 || volume > 255) return AE_BAD_VALUE;
      SetVolume(static_cast<int>(volume));
      return AE_OK;
    }
    case ctSetMute:
      if (EqualsNoCase(args[0], "ON")) {
        SetMute(true);
        return AE_OK;
      }
      if (EqualsNoCase(args[0], "OFF")) {
        SetMute(false);
        return AE_OK;
      }
      return AE_BAD_VALUE;
    default:
      // Channels are created once the back-ends exist.
      return AE_FAILED;
  }
}

}  // namespace zova
