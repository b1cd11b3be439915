#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <string_view>

class QPainter;

namespace zova {

// The symbols of the player window's buttons (play, pause, stop, previous,
// next, load, playlist, loop, preview, desktop), drawn as antialiased shapes
// centred in a box: the shipped default skin's faces are drawn with them,
// and so is the look of those buttons when no skin covers them. Answers
// false (drawing nothing) for a control without a symbol.
bool DrawPlayerGlyph(QPainter& painter, const QRectF& box, std::string_view controlName,
                     const QColor& ink);
bool HasPlayerGlyph(std::string_view controlName);

// The look of a player button without a skin: a raised face in the system
// button colours with the control's symbol (display state 0 normal, 2 down,
// 3 selected, 4 checked).
QImage DrawClassicButtonFace(std::string_view controlName, int width, int height, int state);

}  // namespace zova
