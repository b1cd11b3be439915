#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/AEVar.h"
#include "engine/core/EngineCallbacks.h"
#include "engine/core/ScriptExe.h"

namespace zova {

class TAudioGroup;
class zoUser;

// A client's session on the engine: a variable below the root, named by the
// client, that loads its user's audio groups from the engine configuration
// and owns the executor of the client's instructions.
class TAudioSession : public TAEVar {
 public:
  explicit TAudioSession(std::string name);
  ~TAudioSession() override;

  const char* ClassName() const override { return "TAudioSession"; }
  TAEResult Execute(const std::string& command, const std::vector<std::string>& args) override;
  void Tick(int kind) override;
  bool NeedsTicks() const override { return executor_->HasWork(); }

  // Unloads and reloads the audio groups when the user changes while loaded.
  void SetUserName(const std::string& name);
  const std::string& UserName() const { return userName_; }
  // Joins the tree and loads the user's audio groups, then starts the clock
  // (also when the name is taken). Returns what Load returned.
  bool Open();
  bool Load();
  void Unload();
  bool Loaded() const { return loaded_; }

  // Hands instruction text to the executor; true when it was accepted.
  bool Submit(std::string_view text);
  TScriptExe& Executor() { return *executor_; }

  // A new audio group attached below the session, given the configuration
  // path of its record under the session's user and initialised; none when
  // the name is taken.
  TAudioGroup* CreateAudioGroup(const std::string& name);

  TAEResultProc OnResult() const { return onResult_; }
  void SetOnResult(TAEResultProc callback) { onResult_ = callback; }

  // Receives the text of an error raised while an instruction executed
  // (standard error by default).
  void SetErrorHook(std::function<void(const std::string&)> hook) { errorHook_ = std::move(hook); }
  void ReportError(const std::string& text) const;

  // "/" + Name: the base of relative instruction targets.
  const std::string& CachedPath() const { return path_; }
  // Configuration path of the zoAudioGroup record named `group` under this
  // session's user, empty when the user is not configured.
  std::string AudioGroupConfigPath(const std::string& group) const;
  // The user's record in the engine configuration; none when not configured.
  zoUser* UserConfig() const { return userConfig_.get(); }

 private:
  std::unique_ptr<TScriptExe> executor_;
  std::unique_ptr<zoUser> userConfig_;
  TAEResultProc onResult_;
  std::function<void(const std::string&)> errorHook_;
  std::string userName_;
  std::string path_;
  bool loaded_ = false;
};

}  // namespace zova
