/*
 * Opens the engine configuration file's users for the engine pages, and writes their edited
 * records back. Records are addressed by path strings built from names, so a name is checked
 * before it goes into a path.
 */
#include "player/windows/config/ConfigUserRecords.h"

#include "common/Translate.h"
#include "common/UserAsker.h"
#include "engine/config/zoUser.h"
#include "player/windows/config/FraZoAEConfig.h"

namespace zova {

bool IsConfigRecordName(const std::string& name) {
  // A double quote would close the quoted name inside a path such as zoAudioGroup[@name="..."].
  return !name.empty() && name.find('"') == std::string::npos;
}

bool OpenPlayerConfigUser(std::unique_ptr<zoUser>& user, TUserAsker* asker) {
  // The record is created even when the user is missing from the file, so `user` is never left
  // null. Callers must test the return value, not the pointer.
  user = std::make_unique<zoUser>(zoUser::PathFor(TFraZoAEConfig::kPlayerUser));
  if (user->Exists()) {
    user->Load();
    return true;
  }
  if (asker != nullptr) asker->ShowMessage(Tr("Configuration par défaut inexistante !"));
  return false;
}

std::unique_ptr<zoUser> LoginConfigUser(const std::string& name, const std::string& password,
                                        TUserAsker* asker) {
  std::unique_ptr<zoUser> user;
  // An unusable name leaves the pointer null and falls through to the invalid-login message, the
  // same as an unknown user.
  if (IsConfigRecordName(name)) user = std::make_unique<zoUser>(zoUser::PathFor(name));
  if (user && user->Exists()) {
    user->Load();
    const std::string pwd = user->GetPwd();
    // A stored empty password accepts any typed password. A mismatch throws away the user that was
    // just loaded.
    if (!pwd.empty() && pwd != password) user.reset();
  } else {
    user.reset();
  }
  if (!user && asker != nullptr) asker->ShowMessage(Tr("Login/password invalide !"));
  return user;
}

bool SaveChangedRecords(std::initializer_list<TCfgRoot*> records) {
  bool changed = false;
  for (TCfgRoot* record : records) {
    // Either kind of change counts: attributes or properties.
    if (record == nullptr || !(record->AttrsDirty() || record->PropsDirty())) continue;
    changed = true;
    record->Save();
  }
  return changed;
}

}  // namespace zova
