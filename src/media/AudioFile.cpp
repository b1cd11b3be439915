#include "media/AudioFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <exception>

#include "common/RegularFile.h"
#include "media/AfiDirFile.h"
#include "media/AfiNetHTTP.h"
#include "media/AfiRadioLastFM.h"
#include "media/Classifier.h"
#include "media/FormatRegistry.h"

namespace zova {

namespace {

// Why a local file or folder that could not be loaded cannot be opened at
// all ("Permission denied", "not a regular file (named pipe)"); empty when
// it opens, so that its content is what failed.
std::string OpenFailure(const std::string& path, bool folder) {
  int code = 0;
  std::string text;
  if (folder) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0) {
      ::close(fd);
      return {};
    }
    code = errno;
    text = SystemErrorText(code);
  } else {
    TRegularFile file;
    if (file.Open(path)) return {};
    code = file.ErrorCode();
    text = file.Error();
  }
  return code == ENOENT ? "no such file or folder" : text;
}

}  // namespace

TAudioFile::TAudioFile() {
  TFormatRegistry::Instance();
}

TAudioFile::TAudioFile(const std::string& name) : TAudioFile() {
  Open(name);
}

void TAudioFile::Fail(std::string reason, std::string message) {
  info_.reset();
  failure_ = std::make_unique<TFailure>(TFailure{std::move(reason), std::move(message)});
}

const std::string& TAudioFile::LastError() const {
  static const std::string kNone;
  return failure_ ? failure_->reason : kNone;
}

const std::string& TAudioFile::LastMessage() const {
  static const std::string kNone;
  return failure_ ? failure_->message : kNone;
}

bool TAudioFile::Open(const std::string& name, TClassifyContext* context) {
  failure_.reset();
  TClassification c = ClassifyName(name, context);
  // The address: the absolute path of a local name, else the name itself.
  bool local = !c.localPath.empty();
  SetAddress(local ? std::move(c.localPath) : name, local);
  fileName_ = Address() == name ? nullptr : std::make_unique<std::string>(name);
  if (!c.success) {
    Fail(std::move(c.reason), std::move(c.message));
    return false;
  }
  if (c.loaded) {  // a playlist read from its address
    info_ = std::move(c.loaded);
    return true;
  }
  std::unique_ptr<TAudioFileInfo> info = c.infoClass->Create();
  if (!info) {
    Fail(std::string("no reader for ") + c.infoClass->Name());
    return false;
  }
  bool loaded;
  try {
    loaded = info->LoadFromFile(c.nameToLoad);
  } catch (const std::exception& e) {
    Fail(std::string("the file could not be read: ") + e.what());
    return false;
  }
  info_ = std::move(info);
  if (!loaded || !info_->IsValid()) {
    // A file that cannot be opened says why, not that its content is wrong.
    if (c.infoClass != &TAfiNetHTTP::Class() && c.infoClass != &TAfiRadioLastFM::Class()) {
      std::string cause = OpenFailure(c.nameToLoad, c.infoClass == &TAfiDirFile::Class());
      if (!cause.empty()) {
        failure_ = std::make_unique<TFailure>(TFailure{std::move(cause), {}});
        return false;
      }
    }
    std::string kind = TFormatRegistry::Instance().DescribeInfoClass(*c.infoClass);
    failure_ = std::make_unique<TFailure>(
        TFailure{kind.empty() ? "not a valid file" : "not a valid file (" + kind + ")", {}});
    return false;
  }
  return true;
}

bool TAudioFile::IsValid() const {
  return info_ != nullptr && info_->IsValid();
}

}  // namespace zova
