#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <cstdint>

class QWidget;

namespace zova {

// The look the two debugging windows share with the player: graphite
// controls with light texts and the cyan accent, the consoles black with
// a fixed-pitch font ("Courier").

// Style sheet for the controls of a debugging window (buttons, edits, check
// and radio buttons, tabs, group frames, lists, scroll bars); the window's
// own background stays the skin's. Texts drawn on the window itself (check
// and radio captions, frame titles) are light on a dark window, dark on a
// light one.
QString DebugControlsStyle(bool darkWindow);

// The fixed-pitch font of the console panes ("Courier", 13 pixels).
QFont ConsoleFont();

// A colour stored as the skins store it (red in the lowest byte).
QColor ColorOfTColor(uint32_t color);

// Sets the style sheet for the window's colour now (call it again on a
// palette change); labels marked with the property "zovaCaption" take the
// caption colour, those marked "zovaValue" the colour of values.
void FollowWindowColor(QWidget* window);

}  // namespace zova
