#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "render/gl/GLRenderZoSkin.h"

namespace zova {

class TAEVChannel;
class TAudioFile;
class TAudioFileInfo;

// The song screen's state machine: which display shows (nothing, the
// information sliding in, stopped, starting, playing, paused, stopping, an
// error, a song being loaded), since when, and how far its animation is;
// the player's events move it, the control's timer animates it. The
// position and level come live from the channel value of the engine
// variable whose path the renderer was given.
//
// Times are milliseconds of the renderer's clock (TGLRender::Now).
class TGLRenderSong : public TGLRenderZoSkin {
 public:
  enum TDisplayState : uint8_t {
    dsNone = 0,         // "rien": nothing loaded
    dsLoading = 1,      // "Chargement": the information slides in
    dsStopped = 2,      // "Arrete"
    dsStarting = 3,     // "Lecture...": starting to play
    dsPlaying = 4,      // "Lecture"
    dsPaused = 5,       // "Pause"
    dsStopping = 6,     // "Arret"
    dsError = 7,        // "Erreur": the song could not be loaded
    dsLoadingSong = 8,  // "Chargement ...": a song is being loaded
  };
  // The status word of a display state (as shown, untranslated); empty
  // outside 0..8.
  static const char* StatusWord(int state);

  // The channel value at an engine variable path, none when the path names
  // no channel (tests inject their own).
  using TChannelLookup = std::function<const TAEVChannel*(const std::string& path)>;

  TGLRenderSong();
  ~TGLRenderSong() override;

  // Entry hooks (SetState calls the one of the new state).
  virtual void EnterNone() {}
  virtual void EnterLoading() {}
  virtual void EnterStopped() {}
  virtual void EnterStarting() {}
  virtual void EnterPlaying() {}
  virtual void EnterPaused() {}
  virtual void EnterStopping() {}
  // Animation hooks (Animate calls the one of the state; TickStarting and
  // TickPlaying read the position).
  virtual void TickNone() {}
  virtual void TickLoading() {}
  virtual void TickStopped() {}
  virtual void TickStarting();
  virtual void TickPlaying();
  virtual void TickPaused() {}
  virtual void TickStopping() {}

  // Player events. A song was selected (number `index` of `count`).
  virtual void SongLoaded(const TAudioFile* file, int index, int count);
  // The shown song's titles changed (a radio's song on air): the texts
  // change in place, the display keeps its state.
  virtual void SongTextsChanged(const TAudioFile* file) { (void)file; }
  // While the information slides in, play waits for it; from stopped,
  // starting, playing, paused or stopping the starting animation begins.
  virtual void Play();
  virtual void Stop();
  // Pauses a starting or playing display; a second pause resumes it where
  // it was (its clock moved on by the time spent paused).
  virtual void Pause();
  virtual void Clear();
  virtual void Error();
  virtual void Loading();

  void Animate() override;

  // Enters a state: saves the current one, resets the time spent and the
  // progress, starts the state's clock, then calls its entry hook.
  void SetState(int state);
  void SaveState();
  void RestoreState();
  void SetChannelPath(const std::string& path) { channelPath_ = path; }
  const std::string& ChannelPath() const { return channelPath_; }
  void SetChannelLookup(TChannelLookup lookup);
  // The channel value (none without one).
  const TAEVChannel* Channel() const;

  int State() const { return state_; }
  int64_t StartTime() const { return startTime_; }
  int64_t TimeSpent() const { return timeSpent_; }
  double Progress() const { return progress_; }
  int64_t Position() const { return position_; }
  bool PlayRequested() const { return playRequested_; }

  int LoadingLength() const { return loadingLength_; }
  void SetLoadingLength(int ms) { loadingLength_ = ms; }
  int StartingLength() const { return startingLength_; }
  void SetStartingLength(int ms) { startingLength_ = ms; }
  int StoppingLength() const { return stoppingLength_; }
  void SetStoppingLength(int ms) { stoppingLength_ = ms; }
  // Level meter: -1 none, 0 linear, 1 symmetric.
  int MeterStyle() const { return meterStyle_; }
  void SetMeterStyle(int style) { meterStyle_ = style; }
  int MeterInterval() const { return meterInterval_; }
  void SetMeterInterval(int ms) { meterInterval_ = ms; }

 protected:
  // Progress of an animation `spent` ms into a `length` ms long one (a
  // length of 0 or less is over at once).
  static double ProgressOf(int64_t spent, int length);
  void ReadPosition();

 private:
  struct TSaved {
    int state = dsNone;
    int64_t startTime = 0;
    int64_t timeSpent = 0;
    double progress = 0;
  };

  int state_ = dsNone;
  int64_t startTime_ = 0;
  int64_t timeSpent_ = 0;
  double progress_ = 0;
  TSaved saved_;
  int64_t position_ = -1;
  std::string channelPath_;
  TChannelLookup lookup_;
  int loadingLength_ = 500;
  int startingLength_ = 3000;
  int stoppingLength_ = 1000;
  bool playRequested_ = false;
  int meterStyle_ = 1;
  int meterInterval_ = 80;
};

}  // namespace zova
