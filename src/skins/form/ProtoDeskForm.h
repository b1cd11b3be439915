#pragma once

#include <QPoint>
#include <QRect>
#include <memory>
#include <utility>

#include "skins/box/SkinBoxTarget.h"
#include "skins/box/ZoForm.h"
#include "skins/form/DeskFormGeometry.h"
#include "skins/form/SystemButtons.h"

class QMouseEvent;

namespace zova {

class TSkbZoDesktopForm;
class TSkinBoxClass;
class TZoButton;
class TZoImage;

// The skinnable borderless window every player window derives from. It
// moves when dragged and sizes itself from the bands along its edges (with
// the matching cursors), letting the desktop manager stick it to the edges
// of the desktop area before each move or size is applied and record its
// place after (TDeskFormHost). It carries system buttons (menu, close,
// maximise, minimise, auto-size) drawn by us or taken from the desktop
// manager's pictures, and a background picture control ("_imgBackground")
// into which its skin box is drawn, the window region following the
// picture's transparent colour. Its skin box (TSkbZoDesktopForm) is applied
// by the window itself (TSkinBoxTarget).
//
// Creation runs in two steps, because the hooks below are virtual: the
// constructor, then CompleteCreation (BeforeSystemButtons, the system
// buttons, the first notifications). CreateDeskForm does both; a window
// shown without it completes its creation then.
class TfrmProtoDeskForm : public TZoForm, public TSkinBoxTarget {
  Q_OBJECT
  Q_PROPERTY(bool IsSizable READ IsSizable WRITE SetIsSizable)
  Q_PROPERTY(bool IsMovable READ IsMovable WRITE SetIsMovable)
  Q_PROPERTY(int SizeBorder READ SizeBorder WRITE SetSizeBorder)

 public:
  // How the background picture serves the skin.
  enum TImgBackgroundMode {
    ibRegionTransparent = 0,  // window region, picture shown transparent
    ibOpaque = 1,             // no region, picture shown opaque
    ibRegionHidden = 2,       // window region, picture hidden
  };

  explicit TfrmProtoDeskForm(QWidget* parent = nullptr);
  ~TfrmProtoDeskForm() override;

  // The second step of creation (nothing when done already).
  void CompleteCreation();
  bool CreationCompleted() const { return created_; }

  bool IsSizable() const { return isSizable_; }
  void SetIsSizable(bool sizable) { isSizable_ = sizable; }
  bool IsMovable() const { return isMovable_; }
  void SetIsMovable(bool movable) { isMovable_ = movable; }
  // Width of the sizing bands in pixels.
  int SizeBorder() const { return sizeBorder_; }
  void SetSizeBorder(int border) { sizeBorder_ = border; }
  // The corner ellipse of the skin (widens the corner sizing zones).
  int CornerEllipseWidth() const { return ellipseWidth_; }
  int CornerEllipseHeight() const { return ellipseHeight_; }

  // The background picture control: client-aligned, behind every control,
  // hidden until a skin uses it; mouse presses and moves reach the window
  // through it.
  TZoImage* CtrlImgBg() const { return imgBackground_; }
  // The window's copy of its skin box, while the skin draws the window (a
  // picture, a gradient or a border); none for a plain colour or no skin.
  const TSkbZoDesktopForm* SkinBoxCopy() const { return skinBox_.get(); }
  int ImgBackgroundMode() const { return imgBackgroundMode_; }

  // The system buttons made at creation (default: close only); change the
  // set in BeforeSystemButtons.
  TSystemButtons SystemButtons() const { return systemButtons_; }
  void SetSystemButtons(TSystemButtons buttons) { systemButtons_ = buttons; }
  TZoButton* SystemButton(TSystemButton button) const;

  bool StayOnTop() const;
  void SetStayOnTop(bool onTop);
  // 0 no border, 1 a sizable border, 2 a sizable tool-window border.
  int BorderType() const { return borderType_; }
  void SetBorderType(int type);

  // The bounds kept while maximised (restored by the next maximise click).
  QRect RestoreBounds() const { return restoreBounds_; }
  bool IsMaximizedToArea() const { return maximized_; }

  // True while the user drags the window or one of its edges.
  bool IsDragging() const { return drag_ != dragNone; }

  // Virtual operations, in the order the player's windows know them.
  // Starts moving the window with the mouse (when IsMovable).
  virtual void StartMove();
  // Starts sizing when IsSizable and `point` lies in a sizing zone.
  virtual bool StartSizing(const QPoint& point);
  // During creation, before the system buttons are made.
  virtual void BeforeSystemButtons();
  // The class of this window's skin box.
  virtual const TSkinBoxClass& SkinBoxClass() const;
  // After the desktop manager moved the window into or out of the desktop
  // window.
  virtual void OnDesktopParentChanged();
  // On every resize: the skin is drawn again at the new size.
  virtual void RedrawSkin();
  // Created while no skin is loaded.
  virtual void OnInitWithNoSkin();
  // Before a skin is applied.
  virtual void RemoveDefaultLook();
  virtual void MenuButtonClick();
  // The desktop manager toggles (hides) the window.
  virtual void CloseButtonClick();
  // Between the desktop area and the remembered bounds.
  virtual void MaximizeButtonClick();
  // Minimises the application.
  virtual void MinimizeButtonClick();
  virtual void AutosizeButtonClick();
  // Each tick of the command layer's timer (every 10 ms): keep it cheap.
  virtual void OnTimerTick();
  // Whether OnTimerTick has work of its own now, while nothing plays (the
  // timer then keeps its cycles instead of dozing): false by default.
  virtual bool WantsTimerTicks() const;
  // Keys offered by the desktop manager; true consumes the key.
  virtual bool HandleShortcut(int key, Qt::KeyboardModifiers modifiers);
  virtual bool HandleKey(int key, Qt::KeyboardModifiers modifiers);
  // After the user-interface language changed (the system button hints are
  // set again).
  virtual void OnRetranslate();

  // Applies a TSkbZoDesktopForm (or descendant) box: place and size, the
  // behaviour (stay on top, sizable, movable, corner ellipse, border type),
  // then the background picture, window colour and region.
  bool ApplySkinBox(const TSkinBoxBase& box) override;
  // Called once the skin form applied the boxes of the window and its
  // controls: anchored controls follow the window's size from here.
  void SkinApplied();

  // Moves or sizes the window as the user would: the desktop manager
  // adjusts the bounds first.
  void MoveByUser(const QPoint& position);
  void SetBoundsByUser(const QRect& bounds, TSizingEdges edges);

 protected:
  // After the system buttons were made (the second step's last action).
  virtual void AfterCreation();
  // Draws the skin box into the background picture at the window's size
  // and sets the region.
  void DrawSkinPicture();

  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  enum TDrag { dragNone, dragMove, dragSize };

  void CreateSystemButtons();
  void SetSystemButtonHints();
  void LayOutAlignedChildren();
  void ShowWindowColor(uint32_t color);
  void ApplyWindowFlags(Qt::WindowFlags flags);
  QSize MinimumDragSize() const;

  bool created_ = false;
  bool isSizable_ = true;
  bool isMovable_ = true;
  int sizeBorder_ = 6;
  int ellipseWidth_ = 0;
  int ellipseHeight_ = 0;
  int borderType_ = 0;
  TSystemButtons systemButtons_ = SystemButtonBit(sbClose);
  TZoButton* buttons_[kSystemButtonCount] = {};
  TZoImage* imgBackground_ = nullptr;
  std::unique_ptr<TSkbZoDesktopForm> skinBox_;
  int imgBackgroundMode_ = ibRegionTransparent;
  bool applyingSkin_ = false;
  QSize layoutSize_;  // the size the controls' places were last laid out for
  QRect restoreBounds_;
  bool maximized_ = false;
  TDrag drag_ = dragNone;
  TSizingZone zone_ = szNone;
  QPoint pressGlobal_;
  QRect dragStart_;
};

// Creates a window of a prototype class and completes its creation.
template <class T, class... Args>
std::unique_ptr<T> CreateDeskForm(Args&&... args) {
  auto form = std::make_unique<T>(std::forward<Args>(args)...);
  form->CompleteCreation();
  return form;
}

}  // namespace zova
