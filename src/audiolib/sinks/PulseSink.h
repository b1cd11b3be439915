#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audiolib/sinks/Sink.h"

namespace zova::audiolib {

struct TPulseSinkInfo {
  std::string name;         // the server's sink name
  std::string description;  // what users read
};

// Playback through a PulseAudio server (PipeWire serves the same protocol).
// The connection runs on the mixer thread with its own main loop, so no
// thread of the library's is added and nothing runs while nothing plays.
class TPulseSink : public TSink {
 public:
  ~TPulseSink() override;
  // `sinkName` empty: the server's default sink. Null when no server answers
  // within the time-out or the stream cannot be created.
  static std::unique_ptr<TPulseSink> Open(const std::string& sinkName, int rate, int bufferMs,
                                          int periodMs, const std::string& clientName);
  // The server's sinks; empty when no server answers.
  static std::vector<TPulseSinkInfo> ListSinks(int timeoutMs);

  TWait WaitWritable(int frames, int64_t wakeFrame) override;
  bool Write(const int16_t* data, int frames, int audible) override;

 private:
  explicit TPulseSink(int rate) : TSink(rate) {}
  bool Iterate(int timeoutMs);
  bool Healthy() const;
  void UpdateClock();

  void* mainloop_ = nullptr;  // pa_mainloop*
  void* context_ = nullptr;   // pa_context*
  void* stream_ = nullptr;    // pa_stream*
  int64_t bufferFrames_ = 0;
  int64_t serverPlayed_ = 0;  // as the server last told it
};

}  // namespace zova::audiolib
