#pragma once

#include <Qt>

namespace zova {

class TPlayerCommands;

// The application-wide keys, offered by every desktop window to the player
// window first. "+", "-" and "*" are recognised with or without Shift (on
// many layouts they need it) and on the numeric keypad; letters in either
// case; Alt with the keypad's digits also with Num Lock off (End, Down,
// Page Down, Left, Clear, Insert).
enum class TPlayerKey {
  None,
  PlayOrStop,
  VolumeMax,
  VolumeMin,
  Previous,
  Next,
  VolumeDown,
  VolumeUp,
  VolumeMiddle,
  Hide,
  Pause,
  KeyHelp,
  PanLeft,
  PanRight,
  PanDown,
  PanUp,
  PanCentre,
  Config,
  Desktop,
  SkinEditor,
  InfoWindow,
  PlaylistWindow,
  LoadFiles,
  PlayerWindow,
  NewLayout,
  VolumeControl,
  Exit,
  Layout1,
  Layout2,
  Layout3,
  Layout4,
  Layout5,
};

TPlayerKey PlayerKeyOf(int key, Qt::KeyboardModifiers modifiers);

// Runs the key's action; false for TPlayerKey::None. The volume and panning
// steps stay inside 0..255: "+" at 250 gives 255 (the engine refuses 260).
bool RunPlayerKey(TPlayerKey action, TPlayerCommands& commands);

}  // namespace zova
