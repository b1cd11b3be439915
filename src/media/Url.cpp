#include "media/Url.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "common/FunLib.h"

namespace zova {

namespace {

std::string Decode(std::string_view text, bool plusAsBlank) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+' && plusAsBlank) {
      out += ' ';
    } else if (c == '%' && i + 1 < text.size() && HexDigitValue(text[i + 1]) >= 0) {
      int high = HexDigitValue(text[i + 1]);
      int low = i + 2 < text.size() ? HexDigitValue(text[i + 2]) : -1;
      if (low >= 0) {
        out += static_cast<char>(high * 16 + low);
        i += 2;
      } else if (i + 2 < text.size() && (text[i + 2] == 'H' || text[i + 2] == 'h')) {
        out += static_cast<char>(high);
        i += 2;
      } else {
        out += c;
      }
    } else {
      out += c;
    }
  }
  return out;
}

std::string ExtensionOf(std::string_view path) {
  size_t slash = path.rfind('/');
  size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  return std::string(path.substr(dot + 1, 20));
}

// Where the authority of an address starts: after "scheme:" and "//".
size_t AuthorityStart(std::string_view text, size_t colon) {
  size_t start = colon + 1;
  if (text.substr(start, 2) == "//") start += 2;
  return start;
}

int ParsePort(std::string_view text) {
  if (text.empty() || text.size() > 5) return -1;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value <= 65535 ? value : -1;
}

}  // namespace

void ClearUrl(TRUrl& url) {
  url = TRUrl();
}

bool ParseUrl(std::string_view text, TRUrl& url) {
  ClearUrl(url);
  url.Url = Decode(text, false);
  size_t colon = text.find(':');
  if (colon == std::string_view::npos) return false;
  url.Scheme = std::string(text.substr(0, colon + 1));
  size_t start = AuthorityStart(text, colon);
  size_t end = text.find('/', start);
  if (end == std::string_view::npos) end = text.size();
  std::string_view authority = text.substr(start, end - start);

  size_t at = authority.rfind('@');
  if (at != std::string_view::npos) {
    std::string_view userInfo = authority.substr(0, at);
    size_t sep = userInfo.find(':');
    if (sep != std::string_view::npos) {
      url.User = Decode(userInfo.substr(0, sep), false);
      url.Password = Decode(userInfo.substr(sep + 1), false);
    } else {
      url.User = Decode(userInfo, false);
    }
    authority.remove_prefix(at + 1);
  }
  size_t portColon = std::string_view::npos;
  if (!authority.empty() && authority.front() == '[') {
    size_t close = authority.find(']');
    if (close != std::string_view::npos && close + 1 < authority.size() &&
        authority[close + 1] == ':')
      portColon = close + 1;
  } else {
    portColon = authority.find(':');
  }
  if (portColon != std::string_view::npos) {
    url.Host = Decode(authority.substr(0, portColon), false);
    url.Port = ParsePort(authority.substr(portColon + 1));
  } else {
    url.Host = Decode(authority, false);
  }

  std::string_view rest = end < text.size() ? text.substr(end + 1) : std::string_view();
  size_t query = rest.find('?');
  size_t fragment = rest.find('#');
  if (query != std::string_view::npos && fragment != std::string_view::npos) {
    url.Path = Decode(rest.substr(0, std::min(query, fragment)), false);
    return false;
  }
  url.Path = Decode(rest, false);
  url.Extension = ExtensionOf(url.Path);
  url.Valid = true;
  return true;
}

bool LocalPathToUrl(std::string_view path, TRUrl& url) {
  ClearUrl(url);
  if (path.empty()) return false;
  std::string absolute(path);
  if (absolute.front() != '/') {
    std::error_code ec;
    std::filesystem::path cwd = std::filesystem::current_path(ec);
    if (ec) return false;
    absolute = (cwd / absolute).string();
  }
  size_t first = absolute.find_first_not_of('/');
  if (first == std::string::npos) return false;
  url.Scheme = "file:";
  url.Path = absolute.substr(first);
  url.Extension = ExtensionOf(url.Path);
  url.Url = "file:///" + url.Path;
  url.Valid = true;
  return true;
}

std::string UrlToLocalPath(const TRUrl& url) {
  if (url.Scheme != "file:") return {};
  if (!url.Host.empty() && url.Host != "localhost") return {};
  if (url.Path.find('\0') != std::string::npos) return {};
  return "/" + url.Path;
}

std::string UrlEncode(std::string_view text, bool spaceAsPlus) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c == ' ') {
      out += spaceAsPlus ? "+" : "%20";
    } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '.' || c == '/' || c == ':' || c == '@' || c == '_') {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string UrlDecode(std::string_view text) {
  return Decode(text, true);
}

bool HasCredentials(const TRUrl& url) {
  return !url.User.empty() || !url.Password.empty();
}

std::string MaskCredentials(std::string_view address) {
  size_t colon = address.find(':');
  if (colon == std::string_view::npos) return std::string(address);
  size_t start = AuthorityStart(address, colon);
  if (start == colon + 1) return std::string(address);  // no "//": no authority
  size_t end = address.find('/', start);
  if (end == std::string_view::npos) end = address.size();
  std::string_view authority = address.substr(start, end - start);
  size_t at = authority.rfind('@');
  if (at == std::string_view::npos) return std::string(address);
  std::string_view userInfo = authority.substr(0, at);
  size_t sep = userInfo.find(':');
  std::string masked =
      sep == std::string_view::npos ? "***" : std::string(userInfo.substr(0, sep)) + ":***";
  return std::string(address.substr(0, start)) + masked + std::string(address.substr(start + at));
}

}  // namespace zova
