/*
 * A BASS-family reader for network streams. Class registers a factory that builds it with TADBass.
 * Open creates the stream from the source's URL, and Execute tries the standard commands before
 * falling back to the base reader.
 */
#include "engine/backends/ARBassNet.h"

#include "engine/backends/ADBass.h"
#include "engine/backends/AEBass.h"
#include "media/AudioSource.h"

namespace zova {

const TReaderClass& TARBassNet::Class() {
  static const TReaderClass cls{"TARBassNet", &MakeReader<TARBassNet, TADBass>};
  return cls;
}

TARBassNet::~TARBassNet() {
  CloseIfOpen();
}

TAEResult TARBassNet::Open() {
  // Opens only from tcInit and only with a source. An empty URL hands Opened the handle 0 without
  // calling the library.
  if (state_ != tcInit || !source_) return AE_READER_OPEN_REFUSED;
  const std::string& url = source_->Url().Url;
  return Opened(url.empty() ? 0 : lib_.BASS_StreamCreateURL(url.c_str(), GetCreateFlags()));
}

TAEResult TARBassNet::Execute(uint8_t token, const std::vector<std::string>& args) {
  bool handled = false;
  const TAEResult result = ExecuteStandard(token, args, false, handled);
  return handled ? result : TAudioReader::Execute(token, args);
}

}  // namespace zova
