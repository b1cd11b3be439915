#pragma once

namespace zova {

// The translation of a user-visible text. Texts are written in French in the
// code and serve as message ids of the gettext domain "zova"; a text without
// a translation in the current language comes back unchanged. GUI code wraps
// the result with QString::fromUtf8.
const char* Tr(const char* text);

}  // namespace zova
