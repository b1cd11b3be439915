#pragma once

#include <memory>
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
  const std::string& FileName() const { return fileName_ ? *fileName_ : Address(); }
  // Cleared by the player when the entry could not be played.
  bool Playable() const { return playable_; }
  void SetPlayable(bool playable) { playable_ = playable; }

  // Why the last Open failed (empty after a success).
  const std::string& LastError() const;
  // A text to show the user for that failure, when it has one (an unknown
  // extension); empty otherwise.
  const std::string& LastMessage() const;

 private:
  struct TFailure {
    std::string reason, message;
  };
  void Fail(std::string reason, std::string message = {});

  std::unique_ptr<std::string> fileName_;  // none when it is the address (the usual case)
  bool playable_ = true;
  std::unique_ptr<TFailure> failure_;  // only after a failed Open
};

}  // namespace zova
