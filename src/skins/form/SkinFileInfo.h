#pragma once

#include <cstdint>
#include <string>

namespace zova {

// What a skin form file says about itself (its "[Skin File Info]" section)
// and how it was stored.
struct TSkinFileInfo {
  std::string Author;               // the user who made it (at creation: the current user)
  std::string FileVersion = "1.0";  // the skin's own version
  std::string Date;                 // free texts the editors fill
  std::string Time;
  std::string Description;            // written with a history line appended at each save
  std::string FormatVersion = "1.4";  // the file format's version
  std::string FileName;               // the file last read or written
  uint8_t CompressionLevel = 2;       // 0 plain text, 1 to 3 one zlib stream
};

}  // namespace zova
