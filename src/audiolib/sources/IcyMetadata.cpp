/*
 * Splits an internet radio body into audio and metadata text and keeps the latest title. Feed
 * chooses the path: with no interval every byte is audio; once the stream is trusted, bytes go
 * straight to Parse; before that, each piece is copied raw into held_ while Parse writes its audio
 * into heldAudio_, so the piece can later go out either parsed or exactly as it came. Parse
 * alternates between runs of interval_ audio bytes, one length byte and that block's text.
 * EndBlock checks each finished block, grants trust or marks the interval bogus, and takes the
 * title through TitleOf. Finish releases raw held bytes when the body ends before trust.
 */
#include "audiolib/sources/IcyMetadata.h"

#include <algorithm>
#include <cctype>

namespace zova::audiolib {
namespace {

bool ValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    // The top bits of the lead byte give the sequence length, e.g. 0xC3 gives 2 and 0xE2 gives 3;
    // a stray continuation byte (10xxxxxx) or 0xF8 and up gives 0 and fails, as does a sequence
    // cut off by the end of the text.
    size_t len = c < 0x80             ? 1
                 : (c & 0xE0) == 0xC0 ? 2
                 : (c & 0xF0) == 0xE0 ? 3
                 : (c & 0xF8) == 0xF0 ? 4
                                      : 0;
    if (len == 0 || i + len > s.size()) return false;
    // The mask keeps the lead byte's payload bits, 0x1F for two bytes and 0x0F for three; e.g. C3
    // A9 gives 0x03 << 6 | 0x29 = 0xE9.
    uint32_t cp = len == 1 ? c : c & (0x7F >> len);
    for (size_t k = 1; k < len; ++k) {
      auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = cp << 6 | (d & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    static const uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    // kMin is indexed by length, so C0 80 decodes to 0, below 0x80, and is refused as overlong.
    if (cp < kMin[len] || (cp >= 0xD800 && cp < 0xE000) || cp > 0x10FFFF) return false;
    i += len;
  }
  return true;
}

// Latin-1 bytes are code points U+0000..U+00FF, so each byte from 0x80 becomes two bytes (0xE9
// gives C3 A9); the reserve covers that worst case.
std::string Latin1ToUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size() * 2);
  for (char ch : s) {
    auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out += ch;
    } else {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Strips every byte up to and including the blank from both ends, so control characters go too.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// Whether `s` starts with a key of the metadata text ("StreamUrl=").
bool StartsWithKey(std::string_view s) {
  // Needs at least one letter right before the '=': "StreamUrl='x'" qualifies, while "=x", "abc"
  // and "n Roll'" do not.
  size_t i = 0;
  while (i < s.size() && std::isalpha(static_cast<unsigned char>(s[i]))) ++i;
  return i > 0 && i < s.size() && s[i] == '=';
}

}  // namespace

// An interval of 0 or above kMaxInterval becomes 0, which leaves the object inactive; the body
// starts with a full run of audio.
TIcyMetadata::TIcyMetadata(uint32_t interval)
    : interval_(interval >= 1 && interval <= kMaxInterval ? interval : 0), audioLeft_(interval_) {}

uint32_t TIcyMetadata::ParseInterval(std::string_view text) {
  text = Trim(text);
  // Nine digits at most keeps value * 10 within uint32_t (999999999 fits); a sign, inner blank or
  // other character gives 0, and so does "0".
  if (text.empty() || text.size() > 9) return 0;
  uint32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  return value >= 1 && value <= kMaxInterval ? value : 0;
}

std::string TIcyMetadata::TitleOf(std::string_view text, bool& found) {
  found = false;
  static constexpr std::string_view kKey = "StreamTitle='";
  size_t at = text.find(kKey);
  if (at == std::string_view::npos) return {};
  // found is set as soon as the key appears, even when the value turns out empty.
  found = true;
  std::string_view rest = text.substr(at + kKey.size());
  // The value ends at the "';" that ends the text or comes before the next
  // key: titles may hold quotes and semicolons of their own.
  size_t end = std::string_view::npos;
  // For "Rock';n Roll';StreamUrl='';", the first "';" is followed by "n Roll", which is not a key,
  // so the search goes on; the second is followed by "StreamUrl=", so the title is "Rock';n Roll".
  for (size_t p = rest.find("';"); p != std::string_view::npos; p = rest.find("';", p + 1)) {
    std::string_view after = Trim(rest.substr(p + 2));
    if (after.empty() || StartsWithKey(after)) {
      end = p;
      break;
    }
  }
  // With no closing "';" the value runs to the last quote, or to the end: "StreamTitle='Song"
  // gives "Song".
  if (end == std::string_view::npos) {
    end = rest.rfind('\'');
    if (end == std::string_view::npos) end = rest.size();
  }
  std::string_view value = Trim(rest.substr(0, end));
  // Text that is not valid UTF-8 is taken as Latin-1 and converted.
  return ValidUtf8(value) ? std::string(value) : Latin1ToUtf8(value);
}

bool TIcyMetadata::EndBlock(const TOnTitle& onTitle) {
  inBlock_ = false;
  // The next audio run is set up before the check, so both outcomes go on at the interval.
  audioLeft_ = interval_;
  // Text up to the first NUL, then NUL padding only.
  size_t nul = block_.find('\0');
  std::string_view text(block_.data(), nul == std::string::npos ? block_.size() : nul);
  // A block counts as metadata when nothing but NUL follows its first NUL, its text has no byte
  // below 0x20, and the text is either empty or holds an '='.
  bool valid = block_.find_first_not_of('\0', text.size()) == std::string::npos &&
               std::all_of(text.begin(), text.end(),
                           [](char c) { return static_cast<unsigned char>(c) >= 0x20; }) &&
               (text.empty() || text.find('=') != std::string_view::npos);
  if (!valid) {
    // After trust, a bad block is just dropped; before trust it marks the whole interval bogus,
    // and Feed then releases the raw bytes.
    if (!trusted_) bogus_ = true;  // not metadata: the interval is bogus
    block_.clear();
    return false;
  }
  trusted_ = true;
  bool found = false;
  std::string title = TitleOf(text, found);
  block_.clear();
  // A block that repeats the current title, or has none, reports no change.
  if (!found || title == title_) return false;
  title_ = std::move(title);
  if (onTitle) onTitle(title_);
  return true;
}

bool TIcyMetadata::Parse(const char* data, size_t size, std::string& audio,
                         const TOnTitle& onTitle) {
  bool changed = false;
  // Once bogus_ is set the rest of the piece is left unparsed; Feed already holds those bytes raw.
  while (size > 0 && !bogus_) {
    if (inBlock_) {
      // A block may span several pieces; only what it still lacks is taken from this one.
      size_t n = std::min(size, blockSize_ - block_.size());
      block_.append(data, n);
      data += n;
      size -= n;
      if (block_.size() == blockSize_ && EndBlock(onTitle)) changed = true;
      continue;
    }
    if (audioLeft_ > 0) {
      size_t n = std::min<size_t>(size, audioLeft_);
      audio.append(data, n);
      data += n;
      size -= n;
      audioLeft_ -= static_cast<uint32_t>(n);
      continue;
    }
    // The length byte of the next block.
    blockSize_ = static_cast<size_t>(static_cast<unsigned char>(*data)) * 16;
    ++data;
    --size;
    if (blockSize_ == 0) {
      audioLeft_ = interval_;
      // A zero-length block has no text, so audio resumes at once; before trust, each one counts
      // toward kTrustBlocks.
      if (!trusted_ && ++emptyBlocks_ >= kTrustBlocks) trusted_ = true;
    } else {
      inBlock_ = true;
      block_.clear();
    }
  }
  return changed;
}

void TIcyMetadata::Finish(std::string& audio) {
  // Once trusted, everything has already gone out parsed; with no interval nothing is held.
  if (interval_ == 0 || trusted_) return;
  audio += held_;
  held_.clear();
  heldAudio_.clear();
  // With the interval dropped, any later Feed passes bytes through as audio.
  interval_ = 0;
}

bool TIcyMetadata::Feed(const char* data, size_t size, std::string& audio,
                        const TOnTitle& onTitle) {
  if (interval_ == 0) {
    audio.append(data, size);
    return false;
  }
  if (trusted_) return Parse(data, size, audio, onTitle);
  // The raw copy is taken before parsing, so the bytes can still go out unchanged if the interval
  // proves bogus.
  held_.append(data, size);
  bool changed = Parse(data, size, heldAudio_, onTitle);
  if (bogus_) {
    // Everything as it came, and plain audio from now on.
    audio += held_;
    interval_ = 0;
  } else if (trusted_ || held_.size() >= kMaxHeld) {
    trusted_ = true;
    audio += heldAudio_;
  } else {
    return changed;
  }
  held_.clear();
  // shrink_to_fit gives back the up to 512 KiB that holding may have grown to.
  held_.shrink_to_fit();
  heldAudio_.clear();
  heldAudio_.shrink_to_fit();
  return changed;
}

}  // namespace zova::audiolib
