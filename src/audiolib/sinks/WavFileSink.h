#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "audiolib/sinks/NullSink.h"

namespace zova::audiolib {

// "WAV file": the mix, paced in real time like "No sound", written to a
// 16-bit stereo WAV file. Silence while nothing plays is written when the next
// sound comes (so pauses show), never after the last sound.
//
// The file `fileName` goes into $ZOVA_WAV_DIR, else into a folder only the
// user may enter: $XDG_RUNTIME_DIR/zova-wav, or a fresh "zova-wav-XXXXXX" in
// the temporary folder. Whatever has that name is replaced by a new file
// (created with O_EXCL and O_NOFOLLOW), never written through; a folder of
// that name makes the open fail.
class TWavFileSink : public TNullSink {
 public:
  ~TWavFileSink() override;
  // None on failure, with `note` saying why; on success in the private
  // folder, `note` names the file for the user.
  static std::unique_ptr<TWavFileSink> Open(const std::string& fileName, int rate,
                                            std::string& note);

  bool Write(const int16_t* data, int frames, int audible) override;
  // The file is what is heard: blocks of one update period, as a device.
  int BlockFrames(int periodFrames) const override { return periodFrames; }
  // What is written is kept.
  bool Discards() const override { return false; }
  void TakeBack(int64_t) override {}

 protected:
  void OnRestart(int64_t gapFrames) override { pendingSilence_ += gapFrames; }

 private:
  TWavFileSink(int rate, std::FILE* file) : TNullSink(rate), file_(file) {}
  bool WriteHeader();
  static std::string PrivateFolder(std::string& error);
  static int CreateReplacing(const std::string& path, std::string& error);

  std::FILE* file_;
  int64_t dataFrames_ = 0;
  int64_t pendingSilence_ = 0;
  int64_t framesSinceHeader_ = 0;
  bool failed_ = false;
};

}  // namespace zova::audiolib
