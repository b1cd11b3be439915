/*
 * Draws the song screen alone into a PNG. RunSnapshot sends window requests on to
 * RunWindowSnapshot. Otherwise it opens a snapshot scene, sizes a song screen named "imgScreen"
 * from the options, and lets the scene drive it into the asked state before grabbing one frame. A
 * null frame counts as no OpenGL (exit 2); any other frame is encoded as PNG in memory and written
 * to the output.
 */
#include "app/Snapshot.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <cstdio>

#include "app/SnapshotScene.h"
#include "common/AtomicFile.h"
#include "render/controls/ZoScreenSong.h"

namespace zova {
namespace {

// Any other name gives the basic type. ParseSnapshotOptions only lets basic, triangle and
// imgdeform through.
TGLRenderType RenderTypeOf(const std::string& name) {
  if (name == "triangle") return TZoImageGL::glrTriangle;
  if (name == "imgdeform") return TZoImageGL::glrImage;
  return TZoImageGL::glrBasic;
}

}  // namespace

int NoOpenGL() {
  std::fprintf(stderr,
               "zova: OpenGL is not available on this display; --snapshot needs an X display "
               "with OpenGL (Xvfb will do)\n");
  return 2;
}

int WriteSnapshotPng(const QImage& image, const std::string& output) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  // Encoding into a memory buffer first means a failed encode writes nothing at the output path.
  // Only complete PNG bytes reach WriteFileAtomically.
  if (!image.save(&buffer, "PNG")) {
    std::fprintf(stderr, "zova: cannot encode the picture\n");
    return 1;
  }
  std::string writeError;
  if (!WriteFileAtomically(output, std::string_view(png.constData(), png.size()), 0644,
                           &writeError)) {
    std::fprintf(stderr, "zova: cannot write %s: %s\n", output.c_str(), writeError.c_str());
    return 1;
  }
  return 0;
}

int RunSnapshot(const TSnapshotOptions& options) {
  if (!options.window.empty()) return RunWindowSnapshot(options);
  TSnapshotScene scene;
  std::string error;
  if (!scene.Open(options, error)) {
    std::fprintf(stderr, "zova: %s\n", error.c_str());
    return 1;
  }
  TZoScreenSong screen;
  screen.setObjectName(QStringLiteral("imgScreen"));
  screen.resize(options.width, options.height);
  screen.SetGLRenderType(RenderTypeOf(options.render));
  int exitCode = 1;
  if (!scene.Drive(screen, error, exitCode)) {
    // Code 2 returns without printing the error that Drive set; code 1 is printed.
    if (exitCode == 2) return 2;
    std::fprintf(stderr, "zova: %s\n", error.c_str());
    return exitCode;
  }
  QImage frame = screen.GrabFrame();
  // A null grab is read as a display without OpenGL.
  if (frame.isNull()) return NoOpenGL();
  // RGB32 drops alpha, so the screen-only picture is opaque, unlike the window snapshot.
  return WriteSnapshotPng(frame.convertToFormat(QImage::Format_RGB32), options.output);
}

}  // namespace zova
