#include "cli/XmlLayoutEdit.h"

#include <vector>

#include "common/FunLib.h"

namespace zova::cli {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Where an element stands: [begin, tagEnd) is its start tag, [begin, end)
// the whole element.
struct TElementSpan {
  size_t begin = 0, tagEnd = 0, end = std::string_view::npos;
};

// The end of the start tag that begins at `at` (after its ">"), quotes
// honoured; npos when it does not end.
size_t StartTagEnd(std::string_view text, size_t at) {
  char quote = 0;
  for (size_t i = at + 1; i < text.size(); ++i) {
    const char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i + 1;
    }
  }
  return std::string_view::npos;
}

// The spans of the elements in the order of their start tags, up to the one
// numbered `wanted` and its end; false when the text breaks off before.
bool ScanElements(std::string_view text, int wanted, std::vector<TElementSpan>& spans) {
  std::vector<size_t> open;
  size_t i = 0;
  auto skipPast = [&](std::string_view marker) {
    const size_t at = text.find(marker, i);
    if (at == std::string_view::npos) return false;
    i = at + marker.size();
    return true;
  };
  while ((i = text.find('<', i)) != std::string_view::npos) {
    const std::string_view rest = text.substr(i);
    if (rest.starts_with("<?")) {
      if (!skipPast("?>")) return false;
    } else if (rest.starts_with("<!--")) {
      if (!skipPast("-->")) return false;
    } else if (rest.starts_with("<![CDATA[")) {
      if (!skipPast("]]>")) return false;
    } else if (rest.starts_with("<!")) {
      // A document type, with its internal subset in brackets.
      const size_t bracket = text.find('[', i), close = text.find('>', i);
      if (bracket != std::string_view::npos && bracket < close) {
        i = bracket;
        if (!skipPast("]")) return false;
      }
      if (!skipPast(">")) return false;
    } else if (rest.starts_with("</")) {
      if (!skipPast(">")) return false;
      if (open.empty()) return false;
      spans[open.back()].end = i;
      open.pop_back();
    } else {
      TElementSpan span;
      span.begin = i;
      span.tagEnd = StartTagEnd(text, i);
      if (span.tagEnd == std::string_view::npos) return false;
      i = span.tagEnd;
      const bool empty = span.tagEnd >= 2 && text[span.tagEnd - 2] == '/';
      if (empty) span.end = span.tagEnd;
      spans.push_back(span);
      if (!empty) open.push_back(spans.size() - 1);
    }
    if (wanted >= 0 && static_cast<int>(spans.size()) > wanted &&
        spans[static_cast<size_t>(wanted)].end != std::string_view::npos)
      return true;
  }
  return false;
}

struct TAttributeSpan {
  size_t blankBegin = 0;  // the blanks before the name
  size_t nameBegin = 0;
  size_t valueBegin = 0, valueEnd = 0;  // inside the quotes
  char quote = '"';
};

// The attributes of a start tag; false when it cannot be read.
bool ScanAttributes(std::string_view text, const TElementSpan& tag,
                    std::vector<std::pair<std::string, TAttributeSpan>>& out,
                    size_t& lastAttributeEnd) {
  size_t i = tag.begin + 1;
  while (i < tag.tagEnd && !IsBlank(text[i]) && text[i] != '>' && text[i] != '/') ++i;
  lastAttributeEnd = i;
  while (true) {
    TAttributeSpan span;
    span.blankBegin = i;
    while (i < tag.tagEnd && IsBlank(text[i])) ++i;
    if (i >= tag.tagEnd) return false;
    if (text[i] == '>' || text[i] == '/') return true;
    span.nameBegin = i;
    while (i < tag.tagEnd && !IsBlank(text[i]) && text[i] != '=' && text[i] != '>') ++i;
    const std::string name(text.substr(span.nameBegin, i - span.nameBegin));
    while (i < tag.tagEnd && IsBlank(text[i])) ++i;
    if (i >= tag.tagEnd || text[i] != '=') return false;
    ++i;
    while (i < tag.tagEnd && IsBlank(text[i])) ++i;
    if (i >= tag.tagEnd || (text[i] != '"' && text[i] != '\'')) return false;
    span.quote = text[i];
    span.valueBegin = ++i;
    while (i < tag.tagEnd && text[i] != span.quote) ++i;
    if (i >= tag.tagEnd) return false;
    span.valueEnd = i++;
    lastAttributeEnd = i;
    out.emplace_back(name, span);
  }
}

std::string EscapeAttribute(std::string_view value, char quote) {
  std::string out;
  for (char c : value) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == quote)
      out += quote == '"' ? "&quot;" : "&apos;";
    else
      out += c;
  }
  return out;
}

}  // namespace

std::optional<std::string> ApplyXmlLayoutEdit(std::string_view text, const TXmlLayoutEdit& edit) {
  if (edit.element < 0) return std::nullopt;
  std::vector<TElementSpan> spans;
  if (!ScanElements(text, edit.element, spans) || static_cast<int>(spans.size()) <= edit.element)
    return std::nullopt;
  const TElementSpan& element = spans[static_cast<size_t>(edit.element)];
  if (element.end == std::string_view::npos) return std::nullopt;
  std::string out(text);
  if (edit.kind == TXmlLayoutEdit::TKind::ReplaceElement) {
    out.replace(element.begin, element.end - element.begin, edit.value);
    return out;
  }
  std::vector<std::pair<std::string, TAttributeSpan>> attributes;
  size_t lastEnd = 0;
  if (!ScanAttributes(text, element, attributes, lastEnd)) return std::nullopt;
  for (const auto& [name, span] : attributes) {
    if (!EqualsNoCase(name, edit.name)) continue;
    if (edit.kind == TXmlLayoutEdit::TKind::DeleteAttribute)
      out.erase(span.blankBegin, span.valueEnd + 1 - span.blankBegin);
    else
      out.replace(span.valueBegin, span.valueEnd - span.valueBegin,
                  EscapeAttribute(edit.value, span.quote));
    return out;
  }
  if (edit.kind == TXmlLayoutEdit::TKind::DeleteAttribute) return out;
  // A new attribute comes after the last one, in the quotes the tag uses.
  const char quote = attributes.empty() ? '"' : attributes.back().second.quote;
  out.insert(lastEnd, " " + edit.name + "=" + quote + EscapeAttribute(edit.value, quote) + quote);
  return out;
}

}  // namespace zova::cli
