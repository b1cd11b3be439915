// Skin boxes in their text form: defaults, every class written, read into a
// fresh box and written again, the reading rules (missing and bad keys,
// border line counts, regions, fonts, pictures), Reset, Assign and the
// ".skb" files.
#include <gtest/gtest.h>

#include "SkinTestKit.h"
#include "TestSupport.h"
#include "skins/box/SkbLabel.h"
#include "skins/box/SkbZoButton.h"
#include "skins/box/SkbZoForm.h"
#include "skins/box/SkbZoImageGL.h"
#include "skins/box/SkinBoxFile.h"
#include "skins/box/SkinboxRegList.h"

namespace zova {
namespace {

using test::Lines;

std::unique_ptr<TMetaSkinBox> Fresh(const TSkinBoxClass& cls) {
  return cls.Create();
}

// Reads `text` into a fresh box of the class and answers its text form.
std::string Reread(const TSkinBoxClass& cls, const std::string& text) {
  auto box = Fresh(cls);
  box->LoadFromStrings(Lines(text));
  return box->ToText();
}

template <typename T>
std::unique_ptr<T> Read(const std::string& text) {
  auto box = std::make_unique<T>();
  box->LoadFromStrings(Lines(text));
  return box;
}

TEST(SkinBoxText, FreshSkinBoxWritesTheDefaultText) {
  TSkinBox box;
  EXPECT_EQ(box.ToText(),
            "[Default]\n"
            "Type=TSkinBox\n"
            "TransparentColor=255\n"
            "DrawBorder=0\n"
            "MainFill.FillStyle=0\n"
            "MainFill.BgColor=4278190095\n"
            "MainFill.BgStyle=0\n"
            "CtrlLeft=0\n"
            "CtrlTop=0\n"
            "CtrlWidth=10\n"
            "CtrlHeight=8\n"
            "AnchorHori=3\n"
            "AnchorVerti=3\n"
            "Visible=1\n");
}

TEST(SkinBoxText, KindSpecificKeysInTheirOrderWithTheirDefaults) {
  struct Case {
    const TSkinBoxClass& cls;
    const char* tail;  // what follows "Visible=1"
  };
  const Case cases[] = {
      {TSkbZoButton::StaticClass(),
       "SelectFill.FillStyle=3\nDownFill.FillStyle=3\nCheckedFill.FillStyle=3\n"},
      {TSkbZoImageGL::StaticClass(),
       "clPanelFill=8421504\nclPanelBorder=8355711\nclPanelTransp=1\n"
       "FntSmall.FontName=Arial\nFntSmall.FontSize=8\nFntSmall.FontColor=0\n"
       "FntBig.FontName=Arial\nFntBig.FontSize=10\nFntBig.FontColor=0\nFntBig.FontStyle1=0\n"
       "clMeterLeft=255\nclMeterRight=16711680\nclMeterLine=65280\n"},
      {*FindSkinBoxClass("TSkbZoQSlidebar"),
       "orientation=0\nblockSize=0\nSpaceSize=0\nDrawInactivePos=0\nReverseColorIPos=0\n"
       "InactivePosColor=8421504\nBarStyle=0\n"},
      {TSkbZoForm::StaticClass(), "AlphaBlend=0\nAlphaBlendValue=255\nWinColor=4278190095\n"},
      {*FindSkinBoxClass("TSkbZovaFormAutoAdjust"),
       "StayOnTop=0\nSizable=1\nMovable=1\nImgBackgroundMode=0\nFormBorderType=0\n"
       "MarginLeft=0\nMarginRight=0\nMarginTop=0\nMarginBottom=0\nInterspace=0\n"
       "AutoAdjustControltype=0\n"},
      {TSkbLabel::StaticClass(),
       "BgColor=4278190085\nitems.FontName=MS Sans Serif\nitems.FontSize=8\n"
       "items.FontColor=0\nTransparent=0\n"},
      {*FindSkinBoxClass("TSkbListView"),
       "BgColor=4278190085\nitems.FontName=MS Sans Serif\nitems.FontSize=8\n"
       "items.FontColor=0\nShowGrid=0\nShowHeader=0\nFlatScrollBar=0\nBorderStyle=1\n"
       "BevelKind=0\nBorderWidth=0\n"},
  };
  for (const Case& c : cases) {
    const std::string text = Fresh(c.cls)->ToText();
    const std::string head = std::string("[Default]\nType=") + c.cls.Name() + "\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    const size_t visible = text.find("Visible=1\n");
    ASSERT_NE(visible, std::string::npos) << c.cls.Name();
    EXPECT_EQ(text.substr(visible + 10), c.tail) << c.cls.Name();
  }
}

TEST(SkinBoxText, EveryClassRoundTripsWithEveryFieldSet) {
  const std::vector<int> formats = test::WritableFormats();
  ASSERT_GE(formats.size(), 5u);  // tga, ppm, png, jpg, bmp at least
  size_t count = 0;
  const TSkinBoxClass* const* classes = AllSkinBoxClasses(count);
  ASSERT_EQ(count, 23u);
  for (size_t i = 0; i < count; ++i) {
    // Start the formats at a different place for each class, so every
    // format is met by main fills and button state fills.
    std::vector<int> rotated(formats.begin() + i % formats.size(), formats.end());
    rotated.insert(rotated.end(), formats.begin(), formats.begin() + i % formats.size());
    auto box = Fresh(*classes[i]);
    test::Populate(*box, rotated);
    const std::string text = box->ToText();
    EXPECT_EQ(Reread(*classes[i], text), text) << classes[i]->Name();
    // And Reset gives the fresh box again.
    box->Reset();
    EXPECT_EQ(box->ToText(), Fresh(*classes[i])->ToText()) << classes[i]->Name();
  }
}

TEST(SkinBoxText, PicturesOfEveryFormatReadBackTheirPixels) {
  for (int format : test::WritableFormats()) {
    SCOPED_TRACE(TPictureFormat::Name(format));
    TSkinBox box;
    std::vector<int> one{format};
    test::Populate(box, one);
    auto back = Read<TSkinBox>(box.ToText());
    ASSERT_TRUE(back->MainFill.Picture);
    EXPECT_STREQ(back->MainFill.Picture->FormatName(), TPictureFormat::Name(format));
    EXPECT_EQ(back->MainFill.PictureKey.size(), 32u);
    EXPECT_EQ(back->MainFill.PictureKey, box.MainFill.PictureKey);
    const QImage a = box.MainFill.Picture->Image().convertToFormat(QImage::Format_RGB32);
    const QImage b = back->MainFill.Picture->Image().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(a, b);  // the bytes are the same, so is the decoded picture
    if (format != TPictureFormat::kJpg) {
      EXPECT_EQ(b, test::PatternImage(7, 5));
    }
  }
}

TEST(SkinBoxText, BorderOffWritesNoBorderKeysAndReadsDefaults) {
  TSkinBox box;
  box.LineWidth = 5;
  box.NbLines = 2;
  box.TabColor = {1, 2};
  const std::string text = box.ToText();
  EXPECT_EQ(text.find("LineWidth"), std::string::npos);
  EXPECT_EQ(text.find("tabColor"), std::string::npos);
  auto back = Read<TSkinBox>(text);
  EXPECT_EQ(back->LineWidth, 1);
  EXPECT_EQ(back->NbLines, 4);
  EXPECT_EQ(back->TabColor, TMetaSkinBoxBorder::DefaultLineColors());
  // Border keys after "DrawBorder=0" are not read.
  auto ignored = Read<TSkinBox>("DrawBorder=0\nLineWidth=9\nNbLines=1\n");
  EXPECT_EQ(ignored->LineWidth, 1);
  EXPECT_EQ(ignored->NbLines, 4);
}

TEST(SkinBoxText, LineColourArraysTakeExactlyNbLinesEntries) {
  const std::string four =
      "DrawBorder=1\ntabColor0=10\ntabColor1=11\ntabColor2=12\ntabColor3=13\n"
      "UseShadowColor=1\ntabColorShadow0=20\ntabColorShadow1=21\ntabColorShadow2=22\n"
      "tabColorShadow3=23\n";
  auto two = Read<TSkinBox>("NbLines=2\n" + four);
  EXPECT_EQ(two->TabColor, (TDynTabColor{10, 11}));
  EXPECT_EQ(two->TabColorShadow, (TDynTabColor{20, 21}));
  auto six = Read<TSkinBox>("NbLines=6\n" + four);
  EXPECT_EQ(six->TabColor, (TDynTabColor{10, 11, 12, 13, 0, 0}));
  EXPECT_EQ(six->TabColorShadow, (TDynTabColor{20, 21, 22, 23, 0, 0}));
  // Shadow colours are read only with "UseShadowColor=1".
  auto noShadow = Read<TSkinBox>("DrawBorder=1\nNbLines=2\ntabColorShadow0=5\n");
  EXPECT_TRUE(noShadow->TabColorShadow.empty());
  // A count beyond the limit is a bad number: nothing grows.
  auto huge = Read<TSkinBox>("DrawBorder=1\nNbLines=2000000000\ntabColor0=7\n");
  EXPECT_EQ(huge->NbLines, 4);
  EXPECT_EQ(huge->TabColor.size(), 4u);
  EXPECT_EQ(huge->TabColor[0], 7u);
}

TEST(SkinBoxText, MissingAndBadKeysKeepTheCurrentValues) {
  TSkbZoForm box;
  box.CtrlLeft = 33;
  box.CtrlWidth = 77;
  box.TransparentColor = 0x123456;
  box.AlphaBlendValue = 100;
  box.Visible = false;
  box.MainFill.BgColor = 42;
  box.LoadFromStrings(
      Lines("CtrlLeft=abc\nCtrlWidth=\nTransparentColor=12.5\nAlphaBlendValue=256\nVisible=yes\n"
            "MainFill.BgStyle=8\nCtrlTop=$1F\nCtrlHeight=0x10\nAnchorHori=-1\n"));
  EXPECT_EQ(box.CtrlLeft, 33);
  EXPECT_EQ(box.CtrlWidth, 77);
  EXPECT_EQ(box.TransparentColor, 0x123456u);
  EXPECT_EQ(box.AlphaBlendValue, 100);
  EXPECT_FALSE(box.Visible);
  EXPECT_EQ(box.MainFill.BgColor, 42u);
  EXPECT_EQ(box.MainFill.BgStyle, bsSolid);
  EXPECT_EQ(box.CtrlTop, 31);  // hexadecimal numbers read as the settings do
  EXPECT_EQ(box.CtrlHeight, 16);
  EXPECT_EQ(box.AnchorHori, 3);  // a byte: -1 is out of range
}

TEST(SkinBoxText, KeysAreFoundWithoutRegardToCaseAndColoursMayBeSigned) {
  auto box = Read<TSkinBox>(
      "  transparentcolor = -16777201 \nMAINFILL.BGCOLOR=4278190101\nctrlwidth=5\n"
      "CtrlWidth=6\n");
  EXPECT_EQ(box->TransparentColor, clBtnFace);
  EXPECT_EQ(box->MainFill.BgColor, cl3DDkShadow);
  EXPECT_EQ(box->CtrlWidth, 5);  // the first of equal keys
}

TEST(SkinBoxText, FontsReadFromArialEightBlackAndTheirStyleKeys) {
  auto label = Read<TSkbLabel>(
      "items.FontSize=12\nitems.FontStyle1=2\nitems.FontStyle2=0\nitems.FontStyle4=3\n"
      "items.FontStyle3=9\n");
  EXPECT_EQ(label->Font.Name, "Arial");
  EXPECT_EQ(label->Font.Size, 12);
  EXPECT_EQ(label->Font.Color, clBlack);
  EXPECT_EQ(label->Font.Style, fsUnderline | fsBold | fsStrikeOut);
  TSkbZoImageGL screen;
  screen.FntBig.Style = fsItalic | fsStrikeOut;
  const std::string text = screen.ToText();
  EXPECT_NE(text.find("FntBig.FontStyle1=1\nFntBig.FontStyle2=3\n"), std::string::npos);
}

TEST(SkinBoxText, RegionsBuildOnlyWhatIsListed) {
  auto form = Read<TSkbZoForm>(
      "TranspRegion.BufSize=80\nTranspRegion.count=3\nTranspRegion.Rects=0 0 10 2;1 2 9 4\n");
  EXPECT_TRUE(form->RegionInUse);
  EXPECT_EQ(form->Region, (std::vector<TRect>{{0, 0, 10, 2}, {1, 2, 9, 4}}));
  // The first `count` rectangles; malformed entries are skipped.
  auto first = Read<TSkbZoForm>(
      "TranspRegion.BufSize=48\nTranspRegion.count=2\n"
      "TranspRegion.Rects=0 0 1 1;x y;2 2 3 3;4 4 5 5\n");
  EXPECT_EQ(first->Region, (std::vector<TRect>{{0, 0, 1, 1}, {2, 2, 3, 3}}));
  // A huge count allocates nothing beyond the text.
  auto huge = Read<TSkbZoForm>(
      "TranspRegion.BufSize=1\nTranspRegion.count=4000000000\nTranspRegion.Rects=1 1 2 2\n");
  EXPECT_EQ(huge->Region.size(), 1u);
  // Any of the three missing or zero: no region.
  for (const char* text :
       {"TranspRegion.count=1\nTranspRegion.Rects=0 0 1 1\n",
        "TranspRegion.BufSize=48\nTranspRegion.count=0\n"
        "TranspRegion.Rects=0 0 1 1\n",
        "TranspRegion.BufSize=48\nTranspRegion.count=1\nTranspRegion.Rects=\n"}) {
    EXPECT_FALSE(Read<TSkbZoForm>(text)->RegionInUse) << text;
  }
  // Written back with its size and count.
  EXPECT_NE(form->ToText().find("TranspRegion.BufSize=64\nTranspRegion.count=2\n"
                                "TranspRegion.Rects=0 0 10 2;1 2 9 4\n"),
            std::string::npos);
}

TEST(SkinBoxText, OddHexDecodesCompletePairsAndBadPicturesAreReported) {
  TSkinBox box;
  std::vector<int> bmp{TPictureFormat::kBmp};
  test::Populate(box, bmp);
  std::string text = box.ToText();
  const size_t at = text.find("MainFill.BgImg=") + 15;
  const size_t end = text.find('\n', at);
  // One extra digit: the complete pairs are the picture.
  std::string odd = text;
  odd.insert(end, "F");
  auto oddBox = Read<TSkinBox>(odd);
  ASSERT_TRUE(oddBox->MainFill.Picture);
  EXPECT_EQ(oddBox->MainFill.PictureKey, box.MainFill.PictureKey);

  // A picture whose header is broken does not decode: reported, no
  // picture, the rest of the box loaded.
  std::string cut = text;
  cut.replace(at, 8, "00000000");
  test::MessageCatcher catcher;
  auto cutBox = Read<TSkinBox>(cut);
  EXPECT_FALSE(cutBox->MainFill.Picture);
  EXPECT_TRUE(cutBox->MainFill.PictureKey.empty());
  EXPECT_EQ(cutBox->CtrlWidth, 120);
  EXPECT_EQ(cutBox->TabColor.size(), 3u);
  ASSERT_EQ(catcher.messages.size(), 1u);
  EXPECT_EQ(catcher.messages[0].rfind("Echec de chargement de l'image de la skinbox "
                                      "frmPlayer.btnTSkinBox (format bmp, clé "
                                      "[MainFill.BgImg])\n\r\n\rErreur renvoyée : \"",
                                      0),
            0u);
  // An unknown format is reported the same way.
  std::string unknown = text;
  unknown.replace(unknown.find("BgImgExtFormat=bmp"), 18, "BgImgExtFormat=xyz");
  catcher.messages.clear();
  EXPECT_FALSE(Read<TSkinBox>(unknown)->MainFill.Picture);
  EXPECT_EQ(catcher.messages.size(), 1u);
}

TEST(SkinBoxText, PrepareSaveConvertsToTheNamedFormat) {
  TSkinBox box;
  std::vector<int> png{TPictureFormat::Find("png")};
  test::Populate(box, png);
  const std::string oldKey = box.MainFill.PictureKey;
  box.MainFill.PictureFormat = "TGA";
  EXPECT_TRUE(box.PrepareSave());
  EXPECT_EQ(box.MainFill.PictureFormat, "tga");
  EXPECT_STREQ(box.MainFill.Picture->FormatName(), "tga");
  EXPECT_NE(box.MainFill.PictureKey, oldKey);
  EXPECT_EQ(box.MainFill.Picture->Image().convertToFormat(QImage::Format_RGB32),
            test::PatternImage(7, 5));
  // An unknown name fails and leaves the picture as it was; the text still
  // names the class of the bytes it holds, so nothing is lost.
  box.MainFill.PictureFormat = "xyz";
  EXPECT_FALSE(box.PrepareSave());
  EXPECT_STREQ(box.MainFill.Picture->FormatName(), "tga");
  auto back = Read<TSkinBox>(box.ToText());
  ASSERT_TRUE(back->MainFill.Picture);
  EXPECT_EQ(back->MainFill.PictureFormat, "tga");
}

TEST(SkinBoxText, AssignCopiesKindFieldsOnlyFromTheSameKind) {
  TSkbZoButton button;
  std::vector<int> formats{TPictureFormat::kBmp};
  test::Populate(button, formats);
  TSkbZoImageGL screen;
  screen.Assign(button);  // the common fields only
  EXPECT_EQ(screen.Name, button.Name);
  EXPECT_EQ(screen.CtrlWidth, 120);
  EXPECT_EQ(screen.TabColor, button.TabColor);
  EXPECT_EQ(screen.PanelTransp, 1.0);
  TSkbZoButton copy;
  copy.Assign(button);
  EXPECT_EQ(copy.ToText(), button.ToText());
  // An equal key keeps the picture the box has; a different key copies.
  const TSkinPicture* kept = copy.MainFill.Picture.get();
  copy.Assign(button);
  EXPECT_EQ(copy.MainFill.Picture.get(), kept);
  // Clone makes a box of the same class.
  auto clone = button.Clone();
  EXPECT_STREQ(clone->ClassName(), "TSkbZoButton");
  EXPECT_EQ(clone->ToText(), button.ToText());
}

TEST(SkinBoxFile, SaveAndLoadSectionsOfFiles) {
  test::TempDir dir;
  TSkbZoButton button;
  std::vector<int> formats{TPictureFormat::kTga, TPictureFormat::kJpg};
  test::Populate(button, formats);
  ASSERT_TRUE(button.SaveToFile(dir / "one.skb"));
  TSkbZoButton back;
  ASSERT_TRUE(back.LoadFromFile(dir / "one.skb", ""));
  EXPECT_EQ(back.ToText(), button.ToText());

  // Two sections: no name loads the first; a name loads that one (found
  // without regard to case); a missing one loads nothing.
  test::WriteFile(dir / "two.skb",
                  "; comment\r\n[first]\r\nType=TSkbLabel\r\nCtrlWidth=11\r\n\r\n"
                  "[Second]\r\nType=tskbzoform\r\nCtrlWidth=22\r\n");
  TSkinBox plain;
  ASSERT_TRUE(plain.LoadFromFile(dir / "two.skb", ""));
  EXPECT_EQ(plain.Name, "first");
  EXPECT_EQ(plain.CtrlWidth, 11);
  ASSERT_TRUE(plain.LoadFromFile(dir / "two.skb", "second"));
  EXPECT_EQ(plain.CtrlWidth, 22);
  plain.CtrlWidth = 5;
  EXPECT_FALSE(plain.LoadFromFile(dir / "two.skb", "third"));
  EXPECT_EQ(plain.CtrlWidth, 5);
  EXPECT_FALSE(plain.LoadFromFile(dir / "missing.skb", ""));

  // LoadSkinBoxFromFile makes the registered class the "Type" names.
  auto label = LoadSkinBoxFromFile(dir / "two.skb", "");
  ASSERT_TRUE(label);
  EXPECT_STREQ(label->ClassName(), "TSkbLabel");
  auto form = LoadSkinBoxFromFile(dir / "two.skb", "Second");
  ASSERT_TRUE(form);
  EXPECT_STREQ(form->ClassName(), "TSkbZoForm");
  EXPECT_EQ(form->Name, "Second");
  // No "Type": a plain skin box; an unregistered type: none.
  test::WriteFile(dir / "types.skb", "[a]\nCtrlTop=3\n[b]\nType=TMetaSkinBox\n[c]\nType=Nope\n");
  auto plainBox = LoadSkinBoxFromFile(dir / "types.skb", "a");
  ASSERT_TRUE(plainBox);
  EXPECT_STREQ(plainBox->ClassName(), "TSkinBox");
  EXPECT_FALSE(LoadSkinBoxFromFile(dir / "types.skb", "b"));
  EXPECT_FALSE(LoadSkinBoxFromFile(dir / "types.skb", "c"));
  test::WriteFile(dir / "empty.skb", "no sections here\n");
  EXPECT_FALSE(LoadSkinBoxFromFile(dir / "empty.skb", ""));
}

}  // namespace
}  // namespace zova
