/*
 * Acts on the desktop manager's windows themselves: showing, minimising and bringing to front
 * visit only the forms that are visible or minimised, and do nothing while no desktop exists.
 */
#include "player/shell/WindowShell.h"

#include <QWidget>

#include "skins/desktop/ZoDesktop.h"

namespace zova {

namespace {

template <class Act>
void ForEachShownWindow(Act&& act) {
  if (!TZoDesktop::Exists()) return;
  for (QWidget* form : TZoDesktop::Instance().GetForms(false))
    if (form->isVisible() || form->isMinimized()) act(*form);
}

}  // namespace

void TWindowShell::ShowApplication() {
  ForEachShownWindow([](QWidget& w) {
    w.showNormal();
    w.raise();
  });
}

void TWindowShell::HideApplication() {
  MinimizeApplication();
}

void TWindowShell::MinimizeApplication() {
  ForEachShownWindow([](QWidget& w) { w.showMinimized(); });
}

void TWindowShell::BringToFront() {
  ShowApplication();
  if (!TZoDesktop::Exists()) return;
  // Only the player window is given focus; the others are just raised.
  if (QWidget* player = TZoDesktop::Instance().Form("frmPlayer")) player->activateWindow();
}

}  // namespace zova
