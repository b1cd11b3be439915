// Picture decoders and the texture loader: bitmaps of every depth, Targa
// files, JPEG pictures built here, pixels and row order checked, and the
// files they refuse.
#include <QBuffer>
#include <QImage>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "render/texture/BmpDecoder.h"
#include "render/texture/GLBMP.h"
#include "render/texture/JpegDecoder.h"
#include "render/texture/TgaDecoder.h"

namespace zova {
namespace {

using Bytes = std::vector<uint8_t>;

// Writes low byte first, as bitmap headers store numbers: Put16(b, 0, 0x1234) writes 0x34 then
// 0x12. at + 1 must lie inside b.
void Put16(Bytes& b, size_t at, uint32_t v) {
  b[at] = v & 0xFF;
  b[at + 1] = (v >> 8) & 0xFF;
}
// Same for 32 bits. Bytes at through at + 3 must already exist, which Build ensures by sizing the
// vector first.
void Put32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}

// A bitmap file: header, optional masks and colour table, then the rows as
// given (each row already padded by the caller or not, as the case needs).
struct Bmp {
  // The defaults describe a 2 × 2 uncompressed 24-bit bitmap with a 40-byte info header. Each
  // setter below changes one field and returns the object for chaining.
  int bits = 24;
  int32_t width = 2, height = 2;
  uint32_t compression = 0;
  uint32_t headerSize = 40;
  std::vector<uint32_t> masks;    // written after a 40-byte header
  std::vector<uint32_t> palette;  // 0x00RRGGBB entries
  // Written to the colours-used field. With 0 the decoder picks the table length, as the cases
  // below test.
  uint32_t usedColours = 0;
  Bytes rows;

  Bmp& Bits(int v) {
    bits = v;
    return *this;
  }
  Bmp& Size(int32_t w, int32_t h) {
    width = w;
    height = h;
    return *this;
  }
  Bmp& Compression(uint32_t v) {
    compression = v;
    return *this;
  }
  Bmp& HeaderSize(uint32_t v) {
    headerSize = v;
    return *this;
  }
  Bmp& Masks(std::vector<uint32_t> v) {
    masks = std::move(v);
    return *this;
  }
  Bmp& Palette(std::vector<uint32_t> v) {
    palette = std::move(v);
    return *this;
  }
  Bmp& Used(uint32_t v) {
    usedColours = v;
    return *this;
  }
  Bmp& Rows(Bytes v) {
    rows = std::move(v);
    return *this;
  }

  Bytes Build() const {
    // With the 40-byte header, the masks follow it and push the colour table back. With any other
    // header size, they count as part of the header.
    const size_t tableAt = 14 + headerSize + (headerSize == 40 ? masks.size() * 4 : 0);
    const size_t pixelsAt = tableAt + palette.size() * 4;
    // The buffer holds at least 54 bytes plus the masks, so every header field has room even when
    // rows is empty. A 2 × 2 24-bit file with 16 row bytes comes to 54 + 16 = 70.
    Bytes b(std::max(pixelsAt + rows.size(), 54 + masks.size() * 4), 0);
    b[0] = 'B';
    b[1] = 'M';
    // Standard bitmap offsets: size 2, pixel offset 10, header size 14, width 18, height 22
    // (negative for top-down), planes 26, depth 28, compression 30, colours used 46.
    Put32(b, 2, static_cast<uint32_t>(b.size()));
    Put32(b, 10, static_cast<uint32_t>(pixelsAt));
    Put32(b, 14, headerSize);
    Put32(b, 18, static_cast<uint32_t>(width));
    Put32(b, 22, static_cast<uint32_t>(height));
    Put16(b, 26, 1);
    Put16(b, 28, static_cast<uint32_t>(bits));
    Put32(b, 30, compression);
    Put32(b, 46, usedColours);
    // Masks go at 54 onward for every header size, so with a larger header they land inside it,
    // where its own mask fields sit.
    for (size_t i = 0; i < masks.size(); ++i) Put32(b, 14 + 40 + 4 * i, masks[i]);
    for (size_t i = 0; i < palette.size(); ++i) Put32(b, tableAt + 4 * i, palette[i]);
    // Rows are copied as given; padding each to 4 bytes is up to the caller.
    std::copy(rows.begin(), rows.end(), b.begin() + static_cast<ptrdiff_t>(pixelsAt));
    return b;
  }
};

// RGBA of pixel (x, y) of the memory form (y counts rows in file order).
uint32_t Rgba(const TPixelImage& image, int x, int y) {
  // Pixels are stored 4 bytes each as R, G, B, A, row after row. They are packed as 0xRRGGBBAA, so
  // opaque red reads 0xFF0000FF.
  const uint8_t* p = image.pixels.data() + (static_cast<size_t>(y) * image.width + x) * 4;
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

std::vector<uint32_t> Palette256() {
  // A full 256-entry table of 0x00RRGGBB values, zero except the entries the 8-bit case indexes.
  std::vector<uint32_t> palette(256, 0);
  palette[0] = 0x000000;
  palette[1] = 0xFFFFFF;
  palette[2] = 0xFF0000;
  palette[7] = 0x00FF00;
  palette[15] = 0x0000FF;
  palette[200] = 0x123456;
  return palette;
}

struct DecodeCase {
  const char* name;
  Bmp bmp;
  int width, height;
  std::vector<uint32_t> expected;  // RGBA, row by row in file order
};

TEST(BmpDecoder, DecodesEveryDepthInFileRowOrder) {
  // 32-bit pixels are B, G, R and an ignored fourth byte, so 0x99 still yields alpha FF. Three
  // 24-bit pixels take 9 bytes, padded by three 0xEE to 12. With odd masks each field widens so
  // its maximum gives 255: red 1 of 2 bits is 0x55, green 5 of 3 bits is 0xB6, blue 9 of 4 bits is
  // 0x99.
  const std::vector<DecodeCase> cases = {
      {"32-bit",
       Bmp().Bits(32).Rows({0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0x00, 0x00,    // red, green
                            0xFF, 0x00, 0x00, 0x99, 0x10, 0x20, 0x30, 0x00}),  // blue, (30,20,10)
       2,
       2,
       {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0x302010FF}},
      {"24-bit rows padded to 4 bytes",
       Bmp().Bits(24).Size(3, 2).Rows({0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00,
                                       0x00, 0xEE, 0xEE, 0xEE, 0x01, 0x02, 0x03, 0x04,
                                       0x05, 0x06, 0x07, 0x08, 0x09, 0xEE, 0xEE, 0xEE}),
       3,
       2,
       {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0x030201FF, 0x060504FF, 0x090807FF}},
      {"16-bit bit fields 5-5-5, 0x7FFF is white",
       Bmp()
           .Bits(16)
           .Size(2, 1)
           .Compression(3)
           .Masks({0x7C00, 0x03E0, 0x001F})
           .Rows({0xFF, 0x7F, 0x00, 0x7C}),
       2,
       1,
       {0xFFFFFFFF, 0xFF0000FF}},
      {"16-bit bit fields 5-6-5",
       Bmp()
           .Bits(16)
           .Size(2, 1)
           .Compression(3)
           .Masks({0xF800, 0x07E0, 0x001F})
           .Rows({0x00, 0xF8, 0xE0, 0x07}),
       2,
       1,
       {0xFF0000FF, 0x00FF00FF}},
      {"16-bit odd masks widen 2, 3 and 4 bits (blue shifted too)",
       Bmp()
           .Bits(16)
           .Size(1, 1)
           .Compression(3)
           .Masks({0x0003, 0x001C, 0x01E0})
           .Rows({0x35, 0x01, 0x00, 0x00}),  // red 1, green 5, blue 9
       1,
       1,
       {0x55B699FF}},
      {"16-bit without masks is 5-5-5",
       Bmp().Bits(16).Size(2, 1).Rows({0xE0, 0x03, 0x1F, 0x00}),
       2,
       1,
       {0x00FF00FF, 0x0000FFFF}},
      {"8-bit, used colours 0 reads the whole table",
       Bmp().Bits(8).Size(3, 2).Palette(Palette256()).Rows({2, 7, 200, 0, 15, 1, 0, 0}),
       3,
       2,
       {0xFF0000FF, 0x00FF00FF, 0x123456FF, 0x0000FFFF, 0xFFFFFFFF, 0x000000FF}},
      {"8-bit with a 124-byte header: the table follows the whole header",
       Bmp().Bits(8).Size(1, 1).HeaderSize(124).Palette({0, 0xABCDEF}).Used(2).Rows({1, 0, 0, 0}),
       1,
       1,
       {0xABCDEFFF}},
      {"4-bit, high half first",
       Bmp().Bits(4).Size(3, 1).Palette({0, 0xFFFFFF, 0xFF0000}).Used(3).Rows({0x21, 0x10, 0, 0}),
       3,
       1,
       {0xFF0000FF, 0xFFFFFFFF, 0xFFFFFFFF}},
      {"1-bit, used colours 0 reads two entries",
       Bmp().Bits(1).Size(10, 1).Palette({0x0000FF, 0xFFFF00}).Rows({0xA0, 0x40, 0, 0}),
       10,
       1,
       {0xFFFF00FF, 0x0000FFFF, 0xFFFF00FF, 0x0000FFFF, 0x0000FFFF, 0x0000FFFF, 0x0000FFFF,
        0x0000FFFF, 0x0000FFFF, 0xFFFF00FF}},
      {"top-down bitmap keeps its rows in file order",
       Bmp().Bits(24).Size(1, -2).Rows({0, 0, 0xFF, 0, 0xFF, 0, 0, 0}),
       1,
       2,
       {0xFF0000FF, 0x0000FFFF}},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // In the 1-bit case, 0xA0 0x40 hold the bits 1010000001, one table entry per bit. In the 4-bit
    // case, 0x21 gives entry 2 then entry 1.
    const Bytes file = c.bmp.Build();
    TPixelImage image;
    ASSERT_TRUE(DecodeBmp(file.data(), file.size(), image));
    ASSERT_EQ(image.width, c.width);
    ASSERT_EQ(image.height, c.height);
    // The memory form has 4 bytes per pixel whatever the file depth, while bitsPerPixel reports
    // the file's depth.
    ASSERT_EQ(image.pixels.size(), static_cast<size_t>(c.width * c.height * 4));
    EXPECT_EQ(image.bitsPerPixel, c.bmp.bits);
    for (int i = 0; i < c.width * c.height; ++i)
      EXPECT_EQ(Rgba(image, i % c.width, i / c.width), c.expected[static_cast<size_t>(i)])
          << "pixel " << i;
  }
}

TEST(BmpDecoder, RefusesWhatItCannotReadSafely) {
  // Two rows of 2 pixels, 6 bytes each padded to 8, are exactly the 16 bytes needed, so dropping
  // one byte makes the rows short.
  const Bmp good = Bmp().Bits(24).Rows(Bytes(16, 0x40));
  struct Refusal {
    const char* name;
    Bytes file;
  };
  std::vector<Refusal> refusals;
  // with edits a copy of the good description before building. patched rewrites one 32-bit field
  // of the built file and leaves everything else in place.
  const auto with = [&](const char* name, auto change) {
    Bmp bmp = good;
    change(bmp);
    refusals.push_back({name, bmp.Build()});
  };
  const auto patched = [&](const char* name, size_t at, uint32_t value) {
    Bytes b = good.Build();
    Put32(b, at, value);
    refusals.push_back({name, b});
  };
  {
    Bytes b = good.Build();
    b[0] = 'X';
    refusals.push_back({"not BM", b});
  }
  with("OS/2 header", [](Bmp& b) { b.headerSize = 12; });
  with("run-length compression", [](Bmp& b) { b.compression = 1; });
  with("2 bits per pixel", [](Bmp& b) { b.bits = 2; });
  // 300 is more than the 256 entries an 8-bit table can hold.
  with("used colours above 256", [](Bmp& b) {
    b.bits = 8;
    b.palette = Palette256();
    b.usedColours = 300;
  });
  with("width 0", [](Bmp& b) { b.width = 0; });
  with("negative width", [](Bmp& b) { b.width = -2; });
  with("height 0", [](Bmp& b) { b.height = 0; });
  with("side too large", [](Bmp& b) { b.width = 40000; });
  // 30000 × 30000 is 900 million pixels, 3.6 GB in the 4-byte memory form.
  with("pixel count too large", [](Bmp& b) {
    b.width = 30000;
    b.height = 30000;
  });
  with("rows shorter than they need", [](Bmp& b) { b.rows.pop_back(); });
  // Four colours are declared but only two given, with no rows, so the file ends inside the table.
  with("colour table cut short", [](Bmp& b) {
    b.bits = 8;
    b.usedColours = 4;
    b.palette = {1, 2};
    b.rows.clear();
  });
  patched("pixel offset past the end", 10, 0x7FFFFFF0);
  patched("height of -2^31", 22, 0x80000000);
  {
    const Bytes b = good.Build();
    // 40 bytes stop inside the info header, short of the 54 that both headers need.
    refusals.push_back({"headers cut short", Bytes(b.begin(), b.begin() + 40)});
  }
  refusals.push_back({"empty", {}});
  // A refusal must leave the image empty, width 0 included.
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    TPixelImage image;
    EXPECT_FALSE(DecodeBmp(r.file.data(), r.file.size(), image));
    EXPECT_TRUE(image.Empty());
    EXPECT_EQ(image.width, 0);
  }
}

// A Targa file: 18-byte header, ID field, pixels.
Bytes Tga(int type, int width, int height, int bits, const Bytes& pixels, int idLength = 0,
          int colourMap = 0) {
  // The 18-byte Targa header holds the ID length at 0, colour-map type at 1 and image type at 2.
  // Width is at 12–13 and height at 14–15, low byte first, and depth at 16. The descriptor at 17
  // stays 0.
  Bytes b(18 + static_cast<size_t>(idLength), 0);
  b[0] = static_cast<uint8_t>(idLength);
  b[1] = static_cast<uint8_t>(colourMap);
  b[2] = static_cast<uint8_t>(type);
  b[12] = width & 0xFF;
  b[13] = (width >> 8) & 0xFF;
  b[14] = height & 0xFF;
  b[15] = (height >> 8) & 0xFF;
  b[16] = static_cast<uint8_t>(bits);
  // ID bytes are 0xEE, so reading them as pixels would show in the expected colours.
  for (int i = 0; i < idLength; ++i) b[18 + static_cast<size_t>(i)] = 0xEE;
  b.insert(b.end(), pixels.begin(), pixels.end());
  return b;
}

// Type 2 is uncompressed true colour with pixels in B, G, R order (plus A at 32 bits), so {0x30,
// 0x20, 0x10} becomes 0x102030FF.
TEST(TgaDecoder, DecodesTrueColourAfterTheIdField) {
  struct Case {
    const char* name;
    Bytes file;
    std::vector<uint32_t> expected;
  } cases[] = {
      {"24-bit",
       Tga(2, 2, 2, 24, {0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 1, 2, 3}),
       {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0x030201FF}},
      {"32-bit keeps its alpha",
       Tga(2, 2, 1, 32, {0, 0, 0xFF, 0x80, 0xFF, 0, 0, 0x00}),
       {0xFF000080, 0x0000FF00}},
      {"image ID field skipped", Tga(2, 1, 1, 24, {0x30, 0x20, 0x10}, 7), {0x102030FF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPixelImage image;
    ASSERT_TRUE(DecodeTga(c.file.data(), c.file.size(), image));
    for (size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_EQ(Rgba(image, static_cast<int>(i) % image.width, static_cast<int>(i) / image.width),
                c.expected[i]);
  }
  // Among these, "data short" gives 3 bytes where 2 × 2 × 3 = 12 are needed. The ID length of 200
  // points past a 21-byte file.
  const struct Refusal {
    const char* name;
    Bytes file;
  } refusals[] = {
      {"colour mapped", Tga(1, 1, 1, 24, {1, 2, 3}, 0, 1)},
      {"run-length", Tga(10, 1, 1, 24, {1, 2, 3})},
      {"16-bit", Tga(2, 1, 1, 16, {1, 2})},
      {"width 0", Tga(2, 0, 1, 24, {})},
      {"data short", Tga(2, 2, 2, 24, {1, 2, 3})},
      {"ID field longer than the file",
       [] {
         Bytes b = Tga(2, 1, 1, 24, {1, 2, 3});
         b[0] = 200;
         return b;
       }()},
      {"header cut", Bytes(10, 0)},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    TPixelImage image;
    EXPECT_FALSE(DecodeTga(r.file.data(), r.file.size(), image));
    EXPECT_TRUE(image.Empty());
  }
}

// Encodes in memory through Qt's JPEG writer at quality 100; a failed save is recorded by
// EXPECT_TRUE.
Bytes JpegOf(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, "JPEG", 100));
  return Bytes(bytes.begin(), bytes.end());
}

// JPEG is lossy, so red, green and blue (shifts 24, 16, 8) may each differ by up to the tolerance.
// Alpha must still be exactly 0xFF.
bool Near(uint32_t rgba, uint32_t want, int tolerance = 24) {
  for (int shift = 8; shift < 32; shift += 8) {
    const int a = (rgba >> shift) & 0xFF, b = (want >> shift) & 0xFF;
    if (std::abs(a - b) > tolerance) return false;
  }
  return (rgba & 0xFF) == 0xFF;
}

TEST(JpegDecoder, DecodesBottomRowFirst) {
  QImage picture(16, 16, QImage::Format_RGB32);
  picture.fill(Qt::red);
  for (int y = 8; y < 16; ++y)
    for (int x = 0; x < 16; ++x) picture.setPixel(x, y, qRgb(0, 0, 255));
  const Bytes file = JpegOf(picture);
  TPixelImage image;
  // The decoder's row 0 is the picture's bottom row, the reverse of the bitmap decoder's
  // file-order rows, so y 2 falls in the blue half.
  ASSERT_TRUE(DecodeJpeg(file.data(), file.size(), image));
  ASSERT_EQ(image.width, 16);
  ASSERT_EQ(image.height, 16);
  EXPECT_TRUE(Near(Rgba(image, 4, 2), 0x0000FFFF));   // the picture's bottom (blue) first
  EXPECT_TRUE(Near(Rgba(image, 4, 13), 0xFF0000FF));  // its top (red) last

  Bytes garbage = file;
  // Cut to 40 bytes, the data stop mid-stream, and the refusal must also empty the image that the
  // good decode filled.
  garbage.resize(40);
  EXPECT_FALSE(DecodeJpeg(garbage.data(), garbage.size(), image));
  EXPECT_TRUE(image.Empty());
  const Bytes text = {'h', 'e', 'l', 'l', 'o'};
  EXPECT_FALSE(DecodeJpeg(text.data(), text.size(), image));
}

TEST(GLBMP, PicksTheDecoderByExtensionAndLeavesNothingOnRefusal) {
  test::TempDir dir;
  // A 1 × 1 24-bit bitmap with B 1, G 2, R 3 and a padding byte loads as {3, 2, 1, 255}, 32 bits
  // per pixel.
  const Bytes bmp = Bmp().Size(1, 1).Bits(24).Rows({1, 2, 3, 0}).Build();
  const Bytes tga = Tga(2, 1, 1, 24, {1, 2, 3});
  QImage picture(4, 4, QImage::Format_RGB32);
  picture.fill(Qt::green);
  const Bytes jpg = JpegOf(picture);
  const auto write = [&](const std::string& name, const Bytes& b) {
    test::WriteFile(dir / name, std::string(b.begin(), b.end()));
    return (dir / name).string();
  };
  TGLBMP texture;
  // Extensions match regardless of case: "UPPER.BMP" and "a.Jpg" both load.
  EXPECT_TRUE(texture.LoadImage(write("UPPER.BMP", bmp)));
  EXPECT_EQ(texture.Width(), 1);
  EXPECT_EQ(texture.BitsPerPixel(), 32);
  EXPECT_EQ(texture.Pixels(), (Bytes{3, 2, 1, 255}));
  EXPECT_TRUE(texture.LoadImage(write("a.tga", tga)));
  EXPECT_TRUE(texture.LoadImage(write("a.Jpg", jpg)));
  EXPECT_EQ(texture.Width(), 4);
  EXPECT_FALSE(texture.LoadImage(write("a.jpeg", jpg)));  // only ".jpg"
  EXPECT_FALSE(texture.HasData());
  // ".png" is refused even with bitmap bytes inside: the extension alone picks the decoder.
  EXPECT_FALSE(texture.LoadImage(write("a.png", bmp)));
  EXPECT_FALSE(texture.LoadImage((dir / "missing.bmp").string()));
  EXPECT_TRUE(texture.LoadImage(write("b.bmp", bmp)));
  // A bitmap name over Targa bytes is refused, and the texture loaded just before from "b.bmp" is
  // dropped as well.
  EXPECT_FALSE(texture.LoadImage(write("bad.bmp", tga)));  // refused: nothing stays
  EXPECT_FALSE(texture.HasData());
  EXPECT_EQ(texture.Width(), 0);
  EXPECT_FALSE(texture.LoadImage(write("noext", bmp)));
  // The ".bmp" here is part of a directory name, not the file's.
  EXPECT_FALSE(texture.LoadImage(write("dir.bmp/x", bmp)));
}

}  // namespace
}  // namespace zova
