#pragma once

#include <string>

#include "app/SnapshotOptions.h"

class QImage;

namespace zova {

// Renders into a PNG file with a fixed clock, so the same options give the
// same picture: the song screen alone, or, with a window name, a skinned
// window with its controls and its song screen (RunWindowSnapshot). Needs
// an X display with OpenGL (Xvfb will do). Answers the exit code: 0, 1 when
// the song, the picture, the skin or the output cannot be used, 2 without a
// display or OpenGL. The QApplication must exist.
int RunSnapshot(const TSnapshotOptions& options);

// A window dressed by `options.skin` (the default look without one), alpha
// 0 outside its window region. Until the player's own windows exist, a
// window made from the skin's boxes stands in.
int RunWindowSnapshot(const TSnapshotOptions& options);

// Helpers shared by the two: the message and code for a display without
// OpenGL, and writing the picture.
int NoOpenGL();
int WriteSnapshotPng(const QImage& image, const std::string& output);

}  // namespace zova
