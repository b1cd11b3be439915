#pragma once

#include <QWidget>

namespace zova {

// What skin boxes count as a window ("any window"): every skinnable window
// of the player derives from it (the window prototypes do), and a plain
// TZoForm is the window the editors try a TSkbZoForm on. A top-level widget
// of another class is an ordinary control to the skin boxes.
class TZoForm : public QWidget {
  Q_OBJECT

 public:
  explicit TZoForm(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::Window);
  ~TZoForm() override;
};

}  // namespace zova
