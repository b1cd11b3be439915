#include "net/UrlEncoding.h"

#include "common/FunLib.h"

namespace zova {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void AppendEscape(std::string& out, unsigned char c) {
  out += '%';
  out += kHex[c >> 4];
  out += kHex[c & 15];
}

bool IsSecretName(std::string_view name) {
  std::string lower = AsciiLower(name);
  for (std::string_view word : {"pass", "pwd", "session", "token", "key", "secret", "auth"})
    if (lower.find(word) != std::string::npos) return true;
  return lower == "sk";
}

}  // namespace

std::string PercentEncode(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 3);
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
      out += ch;
    else
      AppendEscape(out, c);
  }
  return out;
}

std::string EncodeUrlForRequest(std::string_view url) {
  std::string out;
  out.reserve(url.size());
  for (char ch : url) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c <= ' ' || c >= 0x7F)
      AppendEscape(out, c);
    else
      out += ch;
  }
  return out;
}

std::string RedactUrlForLog(std::string_view url) {
  std::string out;
  // User information: "scheme://user:password@host" keeps the user name.
  size_t authority = url.find("://");
  size_t rest = 0;
  if (authority != std::string_view::npos) {
    authority += 3;
    size_t end = url.find_first_of("/?#", authority);
    if (end == std::string_view::npos) end = url.size();
    std::string_view hostPart = url.substr(authority, end - authority);
    size_t at = hostPart.rfind('@');
    out.append(url.substr(0, authority));
    if (at != std::string_view::npos) {
      std::string_view user = hostPart.substr(0, at);
      size_t colon = user.find(':');
      out.append(user.substr(0, colon));
      if (colon != std::string_view::npos) out += ":***";
      out += '@';
      out.append(hostPart.substr(at + 1));
    } else {
      out.append(hostPart);
    }
    rest = end;
  }
  size_t question = url.find('?', rest);
  if (question == std::string_view::npos) {
    out.append(url.substr(rest));
    return out;
  }
  out.append(url.substr(rest, question + 1 - rest));
  size_t fragment = url.find('#', question);
  std::string_view query =
      url.substr(question + 1, fragment == std::string_view::npos ? std::string_view::npos
                                                                  : fragment - question - 1);
  size_t start = 0;
  while (true) {
    size_t amp = query.find('&', start);
    std::string_view item = query.substr(start, amp == std::string_view::npos ? amp : amp - start);
    size_t eq = item.find('=');
    if (eq != std::string_view::npos && IsSecretName(item.substr(0, eq))) {
      out.append(item.substr(0, eq + 1));
      out += "***";
    } else {
      out.append(item);
    }
    if (amp == std::string_view::npos) break;
    out += '&';
    start = amp + 1;
  }
  if (fragment != std::string_view::npos) out.append(url.substr(fragment));
  return out;
}

}  // namespace zova
