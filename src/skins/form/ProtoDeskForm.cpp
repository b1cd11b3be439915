/*
 * Implements the frameless, skinnable window that the player windows build on. The constructor
 * makes a hidden, mouse-transparent background picture behind every control. CompleteCreation then
 * builds the system buttons once; it runs from CreateDeskForm or, failing that, from showEvent.
 * ApplySkinBox sets the place, anchors and behaviour from a TSkbZoDesktopForm box. It then either
 * keeps a copy of the box, renders it into the picture and masks the window from its transparent
 * colour, or drops the copy and fills the window with a plain colour. Mouse drags move or size the
 * window through TDeskFormHost::AdjustBounds, and every resize or move reports the new place back
 * to the host.
 */
#include "skins/form/ProtoDeskForm.h"

#include <QCloseEvent>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QRegion>
#include <algorithm>

#include "common/Translate.h"
#include "render/controls/ZoButton.h"
#include "render/controls/ZoImage.h"
#include "skins/box/Anchors.h"
#include "skins/box/SkbZoDesktopForm.h"
#include "skins/form/DeskFormHost.h"
#include "skins/form/SkinFormClasses.h"
#include "skins/form/WindowRegion.h"

namespace zova {

namespace {

// Passes the value through ColorToRGB and builds the QColor from its red, green and blue parts, so
// alpha stays opaque.
QColor ToQColor(uint32_t color) {
  const TColor rgb = ColorToRGB(color);
  return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

}  // namespace

TfrmProtoDeskForm::TfrmProtoDeskForm(QWidget* parent)
    : TZoForm(parent, Qt::Window | Qt::FramelessWindowHint) {
  RegisterSkinFormClasses();
  // Without tracking, mouseMoveEvent would only arrive while a button is held, and hovering over
  // an edge band could not switch the cursor.
  setMouseTracking(true);
  imgBackground_ = new TZoImage(this);
  imgBackground_->setObjectName(QStringLiteral("_imgBackground"));
  imgBackground_->SetTransparent(true);
  // Red pixels of the picture show through.
  imgBackground_->SetTransparentColor(ColorToRGB(clRed));
  // Presses and moves over the picture fall through to the window, so dragging and sizing work
  // anywhere on the background.
  imgBackground_->setAttribute(Qt::WA_TransparentForMouseEvents);
  imgBackground_->setGeometry(rect());
  // Kept at the bottom of the stacking order and hidden until DrawSkinPicture decides whether it
  // shows.
  imgBackground_->lower();
  imgBackground_->hide();
}

TfrmProtoDeskForm::~TfrmProtoDeskForm() = default;

void TfrmProtoDeskForm::CompleteCreation() {
  // The created_ guard lets both CreateDeskForm and a later showEvent call this while the buttons
  // are built only once.
  if (created_) return;
  created_ = true;
  BeforeSystemButtons();
  CreateSystemButtons();
  // This size becomes the reference that resizeEvent re-anchors children from.
  layoutSize_ = size();
  AfterCreation();
}

void TfrmProtoDeskForm::AfterCreation() {}

TZoButton* TfrmProtoDeskForm::SystemButton(TSystemButton button) const {
  // Values past the enum give nullptr. Entries for buttons that were not made are also nullptr,
  // because buttons_ starts zeroed.
  return button < kSystemButtonCount ? buttons_[button] : nullptr;
}

void TfrmProtoDeskForm::CreateSystemButtons() {
  const std::vector<QImage> pictures = TDeskFormHost::Current().SystemButtonPictures();
  // If the host supplies fewer pictures than kSystemButtonCount, every button draws its own
  // picture. Otherwise picture i goes to button i, by enum index.
  const bool ownPictures = pictures.size() < static_cast<size_t>(kSystemButtonCount);
  const std::vector<QRect> places = SystemButtonPlaces(systemButtons_, width());
  // place advances only for buttons that are made, so the k-th button made takes the k-th entry of
  // places.
  size_t place = 0;
  for (int i = 0; i < kSystemButtonCount; ++i) {
    const auto which = static_cast<TSystemButton>(i);
    if (!(systemButtons_ & SystemButtonBit(which))) continue;
    const TSystemButtonInfo& info = SystemButtonInfo(which);
    auto* button = new TZoButton(this);
    button->setObjectName(QString::fromLatin1(info.name));
    button->setGeometry(places[place++]);
    // Left-side buttons keep their distance to the left edge and the others to the right edge when
    // the window is resized.
    SetAnchors(button, static_cast<TAnchors>((info.left ? akLeft : akRight) | akTop));
    TZoPicture picture(ownPictures ? DrawSystemButtonPicture(which, info.size) : pictures[i]);
    picture.SetTransparentColor(ColorToRGB(clRed));
    button->SetPicture(picture.Stretched(info.size, info.size));
    // which is captured by value, so each button calls its own virtual hook, including any
    // override in a derived window.
    connect(button, &TZoImage::Click, this, [this, which] {
      switch (which) {
        case sbMenu:
          MenuButtonClick();
          break;
        case sbClose:
          CloseButtonClick();
          break;
        case sbMaximize:
          MaximizeButtonClick();
          break;
        case sbMinimize:
          MinimizeButtonClick();
          break;
        case sbAutosize:
          AutosizeButtonClick();
          break;
      }
    });
    button->show();
    buttons_[i] = button;
  }
  // Runs after all buttons exist; OnRetranslate calls it again when the language changes.
  SetSystemButtonHints();
}

void TfrmProtoDeskForm::SetSystemButtonHints() {
  for (int i = 0; i < kSystemButtonCount; ++i)
    if (buttons_[i])
      buttons_[i]->setToolTip(
          QString::fromUtf8(Tr(SystemButtonInfo(static_cast<TSystemButton>(i)).hint)));
}

bool TfrmProtoDeskForm::StayOnTop() const {
  return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void TfrmProtoDeskForm::SetStayOnTop(bool onTop) {
  // Skipping an unchanged value avoids ApplyWindowFlags hiding and re-showing the window.
  if (StayOnTop() == onTop) return;
  Qt::WindowFlags flags = windowFlags();
  flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
  ApplyWindowFlags(flags);
}

void TfrmProtoDeskForm::SetBorderType(int type) {
  // Out-of-range values clamp: 5 becomes 2 (a tool window) and -1 becomes 0 (frameless).
  type = std::clamp(type, 0, 2);
  if (borderType_ == type) return;
  borderType_ = type;
  // The window type and the frameless bit are cleared first, so type 0 gives Window plus
  // Frameless, 1 gives Window and 2 gives Tool.
  Qt::WindowFlags flags = windowFlags() & ~(Qt::WindowType_Mask | Qt::FramelessWindowHint);
  flags |= type == 2 ? Qt::Tool : Qt::Window;
  if (type == 0) flags |= Qt::FramelessWindowHint;
  ApplyWindowFlags(flags);
}

void TfrmProtoDeskForm::ApplyWindowFlags(Qt::WindowFlags flags) {
  if (flags == windowFlags()) return;
  // Changing the flags of a shown window hides it: show it again.
  const bool wasVisible = isVisible();
  // Geometry is saved before the flags change and put back afterwards, but only for a top-level
  // window.
  const QRect bounds = geometry();
  setWindowFlags(flags);
  if (isWindow()) setGeometry(bounds);
  if (wasVisible) show();
}

void TfrmProtoDeskForm::StartMove() {
  // When the window is not movable, drag_ stays dragNone and later mouse moves only update the
  // cursor.
  if (!isMovable_) return;
  drag_ = dragMove;
  dragStart_ = geometry();
  setCursor(Qt::SizeAllCursor);
}

bool TfrmProtoDeskForm::StartSizing(const QPoint& point) {
  if (!isSizable_) return false;
  const TSizingZone zone = SizingZoneAt(size(), point, sizeBorder_, ellipseWidth_, ellipseHeight_);
  if (zone == szNone) return false;
  drag_ = dragSize;
  zone_ = zone;
  // The drag works from this start rectangle plus the total offset since the press, rather than
  // from step-by-step moves.
  dragStart_ = geometry();
  setCursor(CursorOfZone(zone));
  return true;
}

void TfrmProtoDeskForm::BeforeSystemButtons() {}

const TSkinBoxClass& TfrmProtoDeskForm::SkinBoxClass() const {
  return TSkbZoDesktopForm::StaticClass();
}

void TfrmProtoDeskForm::OnDesktopParentChanged() {}

void TfrmProtoDeskForm::RedrawSkin() {
  // With no skin copy (plain colour or no skin) there is nothing to redraw.
  if (!skinBox_) return;
  skinBox_->CtrlWidth = width();
  skinBox_->CtrlHeight = height();
  DrawSkinPicture();
}

void TfrmProtoDeskForm::OnInitWithNoSkin() {}

void TfrmProtoDeskForm::RemoveDefaultLook() {}

void TfrmProtoDeskForm::MenuButtonClick() {}

void TfrmProtoDeskForm::CloseButtonClick() {
  // The close button hands the window to the host to toggle instead of closing the widget.
  TDeskFormHost::Current().ToggleForm(*this);
}

void TfrmProtoDeskForm::MaximizeButtonClick() {
  // The first click saves the geometry and fills the host's work area. The second click restores
  // the saved bounds, even if the window was moved in between.
  if (maximized_) {
    maximized_ = false;
    setGeometry(restoreBounds_);
  } else {
    restoreBounds_ = geometry();
    maximized_ = true;
    setGeometry(TDeskFormHost::Current().WorkArea(*this));
  }
}

void TfrmProtoDeskForm::MinimizeButtonClick() {
  TDeskFormHost::Current().MinimizeApplication(*this);
}

void TfrmProtoDeskForm::AutosizeButtonClick() {}

void TfrmProtoDeskForm::OnTimerTick() {}

bool TfrmProtoDeskForm::WantsTimerTicks() const {
  return false;
}

bool TfrmProtoDeskForm::HandleShortcut(int, Qt::KeyboardModifiers) {
  return false;
}

bool TfrmProtoDeskForm::HandleKey(int, Qt::KeyboardModifiers) {
  return false;
}

void TfrmProtoDeskForm::OnRetranslate() {
  SetSystemButtonHints();
}

bool TfrmProtoDeskForm::ApplySkinBox(const TSkinBoxBase& base) {
  const auto* box = dynamic_cast<const TSkbZoDesktopForm*>(&base);
  // A box of any other class returns false and leaves the window untouched.
  if (!box) return false;
  // While this flag is set, the resize events caused by setGeometry below skip RedrawSkin, so the
  // picture is drawn once, at the end.
  applyingSkin_ = true;
  // Place and size (the desktop layout decides whether a window shows).
  const QRect bounds(box->CtrlLeft, box->CtrlTop,
                     std::clamp(box->CtrlWidth, 1, TSkinBox::kMaxControlSide),
                     std::clamp(box->CtrlHeight, 1, TSkinBox::kMaxControlSide));
  // Width and height are clamped to 1..kMaxControlSide, so a skin width of 0 becomes 1.
  setGeometry(bounds);
  // The window's current anchors are kept, and only the horizontal and then the vertical code is
  // replaced.
  TAnchors anchors = GetAnchors(this);
  anchors = WithAnchorCode(anchors, box->AnchorHori, true);
  anchors = WithAnchorCode(anchors, box->AnchorVerti, false);
  SetAnchors(this, anchors);
  // Behaviour.
  RemoveDefaultLook();
  SetStayOnTop(box->StayOnTop);
  isSizable_ = box->Sizable;
  isMovable_ = box->Movable;
  // Negative corner sizes become 0.
  ellipseWidth_ = std::max(0, box->RoundBorderWidth);
  ellipseHeight_ = std::max(0, box->RoundBorderHeight);
  SetBorderType(box->FormBorderType);
  // Background: the skin draws the window, or the window takes a colour.
  if (box->MainFill.FillStyle != fillColor || box->DrawBorder) {
    // A fresh box of SkinBoxClass is made so derived windows keep their own box type. The cast
    // requires that class to create a TSkbZoDesktopForm or a descendant.
    skinBox_.reset(static_cast<TSkbZoDesktopForm*>(SkinBoxClass().Create().release()));
    skinBox_->Assign(*box);
    skinBox_->CtrlWidth = width();
    skinBox_->CtrlHeight = height();
    imgBackgroundMode_ = std::clamp<int>(box->ImgBackgroundMode, 0, 2);
    DrawSkinPicture();
  } else {
    skinBox_.reset();
    // For a plain colour, the picture is emptied and hidden, the mask is removed and the palette
    // takes the colour.
    imgBackgroundMode_ = ibRegionTransparent;
    imgBackground_->hide();
    imgBackground_->SetPictureImage(QImage());
    clearMask();
    ShowWindowColor(box->MainFill.BgColor);
  }
  // Reset on every path past the class check.
  applyingSkin_ = false;
  return true;
}

void TfrmProtoDeskForm::DrawSkinPicture() {
  if (!skinBox_) return;
  imgBackground_->setGeometry(rect());
  const TColor transparent = skinBox_->TransparentColor;
  const QImage picture =
      skinBox_->RenderState(0, std::max(1, width()), std::max(1, height()), transparent);
  TZoPicture shown(picture);
  shown.SetTransparentColor(ColorToRGB(transparent));
  // Only ibOpaque shows the picture without its transparent colour.
  imgBackground_->SetTransparent(imgBackgroundMode_ != ibOpaque);
  imgBackground_->SetPicture(shown);
  imgBackground_->lower();
  // Only ibRegionHidden hides the picture; the window then fills its own background.
  imgBackground_->setVisible(imgBackgroundMode_ != ibRegionHidden);
  // The window draws no background of its own under a visible picture.
  setAutoFillBackground(imgBackgroundMode_ == ibRegionHidden);
  // Opaque mode uses no window region.
  if (imgBackgroundMode_ == ibOpaque) {
    clearMask();
    return;
  }
  // The region comes from the picture and its transparent colour. An empty result clears the mask
  // explicitly instead of setting it.
  const QRegion region = RegionFromPicture(picture, transparent);
  if (region.isEmpty())
    clearMask();
  else
    setMask(region);
}

void TfrmProtoDeskForm::ShowWindowColor(uint32_t color) {
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, ToQColor(color));
  setPalette(palette);
  // Without auto-fill, the palette colour would not be painted.
  setAutoFillBackground(true);
}

void TfrmProtoDeskForm::SkinApplied() {
  // The size after the skin's boxes were applied becomes the base that later resizes re-anchor
  // children from.
  layoutSize_ = size();
  LayOutAlignedChildren();
}

void TfrmProtoDeskForm::MoveByUser(const QPoint& position) {
  const QRect wanted(position, size());
  // false with no edges asks the host to adjust a move, not a size.
  const QRect bounds = TDeskFormHost::Current().AdjustBounds(*this, wanted, false, {});
  move(bounds.topLeft());
}

void TfrmProtoDeskForm::SetBoundsByUser(const QRect& wanted, TSizingEdges edges) {
  const QRect bounds = TDeskFormHost::Current().AdjustBounds(*this, wanted, true, edges);
  setGeometry(bounds);
}

QSize TfrmProtoDeskForm::MinimumDragSize() const {
  // With the default band of 6 the least side is 13, room for two bands and one pixel. It is never
  // below minimumSize().
  const int least = 2 * std::max(1, sizeBorder_) + 1;
  return minimumSize().expandedTo(QSize(least, least));
}

void TfrmProtoDeskForm::LayOutAlignedChildren() {
  imgBackground_->setGeometry(rect());
  // The no-skin bevel made by TfrmProtoZovaForm is found by name and kept client-sized.
  if (QWidget* bevel =
          findChild<QWidget*>(QStringLiteral("_bvRoundWindow"), Qt::FindDirectChildrenOnly))
    bevel->setGeometry(rect());
}

bool TfrmProtoDeskForm::event(QEvent* event) {
  // Controls added later (by the window or a stand-in) restore the normal
  // cursor when the mouse enters them from a sizing band.
  if (event->type() == QEvent::ChildAdded) {
    // Every widget child added gets this window as event filter, so eventFilter sees it being
    // entered.
    if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
      child->installEventFilter(this);
  }
  return TZoForm::event(event);
}

bool TfrmProtoDeskForm::eventFilter(QObject* watched, QEvent* event) {
  // Entering any child while no drag runs drops a sizing cursor left on the window.
  if (event->type() == QEvent::Enter && drag_ == dragNone && watched != this) unsetCursor();
  return TZoForm::eventFilter(watched, event);
}

void TfrmProtoDeskForm::showEvent(QShowEvent* event) {
  // A window shown without CreateDeskForm completes its creation here, before it appears.
  CompleteCreation();
  TZoForm::showEvent(event);
}

void TfrmProtoDeskForm::resizeEvent(QResizeEvent* event) {
  TZoForm::resizeEvent(event);
  // Children re-anchor only after creation and only when the size really changed from the last
  // layout.
  if (created_ && layoutSize_.isValid() && layoutSize_ != size())
    ReanchorChildren(this, layoutSize_);
  layoutSize_ = size();
  LayOutAlignedChildren();
  // Skipped during ApplySkinBox, which draws once when it ends.
  if (!applyingSkin_) RedrawSkin();
  TDeskFormHost::Current().FormPlaceChanged(*this);
}

void TfrmProtoDeskForm::moveEvent(QMoveEvent* event) {
  TZoForm::moveEvent(event);
  TDeskFormHost::Current().FormPlaceChanged(*this);
}

void TfrmProtoDeskForm::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    TZoForm::mousePressEvent(event);
    return;
  }
  pressGlobal_ = event->globalPosition().toPoint();
  // A sizing band wins over moving: StartMove runs only when no sizing zone was hit.
  if (!StartSizing(event->position().toPoint())) StartMove();
  event->accept();
}

void TfrmProtoDeskForm::mouseMoveEvent(QMouseEvent* event) {
  // The offset is measured from the press in screen coordinates, so it stays correct while the
  // window itself moves.
  const QPoint delta = event->globalPosition().toPoint() - pressGlobal_;
  if (drag_ == dragMove) {
    MoveByUser(dragStart_.topLeft() + delta);
    return;
  }
  if (drag_ == dragSize) {
    // The new bounds come from the start rectangle, the zone and the offset, limited by
    // MinimumDragSize; EdgesOfZone tells the host which edges move.
    SetBoundsByUser(SizedBounds(dragStart_, zone_, delta, MinimumDragSize()), EdgesOfZone(zone_));
    return;
  }
  // Hovering with no button pressed only updates the cursor for the zone under the mouse.
  if (event->buttons() == Qt::NoButton) {
    const TSizingZone zone = isSizable_ ? SizingZoneAt(size(), event->position().toPoint(),
                                                       sizeBorder_, ellipseWidth_, ellipseHeight_)
                                        : szNone;
    if (zone == szNone)
      unsetCursor();
    else
      setCursor(CursorOfZone(zone));
  }
  TZoForm::mouseMoveEvent(event);
}

void TfrmProtoDeskForm::mouseReleaseEvent(QMouseEvent* event) {
  // A left release ends either kind of drag and restores the cursor; other releases go to the base
  // class.
  if (event->button() == Qt::LeftButton && drag_ != dragNone) {
    drag_ = dragNone;
    zone_ = szNone;
    unsetCursor();
    event->accept();
    return;
  }
  TZoForm::mouseReleaseEvent(event);
}

void TfrmProtoDeskForm::keyPressEvent(QKeyEvent* event) {
  // A modifier pressed alone is no key of its own: it reaches the handlers
  // with the key it modifies.
  const int key = event->key();
  const bool modifierOnly = key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
                            key == Qt::Key_Meta || key == Qt::Key_AltGr;
  // Keys consumed by the host stop here; the rest, and lone modifiers, reach the base class.
  if (!modifierOnly &&
      TDeskFormHost::Current().DispatchKey(*this, event->key(), event->modifiers())) {
    event->accept();
    return;
  }
  TZoForm::keyPressEvent(event);
}

void TfrmProtoDeskForm::enterEvent(QEnterEvent* event) {
  TZoForm::enterEvent(event);
  // Focus follows the mouse only when the host enables it, and only for a top-level window that is
  // not already active.
  if (isWindow() && !isActiveWindow() && TDeskFormHost::Current().FocusOnMouseMove()) {
    raise();
    activateWindow();
  }
}

void TfrmProtoDeskForm::closeEvent(QCloseEvent* event) {
  // The window manager's close (a key, a menu) acts as the close button.
  if (event->spontaneous()) {
    event->ignore();
    CloseButtonClick();
    return;
  }
  TZoForm::closeEvent(event);
}

}  // namespace zova
