/*
 * Turns drag-and-drop data into a list of names. A text/uri-list body is tried first, then Qt's
 * parsed URLs, then plain text. Each line or URL becomes either the raw bytes of a local path or
 * the address exactly as written.
 */
#include "player/windows/DroppedNames.h"

#include <QMimeData>
#include <QUrl>

#include "common/FunLib.h"

namespace zova {

namespace {

std::string PercentDecoded(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // A '%' needs two more characters, both with a non-negative hex value, otherwise it is copied
    // unchanged. Example: "%2F" gives 2*16+15 = 47, one byte, while "%4" at the end or "%zz" stay
    // as they are.
    if (text[i] == '%' && i + 2 < text.size()) {
      const int hi = HexDigitValue(text[i + 1]), lo = HexDigitValue(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

// "file:///path", "file://localhost/path" or "file:/path": the path's bytes.
bool LocalPath(const std::string& uri, std::string& path) {
  if (uri.compare(0, 5, "file:") != 0) return false;
  std::string rest = uri.substr(5);
  if (rest.compare(0, 2, "//") == 0) {
    const size_t slash = rest.find('/', 2);
    const std::string host = rest.substr(2, slash == std::string::npos ? slash : slash - 2);
    if (!host.empty() && host != "localhost") return false;
    rest = slash == std::string::npos ? "/" : rest.substr(slash);
  }
  path = PercentDecoded(rest);
  return true;
}

std::string TrimLineEnd(std::string line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  return line;
}

}  // namespace

std::vector<std::string> NamesFromUriList(const std::string& list) {
  std::vector<std::string> names;
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find('\n', start);
    if (end == std::string::npos) end = list.size();
    const std::string line = TrimLineEnd(list.substr(start, end - start));
    start = end + 1;
    // Lines are split on '\n' with trailing '\r' removed, so CRLF bodies work; empty lines and
    // lines starting with '#' are skipped.
    if (line.empty() || line[0] == '#') continue;
    std::string path;
    names.push_back(LocalPath(line, path) ? path : line);
  }
  return names;
}

std::vector<std::string> DroppedNames(const QMimeData& data) {
  const QString uriList = QStringLiteral("text/uri-list");
  if (data.hasFormat(uriList)) {
    const QByteArray bytes = data.data(uriList);
    // The string is built from the byte count so the body is taken whole, zero bytes included.
    return NamesFromUriList(std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
  }
  if (data.hasUrls()) {
    std::vector<std::string> names;
    for (const QUrl& url : data.urls()) {
      const QByteArray encoded = url.toEncoded();
      std::string path;
      const std::string text(encoded.constData(), static_cast<size_t>(encoded.size()));
      // toEncoded keeps the percent escapes, so LocalPath decodes the path itself into raw bytes;
      // anything that is not a local file is kept in its encoded form.
      names.push_back(LocalPath(text, path) ? path : text);
    }
    return names;
  }
  if (data.hasText()) return NamesFromUriList(data.text().toStdString());
  return {};
}

}  // namespace zova
