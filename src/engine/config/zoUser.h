#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/config/CfgRoot.h"

namespace zova {

// A user of the engine: <zoUser name=".." pwd=".."> inside <zoUsers>, with
// its audio groups and Last.fm account below it. Defaults: pwd "kelp".
//
// What a session does with it when it loads its user:
//   auto user = zoUser::Open(userName);          // none: user not configured
//   for (const auto& group : user->ActiveAudioGroupNames())
//     ... attach a TAudioGroup named group, give it
//         user->AudioGroupPath(group) as its configuration path, initialise it.
class zoUser : public TCfgRoot {
 public:
  explicit zoUser(std::string_view path);

  // zoUsers[@name="main"]/zoUser[@name="<userName>"].
  static std::string PathFor(std::string_view userName);
  // The record of that user inside the zoUsers element "main", loaded; none
  // when the file has no such user. Raises the configuration file's error
  // when the file cannot be read.
  static std::unique_ptr<zoUser> Open(std::string_view userName);

  // Appends the names of the user's zoAudioGroup children, from the last to
  // the first; with activeOnly, only those whose active attribute is exactly
  // "true". False when the user element has no element children or list is
  // none.
  bool ListAudioGroups(bool activeOnly, std::vector<std::string>* list) const;
  // The active groups in the order ListAudioGroups gives them.
  std::vector<std::string> ActiveAudioGroupNames() const;
  // The path of the zoAudioGroup record named groupName inside this user.
  std::string AudioGroupPath(std::string_view groupName) const;

  std::string GetPwd() const { return GetAttribute("pwd"); }
  void SetPwd(std::string_view pwd) { SetAttribute("pwd", pwd); }

 protected:
  void SetDefaults() override;
};

}  // namespace zova
