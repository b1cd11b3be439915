/*
 * Names a control's kind for the skin editors. The player's own classes are tested before windows,
 * so a top-level TZoButton is still named "Bouton"; anything else falls back to its bare class
 * name.
 */
#include "render/controls/ControlKind.h"

#include <QMetaObject>
#include <QWidget>

#include "common/Translate.h"

namespace zova {
namespace {

QString Text(const char* text) {
  // The French source text passes through Tr before display.
  return QString::fromUtf8(Tr(text));
}

}  // namespace

QString ControlKindName(const QObject* control) {
  if (!control) return {};
  // By class name, so progress bars count whoever defines them.
  if (control->inherits("zova::TQProgressBar") || control->inherits("QProgressBar"))
    return Text("Barre de progression");
  if (control->inherits("zova::TZoScreenSong")) return Text("Ecran d'info audio");
  if (control->inherits("zova::TZoButton")) return Text("Bouton");
  if (control->inherits("zova::TZoImage")) return Text("Image");
  if (control->isWidgetType() && static_cast<const QWidget*>(control)->isWindow())
    return Text("Fenetre");
  QString name = QString::fromLatin1(control->metaObject()->className());
  const int colons = name.lastIndexOf(QLatin1String("::"));
  // lastIndexOf strips every namespace level: "a::b::TFoo" gives "TFoo".
  return colons >= 0 ? name.mid(colons + 2) : name;
}

}  // namespace zova
