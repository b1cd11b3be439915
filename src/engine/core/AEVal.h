#pragma once

namespace zova {

// Base of the value objects through which clients read an engine variable's
// state (audio groups, channels, playlists). A variable owns its value and
// hands out the pointer; clients read the fields directly.
class TAEVal {
 public:
  virtual ~TAEVal() = default;
};

}  // namespace zova
