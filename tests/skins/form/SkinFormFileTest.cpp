// Skin form files: the four storage levels, the loading rules, broken and
// oversized streams, saving with questions, templates.
#include <QLabel>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FormTestKit.h"
#include "SkinTestKit.h"
#include "TestSupport.h"
#include "render/controls/ZoButton.h"
#include "skins/box/SkbLabel.h"
#include "skins/box/SkbZoButton.h"
#include "skins/box/SkbZoDesktopForm.h"
#include "skins/form/ProtoZovaForm.h"
#include "skins/form/SkinCompression.h"
#include "skins/form/SkinForm.h"

namespace zova {
namespace {

// The boxes' text (what a load must reproduce whatever the level).
std::string BoxesText(const TSkinForm& skin) {
  std::vector<std::string> lines;
  for (const auto& box : skin.Boxes()) box->SaveToStrings(lines);
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

// A skin of three populated boxes (every field away from its default,
// pictures included) for windows that need not exist.
void FillSkin(TSkinForm& skin) {
  const std::vector<int> formats = test::WritableFormats();
  auto button = std::make_unique<TSkbZoButton>();
  test::Populate(*button, formats);
  button->Name = "frmPlayer.btnPlaySong";
  auto window = std::make_unique<TSkbZoDesktopForm>();
  test::Populate(*window, formats);
  window->Name = "frmPlayer.frmPlayer";
  auto label = std::make_unique<TSkbLabel>();
  test::Populate(*label, formats);
  label->Name = "frmNowhere.lblTitle";
  skin.AddBox(std::move(button));
  skin.AddBox(std::move(window));
  skin.AddBox(std::move(label));
}

std::vector<std::string> BoxNames(const TSkinForm& skin) {
  std::vector<std::string> names;
  for (const auto& box : skin.Boxes()) names.push_back(box->Name);
  return names;
}

TEST(SkinFormFile, EveryLevelRoundTripsWithItsZlibHeader) {
  test::TempDir dir;
  TSkinForm original;
  FillSkin(original);
  for (const auto& box : original.Boxes()) box->PrepareSave();
  const std::string expected = BoxesText(original);
  const struct {
    int level;
    std::string head;  // the first bytes of the file
  } levels[] = {{0, "[Skin File Info]"}, {1, "\x78\x01"}, {2, "\x78\x9C"}, {3, "\x78\xDA"}};
  for (const auto& c : levels) {
    SCOPED_TRACE(c.level);
    const auto file = dir / ("level" + std::to_string(c.level) + ".skn");
    original.Info.CompressionLevel = static_cast<uint8_t>(c.level);
    std::string error;
    ASSERT_TRUE(original.SaveToFile(file, nullptr, &error)) << error;
    const std::string bytes = test::ReadFile(file);
    EXPECT_EQ(bytes.substr(0, c.head.size()), c.head);

    TSkinForm loaded;
    ASSERT_TRUE(loaded.LoadFromFile(file, &error)) << error;
    EXPECT_EQ(BoxesText(loaded), expected);  // unknown windows' boxes are kept
    EXPECT_EQ(loaded.Info.CompressionLevel, c.level == 0 ? 0 : 2);
    EXPECT_EQ(loaded.Info.FormatVersion, "1.4");
    EXPECT_EQ(loaded.Info.FileName, file.string());
    EXPECT_NE(loaded.Info.Description.find("> Sauvé le "), std::string::npos);

    // A compressed skin is written compressed again, at level 2.
    if (c.level != 0) {
      const auto again = dir / "again.skn";
      ASSERT_TRUE(loaded.SaveToFile(again, nullptr, &error)) << error;
      EXPECT_EQ(test::ReadFile(again).substr(0, 2), "\x78\x9C");
    }
  }
}

TEST(SkinFormFile, LoadingRules) {
  const std::string info =
      "[Skin File Info]\nauthor=Ana\nDescription=Bleu nuit\nDate=01/02/2003\n\n";
  const std::string box = "Type=TSkbZoButton\nCtrlLeft=4\n\n";
  const struct {
    const char* what;
    std::string text;
    bool loads;
    std::vector<std::string> names;
  } cases[] = {
      {"only the information section keeps the boxes", info, true, {"frmA.old"}},
      {"information and Default empty the skin", info + "[Default]\nType=TSkinBox\n", true, {}},
      {"Default is dropped among other sections",
       info + "[Default]\nType=TSkinBox\n[frmX.btnB]\n" + box,
       true,
       {"frmX.btnB"}},
      {"unknown types are skipped",
       "[frmX.a]\nType=TSkbNoSuchThing\n[frmX.b]\n" + box + "[frmY.c]\n",
       true,
       {"frmX.b", "frmY.c"}},
      {"a text without sections is no skin", "hello\nworld\n", false, {"frmA.old"}},
      {"an empty file is no skin", "", false, {"frmA.old"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TSkinForm skin;
    auto old = std::make_unique<TSkbZoButton>();
    old->Name = "frmA.old";
    skin.AddBox(std::move(old));
    std::string error;
    EXPECT_EQ(skin.LoadFromBytes(c.text, "t.skn", &error), c.loads) << error;
    EXPECT_EQ(BoxNames(skin), c.names);
    if (!c.loads) {
      EXPECT_NE(error.find("n'est pas un fichier de skin"), std::string::npos);
    }
  }
  TSkinForm skin;
  ASSERT_TRUE(skin.LoadFromBytes(info, "t.skn"));
  EXPECT_EQ(skin.Info.Author, "Ana");
  EXPECT_EQ(skin.Info.Description, "Bleu nuit");
  EXPECT_EQ(skin.Info.Date, "01/02/2003");
  EXPECT_EQ(skin.Info.FormatVersion, "Inconnu");  // defaults of missing keys
  EXPECT_EQ(skin.Info.FileVersion, "1.0");
  // A box's type decides its class; its section name is its name.
  ASSERT_TRUE(skin.LoadFromBytes("[frmX.btnB]\n" + box, "t.skn"));
  ASSERT_NE(dynamic_cast<TSkbZoButton*>(skin.Box(0)), nullptr);
  EXPECT_EQ(dynamic_cast<TSkbZoButton*>(skin.Box(0))->CtrlLeft, 4);
}

TEST(SkinFormFile, BrokenAndOversizedStreamsAreRefusedAndChangeNothing) {
  const std::string text = "[Skin File Info]\n\n[frmX.b]\nType=TSkbZoButton\n\n";
  const std::string stream = CompressSkinText(text, kSkinLevelDefault);
  ASSERT_FALSE(stream.empty());
  std::string corrupt = stream;
  corrupt[corrupt.size() / 2] ^= 0x55;
  corrupt[corrupt.size() - 1] ^= 0x55;  // the checksum too
  // 65 MiB of blanks compress into a small stream that inflates beyond the
  // 64 MiB a skin may take.
  const std::string bomb =
      CompressSkinText(std::string(kMaxSkinTextBytes + 1024 * 1024, ' '), kSkinLevelFast);
  ASSERT_LT(bomb.size(), 1u << 20);
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"cut short", stream.substr(0, stream.size() / 2)},
      {"corrupt", corrupt},
      {"inflating beyond 64 MiB", bomb},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TSkinForm skin;
    auto old = std::make_unique<TSkbZoButton>();
    old->Name = "frmA.old";
    skin.AddBox(std::move(old));
    skin.Info.FileName = "current.skn";
    std::string error;
    EXPECT_FALSE(skin.LoadFromBytes(c.bytes, "bad.skn", &error));
    EXPECT_NE(error.find("[bad.skn] n'est pas un fichier de skin"), std::string::npos) << error;
    EXPECT_EQ(BoxNames(skin), std::vector<std::string>{"frmA.old"});
    EXPECT_EQ(skin.Info.FileName, "current.skn");
  }
  // The bound itself: exactly the limit inflates, one byte more does not.
  std::string out;
  const std::string tenK = CompressSkinText(std::string(10000, 'a'), kSkinLevelBest);
  EXPECT_EQ(InflateSkinText(tenK, out, 10000), TSkinInflate::Inflated);
  EXPECT_EQ(out.size(), 10000u);
  EXPECT_EQ(InflateSkinText(tenK, out, 9999), TSkinInflate::TooLarge);
  EXPECT_EQ(InflateSkinText("[Skin File Info]", out), TSkinInflate::NotCompressed);
}

// A window with a skinnable button and label, a bitmap button and an inner
// part.
struct TestWindow {
  std::unique_ptr<TfrmProtoZovaForm> form = CreateDeskForm<TfrmProtoZovaForm>();
  TZoButton* play;
  QLabel* title;
  TestWindow() {
    form->setObjectName("frmTest");
    play = new TZoButton(form.get());
    play->setObjectName("btnPlay");
    play->setGeometry(5, 6, 30, 20);
    title = new QLabel(form.get());
    title->setObjectName("lblTitle");
  }
};

TEST(SkinFormFile, SavingAsksAboutBoxesWithoutControlsAndCancelKeepsTheFile) {
  test::TempDir dir;
  TestWindow window;
  TSkinForm skin;
  skin.RegisterForm(window.form.get());
  for (const char* name : {"frmTest.btnPlay", "frmGone.btnX", "frmTest.btnMissing"}) {
    auto box = std::make_unique<TSkbZoButton>();
    box->Name = name;
    skin.AddBox(std::move(box));
  }
  skin.Info.CompressionLevel = 0;
  skin.Info.Author = "someone else";
  const auto file = dir / "mine.skn";
  test::WriteFile(file, "the user's own skin");

  // Cancel at the first question: nothing written, reported as not saved.
  test::ScriptedPrompter cancel;
  cancel.answers = {TUserAsker::anCancel};
  std::string error = "x";
  EXPECT_FALSE(skin.SaveToFile(file, &cancel, &error));
  EXPECT_TRUE(error.empty());
  EXPECT_EQ(test::ReadFile(file), "the user's own skin");
  ASSERT_EQ(cancel.asked.size(), 1u);
  EXPECT_NE(cancel.asked[0].find("Attention, aucun composant ne correspond au skin : frmGone.btnX"),
            std::string::npos);
  EXPECT_NE(cancel.asked[0].find("\n\nSupprimer cette définition du skin ?"), std::string::npos);

  // Yes leaves the first unmatched box out, No keeps the second; one
  // question each; the matched box takes its control's place.
  test::ScriptedPrompter ask;
  ask.answers = {TUserAsker::anYes, TUserAsker::anNo};
  ASSERT_TRUE(skin.SaveToFile(file, &ask, &error)) << error;
  EXPECT_EQ(ask.asked.size(), 2u);
  TSkinForm saved;
  ASSERT_TRUE(saved.LoadFromFile(file));
  EXPECT_EQ(BoxNames(saved), (std::vector<std::string>{"frmTest.btnPlay", "frmTest.btnMissing"}));
  const auto* play = dynamic_cast<TSkbZoButton*>(saved.Box(0));
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->CtrlLeft, 5);
  EXPECT_EQ(play->CtrlTop, 6);
  EXPECT_EQ(play->CtrlWidth, 30);
  // The history line names the file and, the user not being the author,
  // who made the skin.
  const std::string& history = skin.Info.Description;
  EXPECT_EQ(history.rfind("> Sauvé le ", 0), 0u) << history;
  EXPECT_NE(history.find(" : [mine] version [1.0] créé par [someone else]"), std::string::npos)
      << history;
  EXPECT_EQ(skin.Info.FileName, file.string());
}

TEST(SkinFormFile, TemplatesCarryChosenBoxesToRegisteredControlsOnly) {
  test::TempDir dir;
  TSkinForm source;
  auto play = std::make_unique<TSkbZoButton>();
  play->Name = "frmTest.btnPlay";
  play->CtrlLeft = 77;
  auto title = std::make_unique<TSkbLabel>();
  title->Name = "frmTest.lblTitle";
  title->Transparent = true;
  auto other = std::make_unique<TSkbZoButton>();
  other->Name = "frmOther.btnPlay";
  other->CtrlLeft = 99;
  source.AddBox(std::move(play));
  source.AddBox(std::move(title));
  source.AddBox(std::move(other));
  const auto file = dir / "t.skt";
  ASSERT_TRUE(
      source.SaveTemplate({"frmTest.btnPlay", "frmTest.lblTitle", "frmOther.btnPlay"}, file));
  EXPECT_EQ(test::ReadFile(file).rfind("[Skin File Info]", 0), 0u);  // never compressed

  TestWindow window;
  TSkinForm skin;
  skin.RegisterForm(window.form.get());
  auto existing = std::make_unique<TSkbZoButton>();
  existing->Name = "frmTest.btnPlay";
  skin.AddBox(std::move(existing));
  // With names: only those.
  const std::vector<std::string> names = {"frmTest.btnPlay"};
  ASSERT_TRUE(skin.ApplyTemplate(&names, file));
  EXPECT_EQ(BoxNames(skin), std::vector<std::string>{"frmTest.btnPlay"});
  EXPECT_EQ(dynamic_cast<TSkbZoButton*>(skin.Box(0))->CtrlLeft, 77);
  // Without: the label's box is created with its own class; the window
  // that is not registered gets nothing.
  ASSERT_TRUE(skin.ApplyTemplate(nullptr, file));
  EXPECT_EQ(BoxNames(skin), (std::vector<std::string>{"frmTest.btnPlay", "frmTest.lblTitle"}));
  const auto* label = dynamic_cast<TSkbLabel*>(skin.Box(1));
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->Transparent);
  std::string error;
  EXPECT_FALSE(skin.ApplyTemplate(nullptr, dir / "missing.skt", &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace zova
