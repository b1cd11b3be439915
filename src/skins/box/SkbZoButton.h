#pragma once

#include "skins/box/SkbZoImage.h"

namespace zova {

// The skin box of a skinned button (TZoButton): the main fill is the normal
// look; the selected (mouse over), pressed and checked looks have their own
// fills (style 3: the button derives that look from the others).
class TSkbZoButton : public TSkbZoImage {
  ZOVA_SKIN_BOX_CLASS()

 public:
  TFillInfo SelectFill{fillNone};
  TFillInfo DownFill{fillNone};
  TFillInfo CheckedFill{fillNone};

  void Reset() override;
  void Assign(const TMetaSkinBox& source) override;
  bool PrepareSave() override;
  // As TSkbZoImage (the normal picture), then each state's picture: drawn
  // from its fill, or removed for fill style 3.
  void ApplyTo(QWidget* control) const override;
  // A state's look as the button shows it: the state's fill, or, for fill
  // style 3, the look the button derives (pressed: the selected fill's or the normal
  // look moved 2 pixels right and down; selected: the normal look grown by
  // 1 pixel on every side; checked: the selected look).
  QImage RenderState(int state, int width, int height, TColor background = clWhite) const override;

 protected:
  void WriteKeys(TSkinBoxWriter& writer) const override;
  void ReadKeys(const TSkinBoxReader& reader) override;

 private:
  QImage RenderFill(const TFillInfo& fill, int width, int height, TColor background) const;
};

}  // namespace zova
