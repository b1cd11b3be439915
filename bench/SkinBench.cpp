// Skin boxes: drawing a 400×300 box with a 3-line rounded border in each
// fill style, and loading the text of a skin of 200 boxes.
#include <benchmark/benchmark.h>

#include <QImage>
#include <string>
#include <vector>

#include "skins/box/BitmapCanvas.h"
#include "skins/box/SkbZoButton.h"
#include "skins/box/SkinBoxFile.h"
#include "skins/box/SkinDrawCanvas.h"

namespace {

using namespace zova;

// Builds a w×h RGB32 picture whose colour changes with position: red is x*3 mod 256, green is y*5
// mod 256 and blue stays 128, so pixel (100, 60) gets red 300 mod 256 = 44 and green 44.
QImage Picture(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(x * 3 % 256, y * 5 % 256, 128));
  return image;
}

// 0 colour, 1 hatched colour, 2 gradient, 3 stretched picture, 4 tiled
// picture, 5 transparent.
void Setup(TSkinBox& box, int kind) {
  // Every kind shares this three-line border with 24×24 round corners, so results differ only by
  // the fill.
  box.DrawBorder = true;
  box.LineWidth = 2;
  box.NbLines = 3;
  box.TabColor = {0x404040, 0x808080, 0xC0C0C0};
  box.RoundBorderWidth = 24;
  box.RoundBorderHeight = 24;
  // Kind 0, and any kind outside 1 to 5, falls to default and keeps the fill the box was
  // constructed with.
  switch (kind) {
    case 1:
      box.MainFill.BgStyle = bsDiagCross;
      break;
    case 2:
      box.MainFill.FillStyle = fillGradient;
      box.MainFill.Gradient.Style = 1;
      break;
    case 3:
    case 4:
      box.MainFill.FillStyle = fillPicture;
      box.MainFill.FillMethod = kind == 3 ? fmStretched : fmTiled;
      box.MainFill.SetPicture(
          std::make_unique<TSkinPicture>(Picture(64, 48), TPictureFormat::kBmp));
      break;
    case 5:
      box.MainFill.FillStyle = fillNone;
      break;
    default:
      break;
  }
}

// range(0) is the fill kind from DenseRange(0, 5); the box, image and canvas are made once, so
// each iteration times only DrawBox over the same 400×300 image.
void BM_DrawFill(benchmark::State& state) {
  TSkinBox box;
  Setup(box, static_cast<int>(state.range(0)));
  QImage image(400, 300, QImage::Format_RGB32);
  TBitmapCanvas canvas(image);
  for (auto _ : state) {
    TSkinDrawCanvas::Instance().DrawBox(box, canvas);
    benchmark::DoNotOptimize(image.constBits());
  }
  // Indexed by range(0), so the order must match the kinds in Setup, and a new kind needs a name
  // here.
  static const char* const kNames[] = {
      "colour", "hatched", "gradient", "stretched picture", "tiled picture", "transparent"};
  state.SetLabel(kNames[state.range(0)]);
}
BENCHMARK(BM_DrawFill)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

// 200 boxes: buttons with pictures (a 32×32 BMP each), labels and bars.
std::string SkinText() {
  std::string text = "[Skin File Info]\nFormatVersion=1.4\n\n";
  for (int i = 0; i < 200; ++i) {
    TSkbZoButton box;
    box.Name = "frmPlayer.btn" + std::to_string(i);
    // i % 5 yields only kinds 0 to 4, so no transparent box is written; kinds 3 and 4 get Setup's
    // 64×48 picture and then have it replaced by a 32×32 one.
    Setup(box, i % 5);
    if (i % 5 == 3 || i % 5 == 4)
      box.MainFill.SetPicture(
          std::make_unique<TSkinPicture>(Picture(32, 32), TPictureFormat::kBmp));
    box.SelectFill.FillStyle = fillGradient;
    text += box.ToText() + "\n";
  }
  return text;
}

void BM_LoadSkinText(benchmark::State& state) {
  // The text is generated before the loop, so box creation and ToText stay out of the timing.
  const std::string text = SkinText();
  for (auto _ : state) {
    // Each iteration times splitting into lines, grouping into sections and creating a box per
    // section; non-null results are counted so the work is used.
    const std::vector<TSkinSection> sections = SplitSkinSections(SplitSkinLines(text));
    size_t boxes = 0;
    for (const TSkinSection& section : sections)
      boxes += CreateSkinBoxFromSection(section) != nullptr;
    benchmark::DoNotOptimize(boxes);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  // Integer division, so the label shows whole KiB rounded down.
  state.SetLabel(std::to_string(text.size() / 1024) + " KiB, 200 boxes");
}
BENCHMARK(BM_LoadSkinText)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
