/*
 * Skinned button box with three extra fills for the selected, pressed and checked states. Each
 * fill follows the image box base through reset, copy, save check and file keys. ApplyTo gives
 * each state a picture copied from the normal one with its fill's image. RenderState draws a
 * state's look and derives it from other fills when that state's fill is fillNone.
 */
#include "skins/box/SkbZoButton.h"

#include <QWidget>

#include "render/controls/ZoButton.h"
#include "skins/box/BitmapCanvas.h"
#include "skins/box/SkinDrawCanvas.h"

namespace zova {

ZOVA_DEFINE_SKIN_BOX_CLASS(TSkbZoButton, TSkbZoImage)

void TSkbZoButton::Reset() {
  TSkbZoImage::Reset();
  // Reset to fillNone, so each state derives its look until a fill is set for it.
  SelectFill = TFillInfo(fillNone);
  DownFill = TFillInfo(fillNone);
  CheckedFill = TFillInfo(fillNone);
}

void TSkbZoButton::Assign(const TMetaSkinBox& source) {
  TSkbZoImage::Assign(source);
  auto* other = dynamic_cast<const TSkbZoButton*>(&source);
  if (!other || other == this) return;
  SelectFill.Assign(other->SelectFill);
  DownFill.Assign(other->DownFill);
  CheckedFill.Assign(other->CheckedFill);
}

bool TSkbZoButton::PrepareSave() {
  bool ok = TSkbZoImage::PrepareSave();
  // Each fill's check is called before "&& ok", so all of them run even after an earlier failure.
  ok = SelectFill.PrepareSave() && ok;
  ok = DownFill.PrepareSave() && ok;
  ok = CheckedFill.PrepareSave() && ok;
  return ok;
}

void TSkbZoButton::ApplyTo(QWidget* control) const {
  if (!control) return;
  TSkbZoImage::ApplyTo(control);
  auto* button = qobject_cast<TZoButton*>(control);
  if (!button) return;
  // Each state picture is a copy of the normal one with only its image replaced, so it keeps the
  // normal picture's other settings.
  const TZoPicture normal = button->NormalPicture();
  auto look = [&](const TFillInfo& fill) {
    // An empty picture for fillNone leaves the button to derive that state itself.
    if (fill.FillStyle == fillNone) return TZoPicture();
    TZoPicture picture = normal;
    // Rendered on white at the control's size when ApplyTo runs.
    picture.SetImage(RenderFill(fill, control->width(), control->height(), clWhite));
    return picture;
  };
  button->SetPictureSelected(look(SelectFill));
  button->SetPictureDown(look(DownFill));
  button->SetPictureChecked(look(CheckedFill));
}

QImage TSkbZoButton::RenderFill(const TFillInfo& fill, int width, int height,
                                TColor background) const {
  QImage bitmap = NewBitmap(width, height, background);
  // When NewBitmap gives a null image, nothing is drawn and the null image is returned.
  if (bitmap.isNull()) return bitmap;
  TBitmapCanvas canvas(bitmap);
  TSkinDrawCanvas::Instance().DrawFill(*this, fill, canvas);
  return bitmap;
}

QImage TSkbZoButton::RenderState(int state, int width, int height, TColor background) const {
  // Any state other than down, selected or checked uses MainFill.
  const TFillInfo* own = state == sbsDown       ? &DownFill
                         : state == sbsSelected ? &SelectFill
                         : state == sbsChecked  ? &CheckedFill
                                                : &MainFill;
  // A state with its own fill, or the normal state, is drawn straight from that fill.
  if (own->FillStyle != fillNone || own == &MainFill)
    return RenderFill(*own, width, height, background);
  QImage bitmap = NewBitmap(width, height, background);
  if (bitmap.isNull()) return bitmap;
  TBitmapCanvas canvas(bitmap);
  switch (state) {
    case sbsDown: {
      // Pressed: the bitmap is first filled with the transparent colour. The selected fill, or the
      // normal one if selected has none, is then drawn 2 pixels right and down. For 40 × 20 it
      // lands at (2,2)-(42,22), leaving a transparent 2-pixel strip along the top and left.
      canvas.Brush.Color = TransparentColor;
      canvas.Brush.Style = bsSolid;
      canvas.FillRect({0, 0, width, height});
      const TFillInfo& moved = SelectFill.FillStyle != fillNone ? SelectFill : MainFill;
      const QImage from = RenderFill(moved, width, height, background);
      canvas.StretchDraw({2, 2, width + 2, height + 2}, from);
      break;
    }
    case sbsSelected:
      // Selected: the normal fill is stretched 1 pixel past each edge. For 40 × 20 it spans
      // (-1,-1)-(41,21), 42 × 22, so it looks grown and its outer ring of pixels is cropped.
      canvas.StretchDraw({-1, -1, width + 1, height + 1},
                         RenderFill(MainFill, width, height, background));
      break;
    default:  // checked without its own fill
      // Checked without its own fill reuses the selected look. That look is itself derived only
      // when SelectFill is fillNone.
      return RenderState(sbsSelected, width, height, background);
  }
  return bitmap;
}

void TSkbZoButton::WriteKeys(TSkinBoxWriter& writer) const {
  TSkbZoImage::WriteKeys(writer);
  SelectFill.Save(writer, "SelectFill", Name);
  DownFill.Save(writer, "DownFill", Name);
  CheckedFill.Save(writer, "CheckedFill", Name);
}

void TSkbZoButton::ReadKeys(const TSkinBoxReader& reader) {
  TSkbZoImage::ReadKeys(reader);
  SelectFill.Load(reader, "SelectFill", Name);
  DownFill.Load(reader, "DownFill", Name);
  CheckedFill.Load(reader, "CheckedFill", Name);
}

}  // namespace zova
