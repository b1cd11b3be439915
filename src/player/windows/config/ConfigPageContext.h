#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zova {

class TAEDll;
class TUserAsker;
class TXdgAssociations;
class TXdgAutostart;
class TZoConfig;

// What the options pages need from the player, handed to every page the
// dialog creates. The player fills it from its settings, the desktop
// manager, its dialogs and the desktop integration; tests fill it with
// temporary files and recorders. Missing functions answer "nothing" (no
// layouts, no languages, a cancelled dialog).
struct TConfigPageContext {
  TZoConfig* Config = nullptr;
  TUserAsker* Asker = nullptr;

  // --- "Apparence".
  std::function<std::vector<std::string>()> ListLayouts;    // stored layouts, file order
  std::function<std::vector<std::string>()> ListLanguages;  // translation catalogues offered
  std::function<std::string()> CurrentLanguage;             // the language selected now

  // --- Dialogs. Empty answers mean cancelled.
  // A folder, starting in `folder`.
  std::function<std::string(const std::string& title, const std::string& folder)> ChooseFolder;
  // A file to open ("Desc|patterns|..." filters), starting in `folder`.
  std::function<std::string(const std::string& filter, const std::string& folder)> ChooseFile;
  // A colour (red in the lowest byte): true with the colour when chosen.
  std::function<bool(uint32_t& color)> ChooseColor;
  // Opens an address in the desktop's browser.
  std::function<void(const std::string& url)> OpenUrl;

  // --- "Arret/Démarrage" and "Associations": the desktop integration and
  // the command line it writes ("zova" by its full path).
  TXdgAutostart* Autostart = nullptr;
  TXdgAssociations* Associations = nullptr;
  std::string Executable;

  // --- "Editeur de Skins": the desktop's picture editors, as program paths
  // (the applications that open image files).
  std::function<std::vector<std::string>()> ListImageEditors;

  // --- "Moteur audio": the driver family probes (bass, then fmod), each
  // not yet loaded; the page loads them and keeps those that answer.
  std::function<std::vector<std::unique_ptr<TAEDll>>()> MakeDriverProbes;
  // Called after the page wrote a changed audio group or driver record, so
  // the player can offer to apply the new settings at once.
  std::function<void()> EngineSettingsChanged;

  // --- "LastFM": the service host the "Test" button talks to
  // (TAECLastFM::DefaultHost() when empty).
  std::string LastFmHost;
};

}  // namespace zova
