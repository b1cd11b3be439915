#pragma once

#include <string>

#include "media/ASLocalFile.h"

namespace zova {

struct TClassifyContext;

// A playable name and its information: the only kind of source the system
// uses. Opening classifies the name (ClassifyName) and loads the information
// object of the chosen class; a name that cannot be classified or loaded
// leaves the source without information (not valid), and `LastError` says
// why.
class TAudioFile : public TASLocalFile {
 public:
  TAudioFile();
  explicit TAudioFile(const std::string& name);

  bool Open(const std::string& name) override { return Open(name, nullptr); }
  // Opens with limits shared by a larger operation (see TClassifyContext).
  bool Open(const std::string& name, TClassifyContext* context);
  virtual bool Reopen(const std::string& name) { return Open(name); }

  // True when an information object exists and is valid.
  bool IsValid() const override;

  // The name last opened, as given.
  const std::string& FileName() const { return fileName_; }
  // Cleared by the player when the entry could not be played.
  bool Playable() const { return playable_; }
  void SetPlayable(bool playable) { playable_ = playable; }

  // Why the last Open failed (empty after a success).
  const std::string& LastError() const { return error_; }
  // A text to show the user for that failure, when it has one (an unknown
  // extension); empty otherwise.
  const std::string& LastMessage() const { return message_; }

 private:
  std::string fileName_;
  bool playable_ = true;
  std::string error_;
  std::string message_;
};

}  // namespace zova
