#pragma once

#include <QSize>
#include <cstdint>

#include "skins/form/ProtoZovaForm.h"

namespace zova {

// A player window whose content arranges itself (the song information
// window): the kind of control it arranges, margins and the space between
// controls, all taken from its skin box (TSkbZovaFormAutoAdjust). After
// every resize and skin it calls AutoAdjust; the auto-size button gives it
// the size its content needs, within the room left on the desktop area.
class TfrmProtoZovaFormAutoAdjust : public TfrmProtoZovaForm {
  Q_OBJECT

 public:
  explicit TfrmProtoZovaFormAutoAdjust(QWidget* parent = nullptr);
  ~TfrmProtoZovaFormAutoAdjust() override;

  uint8_t AutoAdjustControlType() const { return controlType_; }
  int MarginLeft() const { return marginLeft_; }
  int MarginRight() const { return marginRight_; }
  int MarginTop() const { return marginTop_; }
  int MarginBottom() const { return marginBottom_; }
  int Interspace() const { return interspace_; }
  void SetMargins(int left, int right, int top, int bottom);
  void SetInterspace(int space) { interspace_ = space; }

  const TSkinBoxClass& SkinBoxClass() const override;
  void RedrawSkin() override;
  // Gives the window the size its content needs (AutoSize).
  void AutosizeButtonClick() override;
  bool ApplySkinBox(const TSkinBoxBase& box) override;

  virtual void SetAutoAdjustControlType(uint8_t controlType);
  // Arranges the content; nothing here (the window that uses the prototype
  // supplies it).
  virtual void AutoAdjust();
  // The size the content needs for the current control type (the current
  // size here).
  virtual QSize ContentSize() const;
  // The least size auto-sizing gives.
  virtual QSize MinimumAutoSize() const;
  // The content's size limited to the room between the window's position
  // and the right and bottom edges of the desktop area, never below the
  // minimum.
  void AutoSize();

 private:
  uint8_t controlType_ = 0;
  int marginLeft_ = 20, marginRight_ = 20, marginTop_ = 20, marginBottom_ = 20;
  int interspace_ = 10;
};

}  // namespace zova
