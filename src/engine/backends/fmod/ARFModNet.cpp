/*
 * Adapts the file-stream reader to HTTP streams. The source address is percent-encoded for the
 * library and opened in non-blocking mode, then waited for within the open time-out. Once open,
 * the stream's rate, channels and bit rate go to the source. On top of the base end callback, a
 * title callback posts a title event carrying the reader's queue id. Notify turns that event into
 * a title update, and forwards it only when the title changed.
 */
#include "engine/backends/fmod/ARFModNet.h"

#include "engine/backends/ReaderEventQueue.h"
#include "engine/backends/fmod/ADFMod.h"
#include "engine/core/CommandTokens.h"
#include "media/AudioSource.h"

namespace zova {

namespace {

// Letters, digits, the unreserved marks and the delimiter marks stay as they are; every other
// byte, including '%' itself, is escaped.
bool KeptInAddress(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '-':
    case '.':
    case '_':
    case '~':  // unreserved
    case ':':
    case '/':
    case '?':
    case '#':
    case '[':
    case ']':
    case '@':  // delimiters
    case '!':
    case '$':
    case '&':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case ';':
    case '=':
      return true;
    default:
      return false;
  }
}

}  // namespace

const TReaderClass& TARFModNet::Class() {
  static const TReaderClass cls{"TARFModNet", &MakeFModReader<TARFModNet>};
  return cls;
}

std::string TARFModNet::EncodeAddress(const std::string& address) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(address.size());
  for (unsigned char c : address) {
    if (KeptInAddress(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // The high and low nibbles become two hex digits: a space (0x20) becomes "%20" and '%'
      // (0x25) becomes "%25".
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string TARFModNet::StreamName() const {
  return source_ ? EncodeAddress(source_->Url().Url) : std::string();
}

TAEResult TARFModNet::Open() {
  if (state_ != tcInit) return AE_READER_OPEN_REFUSED;
  // The base Open calls StreamName and AwaitStream, so it gets the encoded address and the bounded
  // wait.
  const TAEResult result = TARFModStream::Open();
  // The stream is ready: its format is known, and the windows show it.
  int rate = 0, channels = 0, kbps = 0;
  // The length passed is GetLengthMs, which for this reader is the time played so far.
  if (result == AE_OK && fmod_.StreamGetFormat(stream_, rate, channels, kbps))
    TakeStreamFormat(static_cast<uint32_t>(rate), channels, static_cast<uint32_t>(kbps),
                     GetLengthMs());
  return result;
}

bool TARFModNet::AwaitStream() {
  return WaitForStream(openTimeout_);
}

void TARFModNet::SetCallBack() {
  // The base call registers the reader; ReaderId then looks up the id that registration gave, and
  // that id, not the object pointer, travels as the callback's user value.
  TARFModStream::SetCallBack();
  const uint32_t id = TReaderEventQueue::Instance().ReaderId(this);
  fmod_.StreamNetSetTitleCallback(stream_, &TARFModNet::TitleCallback,
                                  reinterpret_cast<void*>(static_cast<uintptr_t>(id)));
  // The first title usually comes with the first bytes, before the stream
  // was ready.
  if (!fmod_.StreamNetGetTitle(stream_).empty())
    TReaderEventQueue::Instance().PostReaderEvent(id, kReaderEventTitle);
}

void TARFModNet::RemoveCallBack() {
  // The title callback is detached before the base unregisters the reader, so no title event is
  // posted for an id being removed.
  if (stream_) fmod_.StreamNetSetTitleCallback(stream_, nullptr, nullptr);
  TARFModStream::RemoveCallBack();
}

void TARFModNet::TitleCallback(FSOUND_STREAM*, const char*, void* user) {
  TReaderEventQueue::Instance().PostReaderEvent(
      static_cast<uint32_t>(reinterpret_cast<uintptr_t>(user)), kReaderEventTitle);
}

void TARFModNet::Notify(uint8_t code) {
  // The dispatcher holds the queue while it notifies, and Close leaves the
  // queue before it closes the stream: the stream is valid here.
  if (code == kReaderEventTitle && !TakeStreamTitle(fmod_.StreamNetGetTitle(stream_))) return;
  TARFModStream::Notify(code);
}

TAEResult TARFModNet::Execute(uint8_t token, const std::vector<std::string>& args) {
  // A live stream has no seekable position.
  if (token == ctSetPos) return AE_READER_UNSUPPORTED;
  return TARFModStream::Execute(token, args);
}

}  // namespace zova
