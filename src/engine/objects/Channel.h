#pragma once

#include <string>
#include <vector>

#include "engine/objects/BaseChannel.h"

namespace zova {

// The channel that plays the file of the process's current audio file list
// that "SETFILEID" designates by its index. Commands it does not handle go to
// its reader.
class TChannel : public TBaseChannel {
 public:
  using TBaseChannel::TBaseChannel;

  const char* ClassName() const override { return "TChannel"; }
  TAEResult Execute(const std::string& command, const std::vector<std::string>& args) override;

  std::string GetFileName() const override { return fileName_; }
  // Nothing when the name is the current one; otherwise closes an open
  // reader, hands the name to a file-name reader, stores it and opens the
  // reader again.
  virtual void SetFileName(const std::string& name);

 private:
  std::string fileName_;
};

}  // namespace zova
