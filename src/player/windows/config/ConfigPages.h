#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zova {

// The languages the translation catalogues offer: the folders of
// `localeDir` (default: the shipped data's "locale") holding
// LC_MESSAGES/zova.mo, sorted.
std::vector<std::string> AvailableLanguages(const std::filesystem::path& localeDir = {});

// Registers the six pages of the options dialog in their order, all in the
// group "Section": "Apparence", "Arret/Démarrage", "Associations", "Moteur
// audio", "LastFM", "Editeur de Skins" (captions translated now).
void RegisterConfigPages();
// Takes the six out of the registry (before registering them again in
// another language).
void UnregisterConfigPages();

}  // namespace zova
