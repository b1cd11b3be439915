/*
 * Lists the installed translation catalogues and adds or removes the options dialog's six pages in
 * the process-wide page registry. The order of the registration calls sets the order of the items
 * in the dialog's single tab. Captions are translated when a page is registered, so a language
 * change needs UnregisterConfigPages and then RegisterConfigPages.
 */
#include "player/windows/config/ConfigPages.h"

#include <algorithm>

#include "common/AppPaths.h"
#include "common/Translate.h"
#include "player/windows/config/ConfigFrameRegList.h"
#include "player/windows/config/FraConfigAudioFile.h"
#include "player/windows/config/FraZoAEConfig.h"
#include "player/windows/config/FraZoConfigPlayer.h"
#include "player/windows/config/FraZoConfigPlayerStart.h"
#include "player/windows/config/FraZoConfigSkin.h"
#include "player/windows/config/FraZoLastFMConfig.h"

namespace zova {

std::vector<std::string> AvailableLanguages(const std::filesystem::path& localeDir) {
  namespace fs = std::filesystem;
  // An empty argument falls back to the "locale" folder of the shipped data.
  const fs::path folder = localeDir.empty() ? AppPaths::ShippedDataDir() / "locale" : localeDir;
  std::vector<std::string> languages;
  std::error_code ec;
  // The error code ends the loop instead of throwing, so a missing or unreadable folder gives a
  // short or empty list. A subfolder counts only if it holds LC_MESSAGES/zova.mo, and the
  // subfolder's own name is the language.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (fs::is_regular_file(it->path() / "LC_MESSAGES" / "zova.mo", ec))
      languages.push_back(it->path().filename().string());
  // Directory iteration order is unspecified, so the list is sorted to keep it stable.
  std::sort(languages.begin(), languages.end());
  return languages;
}

void RegisterConfigPages() {
  TZoConfigFrameRegList& list = TZoConfigFrameRegList::Instance();
  // The group is translated once and shared, so all six items fall into one tab of the dialog's
  // bar.
  const std::string group = Tr("Section");
  // The registry refuses a section that is already registered. Calling this twice without
  // UnregisterConfigPages leaves the first captions in place.
  list.RegisterConfigFrame("Player", group, Tr("Apparence"), 11, TfraZoConfigPlayer::Class());
  list.RegisterConfigFrame("Player2", group, Tr("Arret/Démarrage"), 9,
                           TfraZoConfigPlayerStart::Class());
  list.RegisterConfigFrame("AudioFile", group, Tr("Associations"), 2, TfraConfigAudioFile::Class());
  list.RegisterConfigFrame("AudioEngine", group, Tr("Moteur audio"), 4, TFraZoAEConfig::Class());
  list.RegisterConfigFrame("LastFM", group, Tr("LastFM"), 10, TFraZoLastFMConfig::Class());
  list.RegisterConfigFrame("Librairie de skin", group, Tr("Editeur de Skins"), 7,
                           TfraZoConfigSkin::Class());
}

void UnregisterConfigPages() {
  TZoConfigFrameRegList& list = TZoConfigFrameRegList::Instance();
  // Records are removed by class rather than by section, so each page's record goes whatever
  // language its caption was in.
  for (const TZoConfigFrameClass* c :
       {&TfraZoConfigPlayer::Class(), &TfraZoConfigPlayerStart::Class(),
        &TfraConfigAudioFile::Class(), &TFraZoAEConfig::Class(), &TFraZoLastFMConfig::Class(),
        &TfraZoConfigSkin::Class()})
    list.UnregisterConfigFrame(*c);
}

}  // namespace zova
