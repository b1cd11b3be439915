#pragma once

#include <string>
#include <string_view>

#include "engine/config/CfgRoot.h"

namespace zova {

// A user's Last.fm account: <zoLastFM name=".." Login=".." Pwd=".."> below
// the zoUser element. Defaults: Login "unknown_user", Pwd "nopwset". The
// configuration file is created with mode 0600 because of Pwd.
class zoLastFM : public TCfgRoot {
 public:
  explicit zoLastFM(std::string_view path);

  // The account's path as the readers and the configuration dialog form it
  // from a driver record: the driver's path + "/../../zoLastFM".
  static std::string PathFromDriver(const TCfgRoot& driver);

  std::string GetLogin() const { return GetAttribute("Login"); }
  void SetLogin(std::string_view login) { SetAttribute("Login", login); }
  std::string GetPwd() const { return GetAttribute("Pwd"); }
  void SetPwd(std::string_view pwd) { SetAttribute("Pwd", pwd); }

 protected:
  void SetDefaults() override;
};

}  // namespace zova
