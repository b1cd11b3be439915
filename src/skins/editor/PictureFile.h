#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace zova {

class TSkinPicture;

// Pictures the skin editors read from and write to files: the graphic
// class follows the extension (".jpeg" is "jpg", ".tiff" "tif"); files are
// read through ReadWholeFile and written atomically.
int PictureFormatOfFile(const std::filesystem::path& file);
std::unique_ptr<TSkinPicture> LoadPictureFile(const std::filesystem::path& file,
                                              std::string* error = nullptr);
bool SavePictureFile(const TSkinPicture& picture, const std::filesystem::path& file,
                     std::string* error = nullptr);
// The MD5 digest (32 lower-case hexadecimal digits) of a file's bytes; empty
// when it cannot be read.
std::string FileDigest(const std::filesystem::path& file);

}  // namespace zova
