#include "player/AEAutoCompletion.h"

#include <algorithm>

#include "engine/core/CommandTokens.h"

namespace zova {

namespace {

const std::vector<std::string> kTimeWords = {"*", "+", "I", "I*", "I+"};

int IndexOf(const std::vector<std::string>& list, std::string_view item) {
  const auto it = std::find(list.begin(), list.end(), item);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

bool IsNonNegativeInteger(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

const std::vector<std::string>& TAEAutoCompletion::CommandWords() {
  static const std::vector<std::string> words = [] {
    std::vector<std::string> list;
    for (const TCstInstToToken& entry : kCommandTokens) list.emplace_back(entry.name);
    return list;
  }();
  return words;
}

void TAEAutoCompletion::SetInput(std::string_view text) {
  if (text == lastInput_) return;
  index_ = -1;
  lastInput_ = std::string(text);
  Analyse(text);
}

void TAEAutoCompletion::Analyse(std::string_view text) {
  prefix_.clear();
  fragment_.clear();
  completable_ = false;
  if (text.empty()) return;

  // 1. An id in square brackets first.
  size_t start = 0;  // where the time field begins
  if (text.front() == '[') {
    const size_t close = text.find(']');
    if (close == std::string_view::npos || close < 1) return;
    start = close + 1;
  }
  const size_t a = text.find(':', start);
  if (a == std::string_view::npos) {
    // 3. The time field is being typed.
    const std::string_view f = text.substr(start);
    if (f.empty() || f == "*" || f == "+" || f == "I" || f == "I*" || f == "I+") {
      candidates_ = kTimeWords;
      index_ = IndexOf(candidates_, f);
    } else if (IsNonNegativeInteger(f)) {
      candidates_.clear();
      for (const std::string& word : kTimeWords) candidates_.push_back(word + std::string(f));
    } else {
      // Not a time field: proposals left from another field would replace
      // it with a path or a command word.
      candidates_.clear();
    }
    prefix_ = std::string(text.substr(0, start));
    fragment_ = std::string(f);
    completable_ = true;
    return;
  }
  const size_t b = text.find(':', a + 1);
  if (b == std::string_view::npos) {
    // 4. The target.
    prefix_ = std::string(text.substr(0, a + 1));
    fragment_ = std::string(text.substr(a + 1));
    candidates_ = targets_;
    index_ = 0;
    completable_ = true;
    return;
  }
  const size_t c = text.find(':', b + 1);
  if (c == std::string_view::npos) {
    // 5. The command word.
    prefix_ = std::string(text.substr(0, b + 1));
    fragment_ = std::string(text.substr(b + 1));
    candidates_ = CommandWords();
    index_ = IndexOf(candidates_, fragment_);
    completable_ = true;
    return;
  }
  // 6. Arguments: nothing to propose.
  candidates_.clear();
  index_ = -1;
  prefix_ = std::string(text);
}

std::string TAEAutoCompletion::Current() const {
  return prefix_ + candidates_[static_cast<size_t>(index_)];
}

std::string TAEAutoCompletion::First() {
  if (candidates_.empty()) return prefix_ + fragment_;
  index_ = 0;
  return Current();
}

std::string TAEAutoCompletion::Next() {
  if (candidates_.empty()) return prefix_ + fragment_;
  const int count = static_cast<int>(candidates_.size());
  index_ = index_ + 1 >= count || index_ < -1 ? 0 : index_ + 1;
  return Current();
}

std::string TAEAutoCompletion::Previous() {
  if (candidates_.empty()) return prefix_ + fragment_;
  const int count = static_cast<int>(candidates_.size());
  index_ = index_ < 1 || index_ > count ? count - 1 : index_ - 1;
  return Current();
}

}  // namespace zova
