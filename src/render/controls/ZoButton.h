#pragma once

#include <QImage>
#include <QMenu>
#include <QPointer>

#include "render/controls/ZoImage.h"

namespace zova {

// A picture button of the skinned windows: normal, down, selected (the mouse
// is over it) and checked looks, an optional check behaviour (`CheckButton`:
// a click toggles `Down`) and an optional drop-down menu shown under it on a
// click. Looks without their own picture are made from the others: down =
// the selected (or normal) picture moved 2 pixels right and down, selected =
// the normal picture grown by 1 pixel on every side, checked = the selected
// look. Every look keeps the button's transparency (that of its normal
// picture; skins give it a fixed transparent colour).
class TZoButton : public TZoImage {
  Q_OBJECT
  Q_PROPERTY(QImage PictureDown READ PictureDownImage WRITE SetPictureDownImage)
  Q_PROPERTY(QImage PictureSelected READ PictureSelectedImage WRITE SetPictureSelectedImage)
  Q_PROPERTY(QImage PictureChecked READ PictureCheckedImage WRITE SetPictureCheckedImage)
  Q_PROPERTY(QMenu* DropdownMenu READ DropdownMenu WRITE SetDropdownMenu)
  Q_PROPERTY(bool CheckButton READ CheckButton WRITE SetCheckButton)
  Q_PROPERTY(bool Down READ Down WRITE SetDown)

 public:
  // Display states; 1 behaves as 0.
  enum TDisplay { dsNormal = 0, dsNormal1 = 1, dsDown = 2, dsSelected = 3, dsChecked = 4 };

  explicit TZoButton(QWidget* parent = nullptr);
  ~TZoButton() override;

  // The normal picture (kept while another look shows).
  void SetPicture(const TZoPicture& picture) override;
  const TZoPicture& StoredPicture() const override { return NormalPicture(); }
  const TZoPicture& NormalPicture() const;

  const TZoPicture& PictureDown() const { return pictureDown_; }
  const TZoPicture& PictureSelected() const { return pictureSelected_; }
  const TZoPicture& PictureChecked() const { return pictureChecked_; }
  void SetPictureDown(const TZoPicture& picture);
  void SetPictureSelected(const TZoPicture& picture);
  void SetPictureChecked(const TZoPicture& picture);
  QImage PictureDownImage() const { return pictureDown_.Image(); }
  QImage PictureSelectedImage() const { return pictureSelected_.Image(); }
  QImage PictureCheckedImage() const { return pictureChecked_.Image(); }
  void SetPictureDownImage(const QImage& image);
  void SetPictureSelectedImage(const QImage& image);
  void SetPictureCheckedImage(const QImage& image);

  // Forgotten when the menu is destroyed.
  QMenu* DropdownMenu() const { return dropdownMenu_; }
  void SetDropdownMenu(QMenu* menu) { dropdownMenu_ = menu; }

  bool CheckButton() const { return checkButton_; }
  void SetCheckButton(bool checkButton) { checkButton_ = checkButton; }
  bool Down() const { return down_; }
  void SetDown(bool down);

  int Display() const { return display_; }
  // Shows the look of a display state (nothing when it is the current one).
  void SetDisplay(int state);
  bool Pressed() const { return pressed_; }

  // A check button toggles Down; then the click event; then the drop-down
  // menu, when one is set, pops up under the button.
  void DoClick();

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  int RestingDisplay() const { return checkButton_ && down_ ? dsChecked : dsNormal; }
  TZoPicture StretchedLook(const TZoPicture& picture) const;
  TZoPicture DownLook() const;
  TZoPicture SelectedLook() const;
  TZoPicture LookOf(int state) const;
  void RefreshLook();

  bool pressed_ = false;
  int display_ = dsNormal;
  TZoPicture normal_;
  TZoPicture pictureDown_;
  TZoPicture pictureSelected_;
  TZoPicture pictureChecked_;
  QPointer<QMenu> dropdownMenu_;
  bool checkButton_ = false;
  bool down_ = false;
};

}  // namespace zova
