#pragma once

#include <initializer_list>
#include <memory>
#include <string>

namespace zova {

class TCfgRoot;
class TUserAsker;
class zoUser;

// The engine configuration file's users as the pages that edit their
// records open them ("Moteur audio", "LastFM"): the player's own user, or
// another one after a login; and the records written back. The file itself
// is read and written by the configuration file object (TXMLCfgFile: one
// document, saved through a temporary file renamed into place).

// Whether `name` can stand in a record's path (not empty, no double quote).
bool IsConfigRecordName(const std::string& name);

// The player's own user ("player"), loaded into `user`. A file without it
// leaves the record unloaded and the asker is told "Configuration par
// défaut inexistante !"; answers whether the user was there.
bool OpenPlayerConfigUser(std::unique_ptr<zoUser>& user, TUserAsker* asker);

// The user `name`, loaded, when `password` is its own (a user without a
// password takes any); none otherwise, and the asker is told
// "Login/password invalide !".
std::unique_ptr<zoUser> LoginConfigUser(const std::string& name, const std::string& password,
                                        TUserAsker* asker);

// Writes the records that changed since they were loaded (a record made
// from the defaults of a missing element has changes: it is created);
// answers whether any was written. Null records are passed over.
bool SaveChangedRecords(std::initializer_list<TCfgRoot*> records);

}  // namespace zova
