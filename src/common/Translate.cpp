#include "common/Translate.h"

#include <libintl.h>

namespace zova {

const char* Tr(const char* text) {
  return dgettext("zova", text);
}

}  // namespace zova
