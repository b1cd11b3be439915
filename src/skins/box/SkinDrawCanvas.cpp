/*
 * Paints skin boxes on a bitmap canvas in a fixed order, so later steps cover earlier ones.
 * DrawFill picks the picture source from the fill style. DrawWithPicture then fills the clip
 * rectangle with T, draws the border rings, lays the shadow half over them and finally paints the
 * interior. The stretched picture and the shadow are first drawn on separate work bitmaps, whose T
 * pixels are left out when they are copied onto the canvas. Gradients are rendered by the one
 * TGradient the instance owns. DrawPreviewScaled renders a whole box state and scales it into the
 * clip rectangle.
 */
#include "skins/box/SkinDrawCanvas.h"

#include <algorithm>
#include <cmath>

#include "skins/box/BitmapCanvas.h"
#include "skins/box/FillInfo.h"
#include "skins/box/MetaSkinBoxFill.h"
#include "skins/box/SkinBox.h"

namespace zova {

namespace {

// Half of a length, rounded to the nearest integer (exact halves to even).
int Half(int length) {
  // For example, Half(5) is 2 and Half(7) is 4 under the default rounding mode.
  return static_cast<int>(std::nearbyint(length / 2.0));
}

TRect Inset(const TRect& r, int d) {
  return {r.Left + d, r.Top + d, r.Right - d, r.Bottom - d};
}

// N rings of width w inside `r`, ring i at inset w + w·i, in the colours of
// `colors`; the rings between are filled with their colour when
// `fillBetween`, and the last ring is filled with T, so the innermost area
// is T before the fill comes.
void DrawBorderLines(TBitmapCanvas& canvas, const TRect& r, const TMetaSkinBoxBorder& box,
                     const TDynTabColor& colors, TColor t) {
  const int lines = box.NbLines;
  if (lines <= 0 || colors.empty()) return;
  const int w = box.LineWidth;
  const int rw = box.RoundBorderWidth, rh = box.RoundBorderHeight;
  canvas.Pen.Width = w;
  canvas.Pen.Visible = true;
  // Rings that no longer fit draw nothing.
  auto fits = [&](int inset) {
    return r.Left + inset < r.Right - inset && r.Top + inset < r.Bottom - inset;
  };
  // Rings 0 to NbLines-2 are drawn here and the last one below, with a T brush. With width 2 and
  // three lines, the rings sit at insets 2 and 4 and the last at 6.
  for (int i = 0; i <= lines - 2; ++i) {
    const int inset = w + w * i;
    if (!fits(inset)) break;
    // Rings beyond the end of the colour list are drawn black.
    const TColor color = i < static_cast<int>(colors.size()) ? colors[i] : clBlack;
    canvas.Pen.Color = color;
    canvas.Brush.Color = color;
    canvas.Brush.Style = box.FillInterBorder ? bsSolid : bsClear;
    canvas.RoundRect(Inset(r, inset), rw, rh);
  }
  // The last ring takes the last colour available. With three lines and two colours, it goes at
  // the inset of ring 1 and is drawn over it.
  const int last = std::min(lines, static_cast<int>(colors.size())) - 1;
  const int inset = w + w * last;
  if (!fits(inset)) return;
  canvas.Pen.Color = colors[last];
  canvas.Brush.Color = t;
  canvas.Brush.Style = bsSolid;
  canvas.RoundRect(Inset(r, inset), rw, rh);
}

}  // namespace

TSkinDrawCanvas& TSkinDrawCanvas::Instance() {
  static TSkinDrawCanvas instance;
  return instance;
}

void TSkinDrawCanvas::DrawBox(const TMetaSkinBoxFill& box, TBitmapCanvas& canvas) {
  DrawFill(box, box.MainFill, canvas);
}

void TSkinDrawCanvas::DrawFill(const TMetaSkinBoxBorder& box, const TFillInfo& fill,
                               TBitmapCanvas& canvas) {
  if (canvas.ClipRect().IsEmpty()) return;
  switch (fill.FillStyle) {
    case fillColor:
      DrawWithPicture(box, fill, nullptr, false, canvas);
      break;
    case fillGradient: {
      QImage gradient;
      // A gradient is rendered anew on each call and passed as a bitmap, so the tiled method can
      // use it as a brush.
      RenderGradient(fill.Gradient, gradient);
      DrawWithPicture(box, fill, &gradient, true, canvas);
      break;
    }
    case fillPicture:
      if (fill.Picture && !fill.Picture->Image().isNull())
        DrawWithPicture(box, fill, &fill.Picture->Image(), fill.Picture->IsBitmap(), canvas);
      else
        DrawWithPicture(box, fill, nullptr, false, canvas);
      break;
    case fillNone:
      canvas.Brush.SetBitmap({});
      canvas.Brush.Color = box.TransparentColor;
      canvas.Brush.Style = bsSolid;
      canvas.FillRect(canvas.ClipRect());
      break;
    default:
      break;  // no such style: nothing to draw
  }
}

void TSkinDrawCanvas::DrawWithPicture(const TMetaSkinBoxBorder& box, const TFillInfo& fill,
                                      const QImage* picture, bool pictureIsBitmap,
                                      TBitmapCanvas& canvas) {
  const TRect r = canvas.ClipRect();
  const TColor t = box.TransparentColor;
  // Without a border, w and n are 0, so no rings are drawn and the interior starts at the clip
  // edge; negative settings count as 0.
  const int w = box.DrawBorder ? std::max(box.LineWidth, 0) : 0;
  const int n = box.DrawBorder ? std::max(box.NbLines, 0) : 0;
  const int rw = box.RoundBorderWidth, rh = box.RoundBorderHeight;
  const TRect local{0, 0, r.Width(), r.Height()};

  // 1. Everything transparent.
  canvas.Brush.SetBitmap({});
  canvas.Brush.Color = t;
  canvas.Brush.Style = bsSolid;
  canvas.FillRect(r);
  // 2. The pen for the outlines.
  canvas.Pen.Width = w;
  canvas.Pen.Visible = true;

  // 3. A stretched picture: on a work bitmap, the picture inside the
  // rounded outline of the border's inner edge and T outside it.
  QImage work;
  const bool stretched = picture && fill.FillMethod == fmStretched;
  if (stretched) {
    work = QImage(r.Width() + 1, r.Height() + 1, QImage::Format_RGB32);
    work.fill(Qt::white);
    TBitmapCanvas onWork(work);
    onWork.StretchDraw(local, *picture);
    onWork.Pen.Color = t;
    onWork.Pen.Width = w;
    onWork.Brush.Style = bsClear;
    // The outline sits at w·n, the inset of the innermost ring. The border flood from the corner
    // then turns everything outside it to T, stopping at pixels of colour T.
    onWork.RoundRect(Inset(local, w * n), rw, rh);
    onWork.Brush.Color = t;
    onWork.Brush.Style = bsSolid;
    onWork.FloodFill(0, 0, t, TFloodFillStyle::fsBorder);
  }

  // 4. The border lines, and their lower-right half in the shadow colours.
  if (box.DrawBorder) {
    DrawBorderLines(canvas, r, box, box.TabColor, t);
    if (box.UseShadowColor) {
      QImage shadow(r.Width() + 1, r.Height() + 1, QImage::Format_RGB32);
      shadow.fill(ColorToPixel(t));
      TBitmapCanvas onShadow(shadow);
      DrawBorderLines(onShadow, local, box, box.TabColorShadow, t);
      // k reaches one ring width past the innermost ring. The polygon paints T over the part above
      // the line from the lower-left to the upper-right corner, so after DrawTransparent only the
      // lower-right part shows the shadow colours. With w 2 and n 3, k is 8.
      const int k = w * n + w;
      const TPoint upperLeft[] = {
          {0, local.Bottom}, {k, local.Bottom - k}, {local.Right - k, k}, {local.Right, 0}, {0, 0}};
      onShadow.Pen.Color = t;
      onShadow.Pen.Width = 1;
      onShadow.Brush.Color = t;
      onShadow.Brush.Style = bsSolid;
      onShadow.Polygon(upperLeft);
      canvas.DrawTransparent(r.Left, r.Top, shadow, t);
    }
  }

  // 5. The interior.
  const int inset = w + w * n;
  if (!picture) {
    const TColor background = fill.BgColor;
    canvas.Pen.Width = 1;
    canvas.Pen.Color = background;
    // A BgStyle outside the known brush styles falls back to solid.
    const auto style =
        fill.BgStyle < kBrushStyleCount ? static_cast<TBrushStyle>(fill.BgStyle) : bsSolid;
    // A clear brush leaves the whole interior transparent, outline included.
    canvas.Pen.Visible = style != bsClear;
    canvas.Brush.Color = background;
    canvas.Brush.Style = style;
    canvas.RoundRect(Inset(r, inset), rw, rh);
  } else if (fill.FillMethod == fmTiled) {
    const int cx = r.Left + Half(r.Width());
    const int cy = r.Top + Half(r.Height());
    // Guards an empty clip: with width 0 the centre equals Right, and nothing is filled.
    if (cx < r.Right && cy < r.Bottom) {
      canvas.Brush.Color = fill.BgColor;
      canvas.Brush.Style = bsSolid;
      canvas.FloodFill(cx, cy, canvas.Pixel(cx, cy), TFloodFillStyle::fsSurface);
      if (pictureIsBitmap) {
        canvas.Brush.SetBitmap(*picture);
        canvas.FloodFill(cx, cy, ColorToRGB(fill.BgColor), TFloodFillStyle::fsSurface);
        canvas.Brush.SetBitmap({});
      }
    }
  } else if (stretched) {
    canvas.DrawTransparent(r.Left, r.Top, work, t);
  }
  // Restores the pen that the colour branch may have hidden.
  canvas.Pen.Visible = true;
}

void TSkinDrawCanvas::DrawPreviewScaled(const TSkinBox& box, TBitmapCanvas& canvas,
                                        TColor background, int state) {
  const TRect target = canvas.ClipRect();
  if (target.IsEmpty()) return;
  const QImage bitmap = box.RenderState(state, box.CtrlWidth, box.CtrlHeight, background);
  if (bitmap.isNull()) return;
  const double bw = bitmap.width(), bh = bitmap.height();
  TRect dest = target;
  // The longer side of the bitmap sets the scale. For example, a 50×100 bitmap in a 200×100 target
  // is drawn 50 wide, with Left at target.Left + 75.
  if (bw < bh) {
    const int width = static_cast<int>(std::nearbyint(target.Height() * (bw / bh)));
    dest.Left = target.Left + static_cast<int>(std::nearbyint((target.Width() - width) / 2.0));
    dest.Right = dest.Left + width;
  } else {
    const int height = static_cast<int>(std::nearbyint(target.Width() * (bh / bw)));
    dest.Top = target.Top + static_cast<int>(std::nearbyint((target.Height() - height) / 2.0));
    dest.Bottom = dest.Top + height;
  }
  canvas.StretchDrawTransparent(dest, bitmap, box.TransparentColor);
}

void TSkinDrawCanvas::RenderGradient(const TGradientInfo& info, QImage& target) {
  gradient_.Render(info, target);
}

}  // namespace zova
