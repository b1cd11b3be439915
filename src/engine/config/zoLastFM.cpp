/*
 * Accessors for a user's Last.fm account record.
 */
#include "engine/config/zoLastFM.h"

namespace zova {

zoLastFM::zoLastFM(std::string_view path) : TCfgRoot("zoLastFM") {
  Create(path);
}

std::string zoLastFM::PathFromDriver(const TCfgRoot& driver) {
  // From user/zoAudioGroup[...]/zoBassDriver, the two ".." steps climb back to the user, so the
  // account sits below zoUser.
  return driver.GetPath() + "/../../zoLastFM";
}

void zoLastFM::SetDefaults() {
  SetAttribute("Login", "unknown_user");
  SetAttribute("Pwd", "nopwset");
}

}  // namespace zova
