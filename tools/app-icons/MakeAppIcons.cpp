// zova-make-app-icons OUTDIR: draws the application icon into the hicolor
// theme's sizes (OUTDIR/NxN/apps/zova.png), the same picture as the tray's.
#include <QDir>
#include <QImage>
#include <cstdio>

#include "player/shell/TrayPictures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zova-make-app-icons OUTDIR\n");
    return 2;
  }
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const QString folder =
        QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[1])).arg(size);
    if (!QDir().mkpath(folder)) {
      std::fprintf(stderr, "zova-make-app-icons: cannot make %s\n",
                   folder.toLocal8Bit().constData());
      return 1;
    }
    if (!zova::traypictures::DrawApplication(size).save(folder + QStringLiteral("/zova.png"))) {
      std::fprintf(stderr, "zova-make-app-icons: cannot write in %s\n",
                   folder.toLocal8Bit().constData());
      return 1;
    }
  }
  return 0;
}
