#pragma once

#include <QIcon>
#include <QImage>

namespace zova {

// The player's own pictures, drawn at any size: the application icon (a
// blue disc with a white note) and the five tray pictures over it:
// 1 and 2 (playing: a bright play sign and a dimmer one, which alternate),
// 3 (starting or selecting a song: three dots), 4 (at rest: the note),
// 5 (paused: two bars).
namespace traypictures {

constexpr int kCount = 5;

QImage Draw(int index, int size);
// Every usual tray size (16 to 64 pixels).
QIcon Icon(int index);
QImage DrawApplication(int size);
QIcon ApplicationIcon();

}  // namespace traypictures
}  // namespace zova
