#pragma once

#include <string>
#include <vector>

class QMimeData;

namespace zova {

// The names of what a file manager dropped, in its order: local files and
// folders as the bytes of their paths (percent-decoded from the URI list
// itself, so names in any encoding and of any length stay whole), other
// addresses (http://...) as they were written. Plain text holding one name
// per line counts when there is no URI list.
std::vector<std::string> DroppedNames(const QMimeData& data);

// One "text/uri-list" body decoded as above (comment lines skipped).
std::vector<std::string> NamesFromUriList(const std::string& list);

}  // namespace zova
