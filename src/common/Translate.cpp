#include "common/Translate.h"

#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

// glibc's counter of catalogue changes: gettext's cache of translations is
// dropped when it moves (the documented way after changing LANGUAGE).
extern "C" int _nl_msg_cat_cntr;

namespace zova {

namespace {

std::string gSelected;

std::string EnvironmentLanguage() {
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    std::string language(value);
    // "en_GB.UTF-8@euro" → "en_GB"; a LANGUAGE list keeps its first entry.
    language = language.substr(0, language.find_first_of(":.@"));
    if (language == "C" || language == "POSIX") return {};
    return language;
  }
  return {};
}

}  // namespace

const char* Tr(const char* text) {
  return dgettext("zova", text);
}

void SelectLanguage(const std::string& language, const std::filesystem::path& localeDir) {
  bindtextdomain("zova", localeDir.c_str());
  bind_textdomain_codeset("zova", "UTF-8");
  std::string chosen = language.empty() ? EnvironmentLanguage() : language;
  // gettext ignores LANGUAGE under the "C" locale: messages then take the
  // C locale with UTF-8, which honours it.
  const char* messages = std::setlocale(LC_MESSAGES, nullptr);
  if (messages == nullptr || std::strcmp(messages, "C") == 0 || std::strcmp(messages, "POSIX") == 0)
    std::setlocale(LC_MESSAGES, "C.UTF-8");
  // "fr" and the unknown fall back to the message ids, which are French.
  setenv("LANGUAGE", chosen.empty() ? "fr" : chosen.c_str(), 1);
  ++_nl_msg_cat_cntr;
  gSelected = chosen;
}

std::string SelectedLanguage() {
  return gSelected;
}

}  // namespace zova
