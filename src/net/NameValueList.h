#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zova {

// A list of text items, some of the form name=value, as the network services
// answer them. A value is found by its name compared without regard to
// (ASCII) case; it is everything after the item's first "=".
class TNameValueList {
 public:
  void Clear() { items_.clear(); }
  void Add(std::string item) { items_.push_back(std::move(item)); }
  size_t Count() const { return items_.size(); }
  bool Empty() const { return items_.empty(); }
  const std::string& operator[](size_t index) const { return items_[index]; }
  const std::vector<std::string>& Items() const { return items_; }

  // The value of the first item named `name`; false when there is none.
  bool Find(std::string_view name, std::string& value) const;
  // The value of `name`, empty when missing.
  std::string Value(std::string_view name) const;

  // Replaces the items with those of a delimited answer: items are separated
  // by commas and by runs of characters 1 to 32 (blanks, tabs, line ends); an
  // item that begins with a double quote runs to its closing quote (two
  // quotes inside stand for one); two commas in a row give an empty item, as
  // does a comma at the very end. A zero byte ends the text. So a value
  // holding a blank is cut at the blank.
  void SetDelimitedText(std::string_view text);
  // Replaces the items with the lines of `text` (ended by LF, CR or CR LF).
  void SetText(std::string_view text);

 private:
  std::vector<std::string> items_;
};

}  // namespace zova
