#pragma once

#include <filesystem>
#include <string>

namespace zova {

// The translation of a user-visible text. Texts are written in French in the
// code and serve as message ids of the gettext domain "zova"; a text without
// a translation in the current language comes back unchanged. GUI code wraps
// the result with QString::fromUtf8.
const char* Tr(const char* text);

// Selects the interface language: `language` ("en", "fr", ...; empty: the
// environment's, from LANGUAGE, LC_ALL, LC_MESSAGES, LANG) with its
// catalogue LANGUAGE/LC_MESSAGES/zova.mo under `localeDir`. French, the
// language of the message ids, needs no catalogue. Texts asked for after
// this come in the new language.
void SelectLanguage(const std::string& language, const std::filesystem::path& localeDir);
// The language selected last ("" before any).
std::string SelectedLanguage();

}  // namespace zova
