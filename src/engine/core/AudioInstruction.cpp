/*
 * Parses engine instruction text into timing, target, command and arguments, and reads the signed
 * 32-bit numbers of time fields. Parse marks the instruction failed first and only sets it valid
 * after the time, target and command are all read. The id and hexadecimal times share ReadHex, and
 * the arguments come from ParseArgs.
 */
#include "engine/core/AudioInstruction.h"

#include "common/FunLib.h"
#include "engine/core/AudioSession.h"

namespace zova {

namespace {

// Hexadecimal digits of at most 32 bits, wrapping into a signed value; empty
// or malformed text gives 0.
int32_t ReadHex(std::string_view digits) {
  // More than eight digits would not fit in 32 bits, so that text gives 0 as malformed.
  if (digits.empty() || digits.size() > 8) return 0;
  uint32_t value = 0;
  for (char c : digits) {
    int d = HexDigitValue(c);
    if (d < 0) return 0;
    value = (value << 4) | static_cast<uint32_t>(d);
  }
  return static_cast<int32_t>(value);
}

}  // namespace

int64_t ReadInstructionNumber(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return 0;
  int64_t value = 0;
  if (text[0] == '$') {
    text.remove_prefix(1);
    if (text.empty()) return 0;
    // A hexadecimal value wraps into 32 bits (as "$FFFFFFFF" is -1).
    int32_t v = ReadHex(text);
    // A zero or malformed hexadecimal value both end here as 0.
    if (v == 0) return 0;
    value = v;
  } else {
    for (char c : text) {
      if (c < '0' || c > '9') return 0;
      value = value * 10 + (c - '0');
      // 2147483648 is let through so that "-2147483648" can become INT32_MIN; "+2147483648" is
      // then refused below.
      if (value > 2147483648LL) return 0;  // beyond 32 bits: malformed
    }
  }
  // The sign also applies to hexadecimal: "-$FFFFFFFF" reads -1, then negated gives 1.
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) return 0;
  return value;
}

TAudioInstruction::TAudioInstruction(TAudioSession* owner) : owner_(owner) {}

void TAudioInstruction::Reset() {
  state_ = stNew;
  args_.clear();
  timing_ = itImmediate;
  time_ = 0;
  command_.clear();
  target_.clear();
  id_ = -1;
  hasId_ = false;
}

bool TAudioInstruction::Parse(std::string_view text) {
  if (text.empty()) return false;
  // Parsing again into a used instruction starts from a clean state.
  if (state_ != stNew) Reset();
  // Any early return below leaves the instruction failed.
  state_ = stFailed;
  hasId_ = false;
  id_ = -1;

  size_t pos = 0;
  if (text[0] == '[') {
    size_t close = text.find(']');
    if (close == std::string_view::npos) return false;
    hasId_ = true;
    // "[1A]" gives id 26. A malformed id reads 0 but still counts as present.
    id_ = ReadHex(text.substr(1, close - 1));
    pos = close + 1;
  }

  // Time field.
  size_t colon = text.find(':', pos);
  // An empty time field, as in ":x:PLAY", is refused.
  if (colon == std::string_view::npos || colon == pos) return false;
  std::string_view timeField = text.substr(pos, colon - pos);
  char first = timeField[0];
  if (first == '*' || first == '+' || first == 'I') {
    if (first == '*')
      timing_ = timeField.size() == 1 ? itImmediate : itDelay;
    else
      timing_ = first == '+' ? itChained : itSynchronous;
    // "*500" is a 500 ms delay; a bare "+" or "I" gets time 0. At most 30 characters of the number
    // are read.
    time_ = timeField.size() > 1 ? ReadInstructionNumber(timeField.substr(1, 30)) : 0;
  } else {
    timing_ = itAbsolute;
    time_ = ReadInstructionNumber(timeField);
  }

  // Target.
  pos = colon + 1;
  colon = text.find(':', pos);
  if (colon == std::string_view::npos) return false;
  std::string_view target = text.substr(pos, colon - pos);
  if (target.empty()) return false;  // "*::NOP" is refused
  std::string ownerPath = owner_ ? owner_->CachedPath() : std::string();
  if (target == "*") {
    target_ = ownerPath;
  } else if (target[0] != '/' && target[0] != '_') {
    target_.reserve(ownerPath.size() + 1 + target.size());
    target_ = ownerPath;
    target_ += '/';
    target_ += target;
  } else {
    target_ = target;
  }

  // Command, then the arguments.
  pos = colon + 1;
  colon = text.find(':', pos);
  if (colon == std::string_view::npos) {
    command_ = text.substr(pos);
  } else {
    command_ = text.substr(pos, colon - pos);
    // ParseArgs takes a 1-based position, so colon + 2 starts right after the colon.
    ParseArgs(text, colon + 2);
  }
  if (command_.empty()) return false;
  state_ = stValid;
  return true;
}

void TAudioInstruction::ParseArgs(std::string_view text, size_t start) {
  std::string current;
  bool escape = false, quoted = false;
  for (size_t i = start - 1; i < text.size(); ++i) {
    char c = text[i];
    if (escape) {
      switch (c) {
        case '"':
        case ':':
        case '\\':
          current += c;
          break;
        case 'n':
          current += '\n';
          // "\n" yields a newline followed by a carriage return.
          current += '\r';
          break;
        default:
          current += '~';  // an unknown escape keeps a mark, the character is dropped
          break;
      }
      escape = false;
    } else if (c == '\\') {
      escape = true;
    } else if (c == '"') {
      if (quoted) args_.push_back(std::move(current));
      current.clear();
      quoted = !quoted;
    } else if (c == ':' && !quoted) {
      args_.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
  }
  // A trailing empty argument is not added, so "CMD:a:" gives only "a".
  if (!current.empty()) args_.push_back(std::move(current));
}

}  // namespace zova
