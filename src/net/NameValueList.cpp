#include "net/NameValueList.h"

#include "common/FunLib.h"

namespace zova {

namespace {

bool IsBlank(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return u >= 1 && u <= ' ';
}

}  // namespace

bool TNameValueList::Find(std::string_view name, std::string& value) const {
  for (const auto& item : items_) {
    size_t eq = item.find('=');
    if (eq == std::string::npos) continue;
    if (EqualsNoCase(std::string_view(item).substr(0, eq), name)) {
      value = item.substr(eq + 1);
      return true;
    }
  }
  return false;
}

std::string TNameValueList::Value(std::string_view name) const {
  std::string value;
  Find(name, value);
  return value;
}

void TNameValueList::SetDelimitedText(std::string_view text) {
  items_.clear();
  if (size_t zero = text.find('\0'); zero != std::string_view::npos) text = text.substr(0, zero);
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && IsBlank(text[i])) ++i;
  while (i < n) {
    std::string item;
    if (text[i] == '"') {
      ++i;
      while (i < n) {
        if (text[i] == '"') {
          if (i + 1 < n && text[i + 1] == '"') {
            item += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        item += text[i++];
      }
    } else {
      size_t start = i;
      while (i < n && !IsBlank(text[i]) && text[i] != ',') ++i;
      item.assign(text.substr(start, i - start));
    }
    items_.push_back(std::move(item));
    while (i < n && IsBlank(text[i])) ++i;
    if (i < n && text[i] == ',') {
      if (i + 1 == n) items_.emplace_back();
      do ++i;
      while (i < n && IsBlank(text[i]));
    }
  }
}

void TNameValueList::SetText(std::string_view text) {
  items_.clear();
  size_t i = 0;
  while (i < text.size()) {
    size_t end = text.find_first_of("\r\n", i);
    if (end == std::string_view::npos) end = text.size();
    items_.emplace_back(text.substr(i, end - i));
    i = end;
    if (i < text.size() && text[i] == '\r') ++i;
    if (i < text.size() && text[i] == '\n') ++i;
  }
}

}  // namespace zova
