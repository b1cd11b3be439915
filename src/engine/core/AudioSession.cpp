#include "engine/core/AudioSession.h"

#include <cstdio>

#include "engine/core/AUVarHeap.h"
#include "engine/core/AudioEngine.h"
#include "engine/config/zoUser.h"
#include "engine/core/CommandTokens.h"
#include "engine/objects/AudioGroup.h"

namespace zova {

TAudioSession::TAudioSession(std::string name)
    : TAEVar(std::move(name)), executor_(std::make_unique<TScriptExe>(*this)) {
  path_ = "/" + Name();
}

TAudioSession::~TAudioSession() {
  // The executor with every queued and retained instruction goes first, then
  // the audio groups with everything below them.
  executor_.reset();
  userConfig_.reset();
  ClearChildren();
}

void TAudioSession::SetUserName(const std::string& name) {
  if (name == userName_) return;
  if (loaded_) {
    Unload();
    userName_ = name;
    if (!userName_.empty()) Load();
  } else {
    userName_ = name;
  }
}

bool TAudioSession::Open() {
  if (loaded_) return false;
  TAUVarHeap& heap = TAudioEngine::GetVarHeap();
  bool registered = Parent() != nullptr;
  if (!registered && heap.IsKept(this)) registered = heap.Attach(nullptr, this);
  bool result = false;
  if (registered) {
    result = Load();
    if (result) loaded_ = true;
  }
  executor_->StartClock();
  return result;
}

bool TAudioSession::Load() {
  // The user's record and active audio groups come from the engine
  // configuration file. An error raised by the file or by a driver that
  // cannot open leaves through Open; a group attached before stays.
  userConfig_.reset();
  userConfig_ = zoUser::Open(userName_);
  if (!userConfig_) return false;
  for (const auto& name : userConfig_->ActiveAudioGroupNames()) {
    auto group = std::make_unique<TAudioGroup>(name);
    TAudioGroup* raw = group.get();
    if (!AddVar(group)) continue;  // a child of that name exists: the group is freed
    raw->SetConfigPath(userConfig_->AudioGroupPath(name));
    raw->Init();
  }
  return true;
}

void TAudioSession::Unload() {
  ClearChildren();
  loaded_ = false;
}

bool TAudioSession::Submit(std::string_view text) { return executor_->Submit(text) == AE_OK; }

void TAudioSession::Tick(int kind) {
  if (kind == tkSession) executor_->Tick();
}

TAEResult TAudioSession::Execute(const std::string& command,
                                 const std::vector<std::string>& args) {
  switch (LookupCommandToken(command)) {
    case ctCreateAudioGroup:
      if (args.size() != 1) return AE_BAD_ARG_COUNT;
      return CreateAudioGroup(args[0]) ? AE_OK : AE_FAILED;
    case ctFree: {
      if (args.size() != 1) return AE_BAD_ARG_COUNT;
      TAEVarNode* child = FindChild(args[0]);
      return child && RemoveVar(child) ? AE_OK : AE_FAILED;
    }
    default:
      return AE_BAD_COMMAND;
  }
}

TAudioGroup* TAudioSession::CreateAudioGroup(const std::string& name) {
  auto group = std::make_unique<TAudioGroup>(name);
  TAudioGroup* raw = group.get();
  if (!AddVar(group)) return nullptr;  // the refused group is freed here
  raw->SetConfigPath(AudioGroupConfigPath(name));
  raw->Init();
  return raw;
}

std::string TAudioSession::AudioGroupConfigPath(const std::string& group) const {
  return userConfig_ ? userConfig_->AudioGroupPath(group) : std::string();
}

void TAudioSession::ReportError(const std::string& text) const {
  if (errorHook_)
    errorHook_(text);
  else
    std::fprintf(stderr, "zova engine: %s: %s\n", path_.c_str(), text.c_str());
}

}  // namespace zova
