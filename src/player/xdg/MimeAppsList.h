#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zova {

// A "mimeapps.list" edited in place: the lines that are not changed stay
// byte for byte as they were (other applications' entries, comments, other
// groups, their order), and only the keys the player sets are rewritten.
class TMimeAppsList {
 public:
  static constexpr const char* kDefaults = "Default Applications";
  static constexpr const char* kAdded = "Added Associations";

  explicit TMimeAppsList(std::string_view text = {});

  // The applications of `type` in `group`, in order (empty entries dropped).
  std::vector<std::string> Applications(std::string_view group, std::string_view type) const;
  // Puts `id` first in the list of `type` in `group`, keeping the other
  // applications after it (the group is appended when missing).
  void Prepend(std::string_view group, std::string_view type, std::string_view id);
  // Takes `id` out of every list of `group`; keys left empty are removed.
  void RemoveApplication(std::string_view group, std::string_view id);

  std::string Text() const;
  bool Changed() const { return changed_; }

 private:
  struct TLine {
    std::string text;   // as read, or as rewritten
    std::string group;  // the group the line belongs to
    std::string key;    // empty for groups, comments and blanks
  };
  static std::vector<std::string> SplitList(std::string_view value);
  static std::string JoinList(const std::vector<std::string>& list);
  int FindKey(std::string_view group, std::string_view key) const;

  std::vector<TLine> lines_;
  bool endsWithNewline_ = true;
  bool changed_ = false;
};

}  // namespace zova
