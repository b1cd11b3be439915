/*
 * Turns a key press into one player action and runs that action on the command layer. PlayerKeyOf
 * decides from the key and its modifiers. Alt alone takes keypad digits (hide, layouts 1 to 5),
 * Ctrl takes panning and the window and dialog commands, and keys without Ctrl or Alt take
 * playback and volume. RunPlayerKey maps each action to calls on TPlayerCommands, clamping volume
 * and pan steps to 0..255.
 */
#include "player/windows/PlayerKeys.h"

#include <algorithm>

#include "player/windows/PlayerCommands.h"

namespace zova {

namespace {

// Minus, plus and star drive both the volume (no modifier) and the panning (Ctrl), so they are
// sorted out once, before the modifier branches.
enum TSign { kNoSign, kMinus, kPlus, kStar };

TSign SignOf(int key) {
  switch (key) {
    case Qt::Key_Minus:
      return kMinus;
    case Qt::Key_Plus:
    case Qt::Key_Equal:  // the plus/equals key of a US keyboard
      return kPlus;
    case Qt::Key_Asterisk:
      return kStar;
    default:
      return kNoSign;
  }
}

// The keypad's digit under Alt, also when Num Lock is off; -1 for none.
int KeypadDigit(int key) {
  // The navigation keys are what keypad keys report with Num Lock off; for example, End is keypad
  // 1. Only 0..5 map, matching Hide and Layout1..Layout5.
  switch (key) {
    case Qt::Key_0:
    case Qt::Key_Insert:
      return 0;
    case Qt::Key_1:
    case Qt::Key_End:
      return 1;
    case Qt::Key_2:
    case Qt::Key_Down:
      return 2;
    case Qt::Key_3:
    case Qt::Key_PageDown:
      return 3;
    case Qt::Key_4:
    case Qt::Key_Left:
      return 4;
    case Qt::Key_5:
    case Qt::Key_Clear:
      return 5;
    default:
      return -1;
  }
}

// Example: 250 + 10 is held at 255 and 5 - 10 at 0.
int Step(int value, int delta) {
  return std::clamp(value + delta, 0, 255);
}

}  // namespace

TPlayerKey PlayerKeyOf(int key, Qt::KeyboardModifiers modifiers) {
  const bool ctrl = modifiers & Qt::ControlModifier;
  const bool alt = modifiers & Qt::AltModifier;
  const bool shift = modifiers & Qt::ShiftModifier;
  const bool keypad = modifiers & Qt::KeypadModifier;
  const TSign sign = SignOf(key);

  // Alt alone reads a digit only from a keypad key, or from Insert even without the keypad flag.
  // For example, Alt+keypad 3 gives Layout1 + 2 = Layout3, while Alt+3 on the digit row gives
  // None.
  if (alt && !ctrl && !shift) {
    const int digit = keypad || key == Qt::Key_Insert ? KeypadDigit(key) : -1;
    if (digit == 0) return TPlayerKey::Hide;
    if (digit > 0)
      return static_cast<TPlayerKey>(static_cast<int>(TPlayerKey::Layout1) + digit - 1);
    return TPlayerKey::None;
  }
  // Alt together with Ctrl or Shift is never a player key.
  if (alt) return TPlayerKey::None;
  if (ctrl) {
    // The Ctrl sign keys are tested before the Shift check, so they work with or without Shift;
    // every other Ctrl key is refused when Shift is held.
    if (sign == kMinus) return TPlayerKey::PanDown;
    if (sign == kPlus) return TPlayerKey::PanUp;
    if (sign == kStar) return TPlayerKey::PanCentre;
    if (shift) return TPlayerKey::None;
    switch (key) {
      case Qt::Key_PageUp:
        return TPlayerKey::PanLeft;
      case Qt::Key_PageDown:
        return TPlayerKey::PanRight;
      case Qt::Key_C:
        return TPlayerKey::Config;
      case Qt::Key_D:
        return TPlayerKey::Desktop;
      case Qt::Key_E:
        return TPlayerKey::SkinEditor;
      case Qt::Key_I:
        return TPlayerKey::InfoWindow;
      case Qt::Key_L:
        return TPlayerKey::PlaylistWindow;
      case Qt::Key_O:
        return TPlayerKey::LoadFiles;
      case Qt::Key_P:
        return TPlayerKey::PlayerWindow;
      case Qt::Key_S:
        return TPlayerKey::NewLayout;
      case Qt::Key_V:
        return TPlayerKey::VolumeControl;
      case Qt::Key_X:
        return TPlayerKey::Exit;
      default:
        return TPlayerKey::None;
    }
  }
  if (sign == kMinus) return TPlayerKey::VolumeDown;
  if (sign == kPlus) return TPlayerKey::VolumeUp;
  if (sign == kStar) return TPlayerKey::VolumeMiddle;
  // Shift passes only H and P, so Shift+H hides and Shift+P pauses, while Shift+Space or
  // Shift+Left give None. The sign keys above are already settled.
  if (shift && key != Qt::Key_H && key != Qt::Key_P) return TPlayerKey::None;
  switch (key) {
    case Qt::Key_Space:
      return TPlayerKey::PlayOrStop;
    case Qt::Key_PageUp:
      return TPlayerKey::VolumeMax;
    case Qt::Key_PageDown:
      return TPlayerKey::VolumeMin;
    case Qt::Key_Left:
      return TPlayerKey::Previous;
    case Qt::Key_Right:
      return TPlayerKey::Next;
    case Qt::Key_H:
      return TPlayerKey::Hide;
    case Qt::Key_P:
      return TPlayerKey::Pause;
    case Qt::Key_F1:
      return TPlayerKey::KeyHelp;
    default:
      return TPlayerKey::None;
  }
}

bool RunPlayerKey(TPlayerKey action, TPlayerCommands& c) {
  switch (action) {
    case TPlayerKey::None:
      return false;
    case TPlayerKey::PlayOrStop:
      if (c.Playing())
        c.Stop();
      else
        c.Play();
      break;
    case TPlayerKey::VolumeMax:
      c.SetVolume(255);
      break;
    case TPlayerKey::VolumeMin:
      c.SetVolume(0);
      break;
    case TPlayerKey::Previous:
      c.PlayPrevious();
      break;
    case TPlayerKey::Next:
      c.PlayNext();
      break;
    case TPlayerKey::VolumeDown:
      // The guard skips the call at the bottom limit: at volume 0, VolumeDown sets nothing, and at
      // 5 it sets 0 through Step.
      if (const int v = c.GetVolume(); v >= 1) c.SetVolume(Step(v, -10));
      break;
    case TPlayerKey::VolumeUp:
      if (const int v = c.GetVolume(); v <= 254) c.SetVolume(Step(v, 10));
      break;
    case TPlayerKey::VolumeMiddle:
      c.SetVolume(128);
      break;
    case TPlayerKey::Hide:
      c.HideApplication();
      break;
    case TPlayerKey::Pause:
      c.Pause();
      break;
    case TPlayerKey::KeyHelp:
      c.ToggleKeyHelp();
      break;
    case TPlayerKey::PanLeft:
      c.SetPan(0);
      break;
    case TPlayerKey::PanRight:
      c.SetPan(255);
      break;
    case TPlayerKey::PanDown:
      if (const int p = c.GetPan(); p >= 1) c.SetPan(Step(p, -10));
      break;
    case TPlayerKey::PanUp:
      if (const int p = c.GetPan(); p <= 254) c.SetPan(Step(p, 10));
      break;
    case TPlayerKey::PanCentre:
      c.SetPan(128);
      break;
    case TPlayerKey::Config:
      c.ShowConfigDialog();
      break;
    case TPlayerKey::Desktop:
      c.ToggleDesktopWindow();
      break;
    case TPlayerKey::SkinEditor:
      c.OpenSkinEditor();
      break;
    case TPlayerKey::InfoWindow:
      c.ToggleInfoWindow();
      break;
    case TPlayerKey::PlaylistWindow:
      c.TogglePlaylistWindow();
      break;
    case TPlayerKey::LoadFiles:
      c.LoadFilesDialog();
      break;
    case TPlayerKey::PlayerWindow:
      c.TogglePlayerWindow();
      break;
    case TPlayerKey::NewLayout:
      c.NewDesktopLayout();
      break;
    case TPlayerKey::VolumeControl:
      c.OpenVolumeControl();
      break;
    case TPlayerKey::Exit:
      c.ConfirmAndExit(0);
      break;
    case TPlayerKey::Layout1:
    case TPlayerKey::Layout2:
    case TPlayerKey::Layout3:
    case TPlayerKey::Layout4:
    case TPlayerKey::Layout5:
      // Layout numbers sent here start at 0: Layout1 sends 0 and Layout5 sends 4. This subtraction
      // and the addition in PlayerKeyOf both need Layout1..Layout5 to be consecutive.
      c.SwitchToLayoutNumber(static_cast<int>(action) - static_cast<int>(TPlayerKey::Layout1));
      break;
  }
  // Every action other than None counts as handled, even when a limit guard skipped the call.
  return true;
}

}  // namespace zova
