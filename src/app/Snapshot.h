#pragma once

#include "app/SnapshotOptions.h"

namespace zova {

// Renders the song screen offscreen into a PNG file (see TSnapshotOptions)
// with a fixed clock, so the same options give the same picture. Needs an X
// display with OpenGL (Xvfb will do). Answers the exit code: 0, 1 when the
// song, the picture or the output cannot be used, 2 without a display or
// OpenGL. The QApplication must exist.
int RunSnapshot(const TSnapshotOptions& options);

}  // namespace zova
