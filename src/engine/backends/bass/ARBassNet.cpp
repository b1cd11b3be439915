#include "engine/backends/bass/ARBassNet.h"

#include "engine/backends/bass/ADBass.h"
#include "engine/backends/bass/AEBass.h"
#include "media/AudioFile.h"

namespace zova {

const TReaderClass& TARBassNet::Class() {
  static const TReaderClass cls{"TARBassNet", &MakeReader<TARBassNet, TADBass>};
  return cls;
}

TARBassNet::~TARBassNet() {
  CloseIfOpen();
}

TAEResult TARBassNet::Open() {
  if (state_ != tcInit || !source_) return AE_READER_OPEN_REFUSED;
  // The address as it was given (its parsed form is decoded part by part,
  // which would turn an encoded "/" or "?" into a separator).
  const auto* file = dynamic_cast<const TAudioFile*>(source_.get());
  const std::string& url =
      file && !file->FileName().empty() ? file->FileName() : source_->Url().Url;
  return Opened(url.empty() ? 0 : lib_.BASS_StreamCreateURL(url.c_str(), GetCreateFlags()));
}

TAEResult TARBassNet::Execute(uint8_t token, const std::vector<std::string>& args) {
  bool handled = false;
  const TAEResult result = ExecuteStandard(token, args, false, handled);
  return handled ? result : TAudioReader::Execute(token, args);
}

}  // namespace zova
