#pragma once

#include <QString>

class QObject;

namespace zova {

// The kind of a control as the skin editors name it: "Barre de progression"
// (a progress bar), "Ecran d'info audio" (a TZoScreenSong), "Bouton" (a
// TZoButton), "Image" (a TZoImage), "Fenetre" (a window), otherwise the
// control's class name without its namespace; tested in this order. Empty
// for no control.
QString ControlKindName(const QObject* control);

}  // namespace zova
