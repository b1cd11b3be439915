#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zova::test {

// A private temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Sets an environment variable for the lifetime of the object.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, const std::string& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  bool had_ = false;
  std::string old_;
};

struct ProcessResult {
  int exitCode = -1;  // 128 + signal number when killed by a signal
  std::string out;
  std::string err;
};

// This process's environment with `extra` laid over it: "NAME=value"
// replaces or adds NAME, a bare "NAME" removes it.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& extra);

// Runs a program (no shell) with the given arguments and standard input;
// `extraEnv` entries as for MergedEnvironment. Kills it after `timeoutMs`.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& input = {},
                         const std::vector<std::string>& extraEnv = {}, int timeoutMs = 60000);

// Folder of the built programs and libraries (the build tree's bin/).
std::filesystem::path BinDir();
std::filesystem::path SourceDir();

void WriteFile(const std::filesystem::path& file, const std::string& content);
// The whole file; throws std::runtime_error when it cannot be read.
std::string ReadFile(const std::filesystem::path& file);

// Lines of a text, without their end-of-line characters.
std::vector<std::string> SplitLines(const std::string& text);
std::vector<std::string> SplitTabs(const std::string& line);

// True when a program is found on PATH.
bool HaveProgram(const std::string& name);

}  // namespace zova::test
