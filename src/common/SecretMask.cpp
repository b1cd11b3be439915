#include "common/SecretMask.h"

#include <array>
#include <cctype>

namespace zova {

namespace {

// Names whose values are secrets (lower case).
constexpr std::array<std::string_view, 10> kSecretNames = {
    "password", "passwd", "pwd",        "passwordmd5", "pass",
    "session",  "sk",     "sessionkey", "session_key", "secret"};

bool IsNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-';
}

bool IsSecretName(std::string_view name) {
  for (std::string_view secret : kSecretNames) {
    if (secret.size() != name.size()) continue;
    bool same = true;
    for (size_t i = 0; i < name.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(name[i])) == secret[i];
    if (same) return true;
  }
  return false;
}

// Where a value given as name=value ends.
bool EndsValue(char c) {
  return c == '&' || c == ';' || c == ',' || c == '"' || c == '\'' || c == '<' || c == '>' ||
         static_cast<unsigned char>(c) <= ' ';
}

// Masks "user:password@" after every "://".
std::string MaskAddressPasswords(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (true) {
    const size_t scheme = text.find("://", pos);
    if (scheme == std::string_view::npos) break;
    const size_t start = scheme + 3;
    // The authority ends at the first "/", "?", "#", quote or blank.
    size_t end = start;
    while (end < text.size()) {
      const char c = text[end];
      if (c == '/' || c == '?' || c == '#' || c == '"' || c == '\'' ||
          static_cast<unsigned char>(c) <= ' ')
        break;
      ++end;
    }
    const std::string_view authority = text.substr(start, end - start);
    const size_t at = authority.rfind('@');
    const size_t colon =
        at == std::string_view::npos ? std::string_view::npos : authority.substr(0, at).find(':');
    out.append(text.substr(pos, start - pos));
    if (colon != std::string_view::npos) {
      out.append(authority.substr(0, colon + 1));
      out.append("***");
      out.append(authority.substr(at));
    } else {
      out.append(authority);
    }
    pos = end;
  }
  out.append(text.substr(pos));
  return out;
}

}  // namespace

std::string MaskSecrets(std::string_view input) {
  const std::string text = MaskAddressPasswords(input);
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c != '=' || i == 0 || !IsNameChar(text[i - 1])) {
      out.push_back(c);
      ++i;
      continue;
    }
    // The name before "=".
    size_t nameStart = i;
    while (nameStart > 0 && IsNameChar(text[nameStart - 1])) --nameStart;
    out.push_back('=');
    ++i;
    if (!IsSecretName(std::string_view(text).substr(nameStart, i - 1 - nameStart))) continue;
    // A quoted value (an XML attribute) or a bare one (a query parameter).
    if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
      const char quote = text[i];
      const size_t close = text.find(quote, i + 1);
      out.push_back(quote);
      out.append("***");
      if (close == std::string::npos) return out;
      i = close;
      continue;
    }
    size_t end = i;
    while (end < text.size() && !EndsValue(text[end])) ++end;
    if (end > i) out.append("***");
    i = end;
  }
  return out;
}

}  // namespace zova
