// Feeds arbitrary bytes to the audio core's format detection and decoders
// (as BASS_StreamCreateFile / BASS_MusicLoad with memory would), then decodes
// a little, seeks and decodes again. Nothing may crash, hang or leak.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "audiolib/decoders/FormatProbe.h"
#include "audiolib/decoders/ModuleDecoder.h"
#include "audiolib/sources/MemoryByteSource.h"

using namespace zova::audiolib;

namespace {

void Exercise(TDecoder& decoder) {
  std::vector<int16_t> pcm(4096 * 2);
  int total = 0;
  for (int i = 0; i < 16; ++i) {
    TDecoder::TRead read = decoder.Read(pcm.data(), 4096);
    total += read.frames;
    if (read.ended || read.frames == 0) break;
  }
  int64_t length = decoder.LengthFrames();
  if (length > 0) decoder.Seek(length / 2);
  decoder.Read(pcm.data(), 1024);
  (void)total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    TAudioError error = TAudioError::None;
    TStreamOptions options;
    options.accurate = size > 0 && (data[0] & 1);
    options.mono = size > 1 && (data[1] & 1);
    auto decoder =
        TFormatProbe::OpenStream(std::make_unique<TMemoryByteSource>(data, size), options, error);
    if (decoder) Exercise(*decoder);
  }
  {
    TAudioError error = TAudioError::None;
    TMemoryByteSource source(data, static_cast<int64_t>(size));
    TModuleOptions options;
    options.rate = 22050;
    auto module = TModuleDecoder::Open(source, options, error);
    if (module) {
      Exercise(*module);
      module->SetOrder(module->NumOrders() - 1, 0);
      module->PatternRows(0);
      module->SetTempo(200);
    }
  }
  return 0;
}
