#include "audiolib/sinks/WavFileSink.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace zova::audiolib {
namespace {

void Put32(unsigned char* p, uint32_t v) {
  p[0] = v & 0xFF;
  p[1] = (v >> 8) & 0xFF;
  p[2] = (v >> 16) & 0xFF;
  p[3] = (v >> 24) & 0xFF;
}

}  // namespace

std::unique_ptr<TWavFileSink> TWavFileSink::Open(const std::string& path, int rate) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return nullptr;
  std::unique_ptr<TWavFileSink> sink(new TWavFileSink(rate, file));
  if (!sink->WriteHeader()) return nullptr;
  return sink;
}

TWavFileSink::~TWavFileSink() {
  WriteHeader();
  std::fclose(file_);
}

bool TWavFileSink::WriteHeader() {
  unsigned char h[44];
  uint64_t bytes = static_cast<uint64_t>(dataFrames_) * 4;
  uint32_t data = bytes > 0xFFFFFFF0u - 36 ? 0xFFFFFFF0u - 36 : static_cast<uint32_t>(bytes);
  std::memcpy(h, "RIFF", 4);
  Put32(h + 4, 36 + data);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  Put32(h + 16, 16);
  h[20] = 1, h[21] = 0;  // PCM
  h[22] = 2, h[23] = 0;  // stereo
  Put32(h + 24, static_cast<uint32_t>(rate_));
  Put32(h + 28, static_cast<uint32_t>(rate_) * 4);
  h[32] = 4, h[33] = 0;
  h[34] = 16, h[35] = 0;
  std::memcpy(h + 36, "data", 4);
  Put32(h + 40, data);
  long end = std::ftell(file_);
  if (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(h, 1, 44, file_) != 44) return false;
  if (end > 44) std::fseek(file_, end, SEEK_SET);
  return std::fflush(file_) == 0;
}

bool TWavFileSink::Write(const int16_t* data, int frames, int audible) {
  TNullSink::Write(data, frames, audible);
  if (failed_) return false;
  if (audible > 0) {
    static const std::vector<int16_t> zeros(8192, 0);
    while (pendingSilence_ > 0) {
      size_t n = static_cast<size_t>(std::min<int64_t>(pendingSilence_, zeros.size() / 2));
      if (std::fwrite(zeros.data(), 4, n, file_) != n) failed_ = true;
      pendingSilence_ -= static_cast<int64_t>(n);
      dataFrames_ += static_cast<int64_t>(n);
    }
    // The samples are written little-endian, as the machine holds them.
    if (std::fwrite(data, 4, static_cast<size_t>(audible), file_) != static_cast<size_t>(audible))
      failed_ = true;
    dataFrames_ += audible;
    framesSinceHeader_ += audible;
  }
  pendingSilence_ += frames - audible;
  // Keep the header current about once a second, so the file stays readable
  // while it grows.
  if (framesSinceHeader_ >= rate_) {
    framesSinceHeader_ = 0;
    if (!WriteHeader()) failed_ = true;
  }
  return !failed_;
}

}  // namespace zova::audiolib
