/*
 * Locates a user's record inside the zoUsers element "main" and lists its audio groups from the
 * configuration file's child listing of that user. Open builds the path, loads the record and
 * gives none when loading fails. ListAudioGroups, ActiveAudioGroupNames and AudioGroupPath then
 * give a session the groups to attach.
 */
#include "engine/config/zoUser.h"

#include "common/FunLib.h"
#include "engine/config/XMLCfgFile.h"

namespace zova {

zoUser::zoUser(std::string_view path) : TCfgRoot("zoUser") {
  Create(path);
}

void zoUser::SetDefaults() {
  SetAttribute("pwd", "kelp");
}

std::string zoUser::PathFor(std::string_view userName) {
  return "zoUsers[@name=\"main\"]/zoUser[@name=\"" + std::string(userName) + "\"]";
}

std::unique_ptr<zoUser> zoUser::Open(std::string_view userName) {
  auto user = std::make_unique<zoUser>(PathFor(userName));
  // The record is dropped when Load fails, so the caller gets none instead of an unloaded record.
  if (!user->Load()) return nullptr;
  return user;
}

bool zoUser::ListAudioGroups(bool activeOnly, std::vector<std::string>* list) const {
  if (!list) return false;
  TXMLCfgFile& file = GetConfigFile();
  // Each item is read as name=ClassName, and an unnamed child shows "?" as its name.
  std::vector<std::string> items = SplitCommaText(file.GetValue(GetSubPath("?")));
  if (items.empty()) return false;
  // Walking from the end appends the last-listed group first.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    // rfind takes the last '=', so a name holding '=' stays whole: "a=b=zoAudioGroup" gives the
    // name "a=b".
    size_t eq = it->rfind('=');
    if (eq == std::string::npos || it->compare(eq + 1, std::string::npos, "zoAudioGroup") != 0)
      continue;
    std::string name = it->substr(0, eq);
    if (name == "?") continue;  // a group without a name cannot be addressed
    // Only text that is exactly "true" counts, so any other text or a missing attribute skips the
    // group.
    if (activeOnly &&
        file.GetValue(GetSubPath("zoAudioGroup[name=\"" + name + "\"]/@active")) != "true")
      continue;
    list->push_back(std::move(name));
  }
  // This is true even when no group matched, and the list is then left as it was.
  return true;
}

std::vector<std::string> zoUser::ActiveAudioGroupNames() const {
  std::vector<std::string> names;
  ListAudioGroups(true, &names);
  return names;
}

std::string zoUser::AudioGroupPath(std::string_view groupName) const {
  return GetPath() + "/zoAudioGroup[@name=\"" + std::string(groupName) + "\"]";
}

}  // namespace zova
