#pragma once

#include <QDialog>
#include <QRect>
#include <functional>
#include <string>

namespace zova {

// "A propos de ZOVA Player": the version, the player's web address when it
// has one, the credits, the technologies it is built on and the button
// "Vérifier les mises à jour". A click on the window or its logo closes it.
class TfrmAbout : public QDialog {
 public:
  // The update check, run when the button is pressed: its report text.
  using TVersionCheck = std::function<std::string()>;

  TfrmAbout(TVersionCheck versionCheck, QWidget* parent = nullptr);

  // Where the window opens beside the player window (`player` empty: the
  // window stays where the system puts it): the player's left edge; above
  // it, 50 pixels apart, when there is room, else at the player's top +
  // its own height + 100.
  static QPoint PlaceBesidePlayer(const QRect& player, int height);

  // Retranslates the texts.
  void Retranslate();

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  TVersionCheck versionCheck_;
};

}  // namespace zova
