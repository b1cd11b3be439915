#include "media/AudioFile.h"

#include <exception>

#include "media/Classifier.h"
#include "media/FormatRegistry.h"

namespace zova {

TAudioFile::TAudioFile() {
  TFormatRegistry::Instance();
}

TAudioFile::TAudioFile(const std::string& name) : TAudioFile() {
  Open(name);
}

bool TAudioFile::Open(const std::string& name, TClassifyContext* context) {
  error_.clear();
  message_.clear();
  TClassification c = ClassifyName(name, context);
  url_ = std::move(c.url);
  if (!c.success) {
    info_.reset();
    error_ = std::move(c.reason);
    message_ = std::move(c.message);
    return false;
  }
  if (c.loaded) {  // a playlist read from its address
    info_ = std::move(c.loaded);
    fileName_ = name;
    return true;
  }
  std::unique_ptr<TAudioFileInfo> info = c.infoClass->Create();
  if (!info) {
    info_.reset();
    error_ = std::string("no reader for ") + c.infoClass->Name();
    return false;
  }
  bool loaded;
  try {
    loaded = info->LoadFromFile(c.nameToLoad);
  } catch (const std::exception& e) {
    info_.reset();
    error_ = std::string("the file could not be read: ") + e.what();
    return false;
  }
  info_ = std::move(info);
  fileName_ = name;
  if (!loaded || !info_->IsValid()) {
    std::string kind = TFormatRegistry::Instance().DescribeInfoClass(*c.infoClass);
    error_ = kind.empty() ? "not a valid file" : "not a valid file (" + kind + ")";
    return false;
  }
  return true;
}

bool TAudioFile::IsValid() const {
  return info_ != nullptr && info_->IsValid();
}

}  // namespace zova
