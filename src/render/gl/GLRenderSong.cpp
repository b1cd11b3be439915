/*
 * Drives the song display through its states from player events and timer ticks. SetState saves
 * the current state, resets the state clock and progress, and calls the new state's Enter hook.
 * Animate recomputes the time spent and then either advances the state or calls its Tick hook. The
 * loading, starting and stopping animations end on the tick after their progress passes 1. The
 * channel giving position and level is found through a replaceable lookup, which defaults to the
 * engine's variable heap.
 */
#include "render/gl/GLRenderSong.h"

#include "engine/core/AUVarHeap.h"
#include "engine/core/AudioEngine.h"
#include "engine/objects/AEVChannel.h"

namespace zova {
namespace {

const TAEVChannel* EngineChannel(const std::string& path) {
  if (path.empty()) return nullptr;
  // Any value at the path that is not a channel gives null through the dynamic_cast.
  return dynamic_cast<const TAEVChannel*>(TAudioEngine::GetVarHeap().GetVarValue(path));
}

}  // namespace

const char* TGLRenderSong::StatusWord(int state) {
  static const char* const kWords[] = {"rien",  "Chargement", "Arrete", "Lecture...",    "Lecture",
                                       "Pause", "Arret",      "Erreur", "Chargement ..."};
  // Nine words for states 0..8; anything else, negative included, gets an empty string rather than
  // reading past the table.
  return state >= 0 && state <= 8 ? kWords[state] : "";
}

TGLRenderSong::TGLRenderSong() : lookup_(&EngineChannel) {}

TGLRenderSong::~TGLRenderSong() = default;

void TGLRenderSong::SetChannelLookup(TChannelLookup lookup) {
  // An empty function would throw when called, so a null lookup falls back to the engine lookup.
  lookup_ = lookup ? std::move(lookup) : TChannelLookup(&EngineChannel);
}

const TAEVChannel* TGLRenderSong::Channel() const {
  return channelPath_.empty() ? nullptr : lookup_(channelPath_);
}

void TGLRenderSong::ReadPosition() {
  const TAEVChannel* channel = Channel();
  // -1 stands for no position when no channel is found.
  position_ = channel ? channel->PositionMs : -1;
}

void TGLRenderSong::TickStarting() {
  ReadPosition();
}

void TGLRenderSong::TickPlaying() {
  ReadPosition();
}

double TGLRenderSong::ProgressOf(int64_t spent, int length) {
  // A length of 0 (or less) is over at once instead of dividing by it.
  if (length <= 0) return 2.0;
  // E.g. 1500 ms into a 3000 ms animation gives 0.5; values above 1 mean the animation is over.
  return static_cast<double>(spent) / length;
}

void TGLRenderSong::SaveState() {
  saved_ = {state_, startTime_, timeSpent_, progress_};
}

void TGLRenderSong::RestoreState() {
  state_ = saved_.state;
  startTime_ = saved_.startTime;
  timeSpent_ = saved_.timeSpent;
  progress_ = saved_.progress;
}

void TGLRenderSong::SetState(int state) {
  // The saved state is what Pause restores on resume, so it must be taken before anything below
  // changes.
  SaveState();
  timeSpent_ = 0;
  progress_ = 0;
  startTime_ = Now();
  state_ = state;
  switch (state) {
    case dsLoading:
      EnterLoading();
      break;
    case dsStopped:
      EnterStopped();
      break;
    case dsStarting:
      EnterStarting();
      break;
    case dsPlaying:
      EnterPlaying();
      break;
    case dsPaused:
      EnterPaused();
      break;
    case dsStopping:
      EnterStopping();
      break;
    default:
      EnterNone();
      break;
  }
}

void TGLRenderSong::Animate() {
  // The state clock is refreshed first so every Tick hook and ProgressOf see this tick's time.
  timeSpent_ = Now() - startTime_;
  switch (state_) {
    case dsLoading:
      // The test uses the progress of the previous tick: with a 500 ms slide-in, a tick at 510 ms
      // sets progress 1.02 and the next tick enters stopped. Tick hooks can therefore see progress
      // above 1.
      if (progress_ > 1) {
        SetState(dsStopped);
      } else {
        progress_ = ProgressOf(timeSpent_, loadingLength_);
        TickLoading();
      }
      break;
    case dsStopped:
      // A play asked for during the slide-in is taken up here, on the first tick after loading
      // ends.
      if (playRequested_) {
        playRequested_ = false;
        SetState(dsStarting);
      } else {
        TickStopped();
      }
      break;
    case dsStarting:
      if (progress_ > 1) {
        SetState(dsPlaying);
      } else {
        progress_ = ProgressOf(timeSpent_, startingLength_);
        TickStarting();
      }
      break;
    case dsPlaying:
      TickPlaying();
      break;
    case dsPaused:
      TickPaused();
      break;
    case dsStopping:
      if (progress_ > 1) {
        SetState(dsStopped);
      } else {
        progress_ = ProgressOf(timeSpent_, stoppingLength_);
        TickStopping();
      }
      break;
    default:
      TickNone();
      break;
  }
}

void TGLRenderSong::SongLoaded(const TAudioFile* file, int index, int count) {
  // The file, index and count are unused here; subclasses read them before calling this.
  SetState(dsLoading);
}

void TGLRenderSong::Play() {
  // Play only sets a flag while loading. From stopped through stopping (2..6) it restarts the
  // starting animation, even when already playing. Nothing, error and song-loading states ignore
  // it.
  if (state_ == dsLoading)
    playRequested_ = true;
  else if (state_ >= dsStopped && state_ <= dsStopping)
    SetState(dsStarting);
}

void TGLRenderSong::Stop() {
  playRequested_ = false;  // a stop cancels a play waiting for the slide-in
  switch (state_) {
    case dsNone:
    case dsStopped:
    case dsStopping:
    case dsError:
    case dsLoadingSong:
      break;
    default:
      // Loading, starting, playing and paused move to the stopping animation.
      SetState(dsStopping);
      break;
  }
}

void TGLRenderSong::Pause() {
  if (state_ == dsStarting || state_ == dsPlaying) {
    SetState(dsPaused);
  } else if (state_ == dsPaused) {
    // The time spent paused, measured on the paused state's own clock.
    const int64_t paused = Now() - startTime_;
    RestoreState();
    // Shifting the restored clock by the pause length lets the time spent continue where it
    // stopped. E.g. playing from 1000, paused at 4000, resumed at 6000: the start becomes 3000, so
    // the time spent resumes at 3000.
    startTime_ += paused;
  }
}

void TGLRenderSong::Clear() {
  playRequested_ = false;
  SetState(dsNone);
}

void TGLRenderSong::Error() {
  playRequested_ = false;
  SetState(dsError);
}

void TGLRenderSong::Loading() {
  playRequested_ = false;
  SetState(dsLoadingSong);
}

}  // namespace zova
