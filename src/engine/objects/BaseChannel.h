#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/ReaderState.h"
#include "engine/objects/AEVChannel.h"
#include "engine/objects/SChannel.h"

namespace zova {

class TAudioFile;
class TAudioGroup;
class TAudioReader;

// A channel plays one source at a time through a reader made by the driver
// of its audio group (its parent). It keeps volume and panning itself and
// applies them to every reader it gets, refreshes its value (position,
// length, levels) on instructions and ticks, and posts what happens to it as
// events on its path.
//
// Everything runs on the engine's thread except ForwardEvent, which the
// reader event queue's dispatcher calls; it only posts to the event manager.
class TBaseChannel : public TSChannel {
 public:
  explicit TBaseChannel(std::string name);
  // Closes an open reader (event "C"), then frees it.
  ~TBaseChannel() override;

  const char* ClassName() const override { return "TBaseChannel"; }
  // Computed once and kept in the value.
  std::string GetPath() const override;
  // PLAY, STOP, PAUSE, SETVOL, SETPAN, MONITOR; AE_CHANNEL_BAD_COMMAND for
  // anything else.
  TAEResult Execute(const std::string& command, const std::vector<std::string>& args) override;
  // Fast tick: position, position in ms and level, then as the standard
  // tick: panning and volume.
  void Tick(int kind) override;
  // Only a playing reader moves by itself (position, level).
  bool NeedsTicks() const override { return GetState() == tcPlaying; }
  TAEVal* GetValue() override { return value_.get(); }

  int GetVolume() override;
  int GetPan() override;
  int64_t GetLength() override;
  int64_t GetPosition() override;
  uint8_t GetState() const override;
  int64_t GetLengthMs() override;
  int64_t GetPositionMs() override;
  virtual void SetVolume(int volume);
  virtual void SetPan(int pan);
  virtual void SetPosition(int64_t position);

  // Each returns the reader's result, or AE_NO_READER without a reader.
  TAEResult OpenReader();
  TAEResult CloseReader();
  TAEResult Play();
  TAEResult Stop();
  TAEResult Pause();
  // Gives the channel a file to play: a new reader from the audio group when
  // the file's kind differs from the current reader's (or there is none),
  // else the current one; then opens it. AE_NO_READER when no reader can be
  // made.
  TAEResult SetFile(std::shared_ptr<TAudioFile> file);
  // Closes, releases and frees the reader (the audio group does it before it
  // replaces its driver).
  void DropReader();
  // The reader's OnEvent: posts the code as a letter on the channel's path.
  void ForwardEvent(uint8_t code);

  TAudioReader* Reader() const { return reader_.get(); }
  TAEVChannel& Value() { return *value_; }
  bool VolumeDirty() const { return volumeDirty_; }
  bool PanDirty() const { return panDirty_; }

 protected:
  // Hands the file to the reader (which closes whatever it had open): the
  // audio file for a plain channel; playlist channels hand it as a source.
  virtual void HandToReader(TAudioReader& reader, std::shared_ptr<TAudioFile> file);
  TAudioGroup* Group() const;
  void Post(char letter) const;

  std::unique_ptr<TAudioReader> reader_;
  std::unique_ptr<TAEVChannel> value_;
  bool volumeDirty_ = true;
  bool panDirty_ = true;
};

}  // namespace zova
