#include "engine/backends/fmod/ARFModNet.h"

#include "engine/backends/fmod/ADFMod.h"
#include "engine/core/CommandTokens.h"
#include "media/AudioSource.h"

namespace zova {

namespace {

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
  return TARFModStream::Open();
}

bool TARFModNet::AwaitStream() {
  return WaitForStream(openTimeout_);
}

TAEResult TARFModNet::Execute(uint8_t token, const std::vector<std::string>& args) {
  if (token == ctSetPos) return AE_READER_UNSUPPORTED;
  return TARFModStream::Execute(token, args);
}

}  // namespace zova
