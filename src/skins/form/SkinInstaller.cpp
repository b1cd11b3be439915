/*
 * Installs a skin through a dialog driven by TUserAsker. A file already in the folder is only
 * loaded. Otherwise the file is read once and checked by parsing it into a throwaway
 * TMetaSkinFormFile. A safe, non-colliding name is then settled in a loop, and the same bytes are
 * written atomically. Finally the target loads the skin, and the user may return to the previous
 * one. SkinListChanged follows each outcome that loaded a skin.
 */
#include "skins/form/SkinInstaller.h"

#include <unistd.h>

#include <system_error>

#include "common/AtomicFile.h"
#include "common/FunLib.h"
#include "common/Translate.h"
#include "common/UserAsker.h"
#include "skins/form/FormatText.h"
#include "skins/form/MetaSkinFormFile.h"
#include "skins/form/SkinCompression.h"

namespace zova {

namespace {

namespace fs = std::filesystem;

bool SameFolder(const fs::path& a, const fs::path& b) {
  // Lexical equality is tried first without touching the disk. weakly_canonical then resolves
  // symlinks and "..", and an error on either side counts as different.
  if (a.lexically_normal() == b.lexically_normal()) return true;
  std::error_code ec1, ec2;
  const fs::path ca = fs::weakly_canonical(a, ec1), cb = fs::weakly_canonical(b, ec2);
  return !ec1 && !ec2 && ca == cb;
}

bool IsReadOnly(const fs::path& file) {
  // Any failure of access(W_OK), including a missing file, counts as read-only.
  return access(file.c_str(), W_OK) != 0;
}

std::string WithSkinExtension(const std::string& name) {
  const std::string extension = fs::path(name).extension().string();
  // The extension is compared without case: "Blue.SKN" stays, "Blue" becomes "Blue.skn", and
  // "Blue.bak" becomes "Blue.bak.skn".
  return EqualsNoCase(extension, ".skn") ? name : name + ".skn";
}

}  // namespace

bool IsSafeSkinName(const std::string& name) {
  if (TrimBlanks(name).empty() || name == ".") return false;
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) return false;
  // Any "..", even inside "a..b", is refused.
  if (name.find("..") != std::string::npos) return false;
  return name.find('\0') == std::string::npos;
}

TSkinInstallResult InstallSkinFile(const fs::path& file, const fs::path& skinFolder,
                                   TSkinInstallTarget& target, TUserAsker& ask) {
  const std::string fileName = file.filename().string();
  // A bare file name has an empty parent and is compared as the current folder.
  if (SameFolder(file.parent_path().empty() ? fs::path(".") : file.parent_path(), skinFolder)) {
    target.LoadSkinFile(file.string());
    target.SkinListChanged();
    return TSkinInstallResult::Applied;
  }
  // Only a skin is installed: read and check it before anything else.
  std::string bytes, error;
  // Reading is capped at the same limit as inflating.
  if (!ReadWholeFile(file, bytes, &error, kMaxSkinTextBytes)) {
    ask.ShowError(FormatText(Tr("Impossible de lire le skin [%s] : %s"), {file.string(), error}));
    return TSkinInstallResult::NotASkin;
  }
  {
    // The probe only validates and is destroyed before the user is asked anything.
    TMetaSkinFormFile probe;
    if (!probe.LoadFromBytes(bytes, file, &error)) {
      ask.ShowError(error);
      return TSkinInstallResult::NotASkin;
    }
  }
  if (!ask.Confirm(FormatText(Tr("Voulez vous installer le skin [%s] ?"), {fileName})))
    return TSkinInstallResult::Declined;

  std::string name = fileName;
  fs::path destination;
  for (;;) {
    bool askName = false;
    if (!IsSafeSkinName(name)) {
      ask.ShowError(FormatText(Tr("Nom de skin invalide : [%s]"), {name}));
      askName = true;
    } else {
      destination = skinFolder / WithSkinExtension(name);
      std::error_code ec;
      // symlink_status makes a dangling symlink count as existing, so it is never written through.
      if (!fs::exists(fs::symlink_status(destination, ec))) break;
      // A read-only file, or anything that is not a regular file, cannot be replaced, and a new
      // name is asked for.
      if (IsReadOnly(destination) || !fs::is_regular_file(destination, ec)) {
        ask.ShowMessage(
            Tr("Un skin portant ce nom existe déja et celui-ci est en lecture seule. Vous devez "
               "donner un autre nom au nouveau skin afin de pouvoir l'installer"));
        askName = true;
      } else if (ask.Confirm(Tr("Un autre skin portant le même nom existe déja, souhaitez vous le "
                                "remplacer ?"))) {
        break;
      } else {
        askName = true;
      }
    }
    if (askName) {
      // The prompt starts from the current name without its extension: "Blue.skn" shows "Blue".
      std::string typed = fs::path(name).stem().string();
      if (!ask.InputText(FormatText(Tr("Import du skin [%s]"), {fileName}), Tr("Nouveau nom : "),
                         typed))
        return TSkinInstallResult::Cancelled;
      // The answer is trimmed, and the loop checks it again, so an empty answer is refused and
      // asked again.
      name = std::string(TrimBlanks(typed));
    }
  }

  std::string why;
  // The bytes already checked are the ones written, so what is installed is what was validated;
  // mode 0644.
  if (!WriteFileAtomically(destination, bytes, 0644, &why)) {
    ask.ShowError(FormatText(Tr("Echec de la copie du skin dans [%s] !"), {skinFolder.string()}));
    return TSkinInstallResult::CopyFailed;
  }
  // Captured before loading the new skin; an empty value means no skin, which LoadSkinFile accepts
  // when reverting.
  const std::string previous = target.CurrentSkinFile();
  target.LoadSkinFile(destination.string());
  TSkinInstallResult result = TSkinInstallResult::Installed;
  if (!ask.Confirm(Tr("Garder ce skin ? (non pour revenir au skin précédent)"))) {
    target.LoadSkinFile(previous);
    result = TSkinInstallResult::Reverted;
  }
  target.SkinListChanged();
  return result;
}

}  // namespace zova
