/*
 * Loads a WAVE file through TWAVfile, derives the bit rate from its byte rate and lists format
 * details for display.
 */
#include "media/AfiWAV.h"

#include <charconv>
#include <cmath>

namespace zova {

const TAfiClass& TAfiWAV::Class() {
  static const TAfiClass cls("TAfiWAV", &TAudioFileSample::Class(), &MakeAudioFileInfo<TAfiWAV>);
  return cls;
}

bool TAfiWAV::LoadFromSource(TByteSource& source) {
  wav_.ReadFromSource(source);
  return wav_.valid;
}

uint32_t TAfiWAV::GetBitRate() const {
  // Multiplies bytes per second by 8, divides by 1000 and rounds: 176400 B/s gives 1411 kbps.
  return static_cast<uint32_t>(std::nearbyint(double(wav_.bytesPerSecond) * 8 / 1000));
}

void TAfiWAV::AddTechnicalInfo(TInfoLines& list, bool clearFirst) const {
  TAudioFileSample::AddTechnicalInfo(list, clearFirst);
  AddInfoLine(list, "Format", wav_.FormatName());
  AddInfoLine(list, "Number of channels", std::to_string(wav_.channels));
  AddInfoLine(list, "Block alignment", std::to_string(wav_.blockAlign));
  AddInfoLine(list, "Bits/sample", std::to_string(wav_.bitsPerSample));
  AddInfoLine(list, "Sample number", std::to_string(wav_.sampleCount));
  char buffer[64];
  // Writes up to 15 significant digits in general format into the stack buffer, independent of
  // locale.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, wav_.CompressionRatio(),
                                 std::chars_format::general, 15);
  AddInfoLine(list, "Compression ratio",
              std::string_view(buffer, ec == std::errc() ? end - buffer : 0), "%");
}

}  // namespace zova
