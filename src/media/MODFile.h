#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zova {

class TByteSource;

// Recognises ProTracker-style MOD files and their variants (the signatures
// M.K., M!K!, OCTA, CD81, TDZn, FLT4/8, nCHN, nnCH; Mod's Grave "WOW";
// 15-sample Soundtracker modules; 31-sample files without a known
// signature) and reads the name, channel count, samples, orders and pattern
// count. Reads only.
class TMODFile {
 public:
  struct TSample {
    std::string name;                                    // 22 characters, UTF-8
    uint32_t length = 0, loopStart = 0, loopLength = 0;  // bytes
    bool loop = false;
    uint8_t volume = 0;    // 0 to 64
    uint8_t finetune = 0;  // 0 to 15
  };

  std::string fileName;
  bool valid = false;
  bool wow = false;          // Mod's Grave layout (.wow file with M.K.)
  bool halveOrders = false;  // 8-channel FLT8 layout
  bool unknownSignature = false;
  uint8_t channels = 0;
  std::string signature;  // as read, at most 4 characters ("N.T." for 15 samples, "----")
  std::string moduleName;
  std::array<uint8_t, 128> orders{};
  uint8_t songLength = 0;
  uint8_t restart = 0;
  bool restartValid = false;
  uint8_t sampleCount = 0;  // samples longer than 2 bytes
  uint8_t patternCount = 0;
  uint32_t headerSize = 0;  // 600 or 1084
  uint16_t patternSize = 0;
  uint32_t moduleSize = 0;
  std::array<TSample, 31> samples;

  void Reset();
  // True when the source is a module it could read.
  bool ReadFromSource(TByteSource& source);
  bool ReadFromFile(const std::string& fileName);

 private:
  bool Read(TByteSource& source);
};

}  // namespace zova
