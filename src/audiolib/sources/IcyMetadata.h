#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zova::audiolib {

// Separates the audio of an internet radio stream from the metadata blocks
// the server puts in it ("icy-metaint" bytes of audio, then one length byte
// counting 16-byte units, then that many bytes of text such as
// "StreamTitle='Artist - Song';StreamUrl='';"), and keeps the current
// "StreamTitle" in UTF-8 (servers send UTF-8 or Latin-1).
//
// Fed in pieces of any size; never reads past what it was given. Until the
// stream has shown that it keeps the interval (a block of metadata text, or
// kTrustBlocks empty blocks in a row), what comes is held (at most
// kMaxHeld bytes) and nothing is taken out for good: a stream whose first
// metadata block is not text (a server announcing an interval it does not
// keep) is passed on whole, exactly as it came, so a bogus interval plays
// as plain audio.
class TIcyMetadata {
 public:
  // Intervals outside 1..kMaxInterval are bogus: the stream is plain audio.
  static constexpr uint32_t kMaxInterval = 1u << 20;
  static constexpr int kTrustBlocks = 3;
  static constexpr size_t kMaxHeld = 512 * 1024;

  // `interval`: the "icy-metaint" header's value, 0 when absent.
  explicit TIcyMetadata(uint32_t interval);
  // The header's text as the server sent it; 0 when it is not a number.
  static uint32_t ParseInterval(std::string_view text);

  using TOnTitle = std::function<void(const std::string& title)>;

  // Takes `size` bytes of the body; appends the audio among them to `audio`.
  // Answers true when the title changed; `onTitle`, when given, hears every
  // new title in order (a piece may hold several).
  bool Feed(const char* data, size_t size, std::string& audio, const TOnTitle& onTitle = {});

  // The body ended: what is still held goes out as it came (a stream that
  // never showed it keeps its interval is plain audio).
  void Finish(std::string& audio);

  const std::string& Title() const { return title_; }
  bool Active() const { return interval_ != 0; }

  // The "StreamTitle" value of one metadata text, in UTF-8; `found` tells
  // whether the text had one.
  static std::string TitleOf(std::string_view text, bool& found);

 private:
  bool Parse(const char* data, size_t size, std::string& audio, const TOnTitle& onTitle);
  bool EndBlock(const TOnTitle& onTitle);

  uint32_t interval_;
  uint32_t audioLeft_;     // audio bytes before the next length byte
  bool inBlock_ = false;   // reading a block's text
  size_t blockSize_ = 0;   // its size in bytes
  std::string block_;      // its text so far
  bool trusted_ = false;   // the stream keeps its interval
  bool bogus_ = false;     // it does not: plain audio
  int emptyBlocks_ = 0;    // empty blocks in a row before trust
  std::string held_;       // the raw bytes before trust
  std::string heldAudio_;  // their audio
  std::string title_;
};

}  // namespace zova::audiolib
