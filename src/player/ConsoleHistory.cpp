#include "player/ConsoleHistory.h"

#include "common/AppPaths.h"
#include "common/AtomicFile.h"
#include "common/FunLib.h"
#include "common/SecretMask.h"

namespace zova {

namespace {

// A history far larger than kMaxLines lines of instructions is no history.
constexpr size_t kMaxFileBytes = size_t(16) << 20;
// One typed line at most (longer ones are not kept).
constexpr size_t kMaxLineBytes = 4096;

}  // namespace

std::filesystem::path TConsoleHistory::DefaultFile() {
  return AppPaths::DataDir() / "ConsoleHistory.txt";
}

TConsoleHistory::TConsoleHistory(std::filesystem::path file) : file_(std::move(file)) {}

void TConsoleHistory::Load() {
  lines_.clear();
  std::string bytes;
  if (!ReadWholeFile(file_, bytes, nullptr, kMaxFileBytes)) return;
  const std::string text = TextToUtf8(bytes);
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.size() <= kMaxLineBytes && line.find('\0') == std::string::npos)
      lines_.push_back(std::move(line));
    pos = end + 1;
  }
  if (lines_.size() > kMaxLines)
    lines_.erase(lines_.begin(), lines_.end() - static_cast<std::ptrdiff_t>(kMaxLines));
}

bool TConsoleHistory::Save(std::string* error) const {
  std::string text;
  for (const std::string& line : lines_) {
    text += line;
    text += '\n';
  }
  return WriteFileAtomically(file_, text, 0600, error);
}

void TConsoleHistory::Add(const std::string& typed) {
  if (typed.empty() || typed.size() > kMaxLineBytes) return;
  // One line each: line breaks inside would split it on reading.
  std::string line = MaskSecrets(typed);
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  if (!lines_.empty() && lines_.back() == line) return;
  lines_.push_back(std::move(line));
  if (lines_.size() > kMaxLines) lines_.erase(lines_.begin());
}

}  // namespace zova
