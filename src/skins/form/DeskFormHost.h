#pragma once

#include <QImage>
#include <QRect>
#include <Qt>
#include <cstdint>
#include <vector>

#include "skins/form/DeskFormGeometry.h"

namespace zova {

class TfrmProtoDeskForm;

// What a skinned window asks of the desktop manager that owns it: sticking
// before a move or size is applied, recording its place after, hiding it
// from its close button, the desktop area, the keyboard dispatch, the
// default window colour and the system button pictures. The desktop manager installs itself;
// without it the default host below answers (nothing sticks or is recorded, the close button hides
// the window, keys go to the window itself).
class TDeskFormHost {
 public:
  virtual ~TDeskFormHost() = default;

  // The installed host, or the default one.
  static TDeskFormHost& Current();
  // Installs a host (none restores the default). The host must outlive its
  // installation.
  static void Install(TDeskFormHost* host);

  // The bounds a window is about to take because the user moves it
  // (`sizing` false: only the position changes) or sizes it (`edges` are the
  // edges that follow the mouse). The answer is what is applied.
  virtual QRect AdjustBounds(TfrmProtoDeskForm& form, const QRect& bounds, bool sizing,
                             TSizingEdges edges);
  // After the window moved or changed size (its place in the layout).
  virtual void FormPlaceChanged(TfrmProtoDeskForm& form);
  // The close button: the desktop manager toggles the window (hides it).
  virtual void ToggleForm(TfrmProtoDeskForm& form);
  // The minimise button: minimises the application.
  virtual void MinimizeApplication(TfrmProtoDeskForm& form);
  // The desktop area (a maximised window fills it).
  virtual QRect WorkArea(const TfrmProtoDeskForm& form) const;
  // A key pressed in a window; true when it was consumed.
  virtual bool DispatchKey(TfrmProtoDeskForm& form, int key, Qt::KeyboardModifiers modifiers);
  // Whether passing the mouse over an inactive window brings it to the front.
  virtual bool FocusOnMouseMove() const;
  // The colour of windows no skin covers (the setting "DefaultColor"; a
  // system colour when the top byte is 0xFF). The default host answers the
  // setting's own default, RGB(199, 198, 141).
  virtual uint32_t DefaultColor() const;
  // The system button pictures (menu, close, maximise, minimise, auto-size,
  // pure red transparent); fewer than five: the windows draw their own.
  virtual std::vector<QImage> SystemButtonPictures() const;
};

}  // namespace zova
