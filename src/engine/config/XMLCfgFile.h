#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/Semaphore.h"
#include "common/xml/xdataDocument.h"

namespace zova {

// The engine configuration file "zoAudioEngine.xml" (in the configuration
// folder, or under ZOVA_HOME): users, their audio groups, driver settings and
// Last.fm accounts. One object per process, reached through GetConfigFile. It
// owns the loaded document and serialises every access to it with a
// semaphore, so records may be read and saved from any thread; none of its
// operations nest.
class TXMLCfgFile {
 public:
  // Writes the default file when fileName does not exist, then loads it.
  // Raises the parser's error (TxmlParserException) for a file that cannot be
  // parsed, EZovaError when it cannot be read or created.
  explicit TXMLCfgFile(std::filesystem::path fileName);
  ~TXMLCfgFile();
  TXMLCfgFile(const TXMLCfgFile&) = delete;
  TXMLCfgFile& operator=(const TXMLCfgFile&) = delete;

  // Path operations on the document (see TxdataNode); a change that
  // succeeds marks the document dirty. SetValue raises when the path's last
  // element is missing.
  std::string GetValue(std::string_view path);
  bool SetValue(std::string_view path, std::string_view value);
  bool DeletePath(std::string_view path);
  bool CreatePath(std::string_view path);
  bool PathExists(std::string_view path);
  // The attribute of each child element named childName of the element at
  // path, in document order (none when that element is missing): what
  // GetValue(path + "/" + childName + "[k]/@" + attribute) gives for k = 1,
  // 2, ..., read in one pass.
  std::vector<std::string> GetChildAttributes(std::string_view path, std::string_view childName,
                                              std::string_view attribute);

  void MarkDirty();
  bool IsDirty();
  // Forgets the changes made since loading or saving (they are not written
  // at the end); for temporary changes that were undone.
  void MarkClean();
  // Writes the document when dirty (8-bit form, mode 0600, through a
  // temporary file). False, with the reason in error, when it cannot be
  // written; the document then stays dirty.
  bool Save(std::string* error = nullptr);

  const std::filesystem::path& FileName() const { return fileName_; }

  // $XDG_CONFIG_HOME/zova/zoAudioEngine.xml, or $ZOVA_HOME/zoAudioEngine.xml.
  static std::filesystem::path DefaultFileName();
  // The bytes of the default file, with dateTime on its second line.
  static std::string DefaultContent(std::string_view dateTime);

 private:
  std::filesystem::path fileName_;
  std::unique_ptr<TxdataDocument> document_;
  bool dirty_ = false;
  TSemaphore lock_{1, 1};
};

// The process's configuration file, created (and the file read) on the first
// call. Raises what the constructor raises, on every call until it succeeds.
TXMLCfgFile& GetConfigFile();

// The file GetConfigFile reads from now on (the default file when empty);
// false, changing nothing, once the object exists.
bool SetConfigFileName(const std::filesystem::path& fileName);
// The file GetConfigFile reads (or would read).
std::filesystem::path ConfigFileName();
// What to tell the user about an error raised while the engine started: for
// a parse error of the configuration, the file's name, the line and column
// and what to do ("remove it to get the default one back"); else the
// error's own text.
std::string DescribeConfigError(const std::exception& error);
// At program end: saves the document when dirty and frees the object. The
// next GetConfigFile reads the file again.
void FreeConfigFile();

}  // namespace zova
