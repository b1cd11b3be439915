// The skin editors without their windows: the colour grid and its
// gradient, the skin form editor's flows through a scripted asker and
// scripted file dialogs over real windows and the default skin, the skin
// box library and the choice of editing panel.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <memory>

#include "GuiTestSupport.h"
#include "common/AppPaths.h"
#include "common/AtomicFile.h"
#include "editor/EditorKit.h"
#include "form/FormTestKit.h"
#include "render/controls/ZoButton.h"
#include "render/controls/ZoImage.h"
#include "skins/box/Anchors.h"
#include "skins/box/SkbZoButton.h"
#include "skins/box/SkbZoDesktopForm.h"
#include "skins/box/SkbZoImage.h"
#include "skins/box/SkinBoxFile.h"
#include "skins/editor/ColorGrid.h"
#include "skins/editor/SkinBoxLibrary.h"
#include "skins/editor/SkinFormEditorModel.h"
#include "skins/form/ProtoZovaForm.h"
#include "skins/form/SkinFolders.h"
#include "skins/form/SkinForm.h"

namespace zova {
namespace {

namespace fs = std::filesystem;

// ------------------------------------------------------------ colour grid

TEST(ColorGrid, EveryEntryHasItsCellAndNoneIsComputedForAnEmptySequence) {
  // Side is the smallest square side that holds count entries, and 0 still gets 1. For example, 5
  // gives 3, since 2x2 = 4 is too small, and 17 gives 5. Each cell is 120/side pixels wide and
  // high, rounded down, so with side 5 entry 7 sits at x = 2*24 = 48, y = 1*24 = 24.
  const QSize picture(120, 120);
  struct Case {
    int count, side;
  };
  for (const Case c : {Case{0, 1}, {1, 1}, {2, 2}, {5, 3}, {12, 4}, {16, 4}, {17, 5}}) {
    SCOPED_TRACE(c.count);
    EXPECT_EQ(TColorGrid::Side(c.count), c.side);
    for (int e = 0; e < c.count; ++e) {
      const QRect cell = TColorGrid::CellRect(e, c.count, picture);
      EXPECT_EQ(cell.x(), (e % c.side) * (120 / c.side));
      EXPECT_EQ(cell.y(), (e / c.side) * (120 / c.side));
      EXPECT_EQ(TColorGrid::EntryAt(cell.center(), c.count, picture), e);
    }
    // The cells after the last entry and the points outside select nothing.
    const int cells = c.side * c.side;
    // The unused cells of the square (for example cells 5 to 8 when count is 5) and points left of
    // or beyond the picture all give -1.
    for (int e = c.count; e < cells; ++e)
      EXPECT_EQ(
          TColorGrid::EntryAt(TColorGrid::CellRect(e, c.count, picture).center(), c.count, picture),
          -1);
    EXPECT_EQ(TColorGrid::EntryAt({-1, 5}, c.count, picture), -1);
    EXPECT_EQ(TColorGrid::EntryAt({500, 5}, c.count, picture), -1);
  }
}

TEST(ColorGrid, GradientRewritesTheEntriesStrictlyBetweenWithItsDivisor) {
  // Black at 0, white at 3: two greys computed with the divisor 4 (255/4
  // and 255·2/4, rounded half to even).
  TDynTabColor colors = {clBlack, 0x123456, 0x654321, clWhite, 0xABCDEF};
  // The indexes can come in either order (3, 0 here); the result is the number of entries
  // rewritten, and the ends themselves and any entry beyond them stay as they were.
  EXPECT_EQ(TColorGrid::GradientBetween(colors, 3, 0), 2);
  EXPECT_EQ(colors[0], clBlack);
  EXPECT_EQ(colors[1], RGBColor(64, 64, 64));
  EXPECT_EQ(colors[2], RGBColor(128, 128, 128));
  EXPECT_EQ(colors[3], clWhite);
  EXPECT_EQ(colors[4], 0xABCDEFu);

  // Per component, from a system colour's RGB value.
  TDynTabColor mixed = {clBtnFace, 0, RGBColor(0, 0, 255)};  // button face = 212,208,200
  EXPECT_EQ(TColorGrid::GradientBetween(mixed, 0, 2), 1);
  EXPECT_EQ(mixed[1], RGBColor(141, 139, 218));  // 212 - 212/3, 208 - 208/3, 200 + 55/3

  // Neighbours, equal indexes and indexes outside change nothing.
  TDynTabColor same = colors;
  // Adjacent indexes have no entry between them; equal indexes, a negative index, or one at or
  // past the size also rewrite nothing and return 0, and so does an empty table.
  EXPECT_EQ(TColorGrid::GradientBetween(same, 1, 2), 0);
  EXPECT_EQ(TColorGrid::GradientBetween(same, 2, 2), 0);
  EXPECT_EQ(TColorGrid::GradientBetween(same, -1, 3), 0);
  EXPECT_EQ(TColorGrid::GradientBetween(same, 0, 5), 0);
  EXPECT_EQ(same, colors);
  TDynTabColor none;
  EXPECT_EQ(TColorGrid::GradientBetween(none, 0, 0), 0);
}

// ------------------------------------------------------- skin form editor

// A player-like window: the play button the default skin dresses, a
// picture with a caption and a control the skin does not know.
class TTestPlayer : public TfrmProtoZovaForm {
 public:
  // At 456x244, the play button is named after the one the default skin has a box for. The
  // picture's Caption property differs from its object name, so tests can tell which of the two a
  // row or a template uses.
  TTestPlayer() {
    setObjectName("frmPlayer");
    setWindowTitle("Player");
    resize(456, 244);
    play = new TZoButton(this);
    play->setObjectName("btnPlaySong");
    play->setGeometry(86, 200, 30, 24);
    picture = new TZoImage(this);
    picture->setObjectName("imgLogo");
    picture->setProperty("Caption", QStringLiteral("Logo ZOVA"));
    picture->setGeometry(10, 10, 40, 20);
  }
  TZoButton* play;
  TZoImage* picture;
};

class TTestList : public TfrmProtoZovaForm {
 public:
  // Both buttons share one place; they exist so the playlist has controls without boxes in a new
  // skin. With the window itself and its system close button, that makes four undressed rows.
  TTestList() {
    setObjectName("frmPlayList");
    setWindowTitle("Playlist");
    resize(300, 200);
    for (const char* name : {"btnAdd", "btnRemove"}) {
      auto* b = new TZoButton(this);
      b->setObjectName(name);
      b->setGeometry(10, 10, 20, 20);
    }
  }
};

class SkinFormEditor : public ::testing::Test {
 protected:
  // Each test gets its own folder, named by process id and test name, and the three editor folders
  // point inside it. The model keeps the asker, the file dialogs and the settings, so TearDown
  // destroys it before removing the folder.
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) /
           ("editor-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    settings_.DirSkinForm = (dir_ / "SkinForm").string();
    settings_.DirSkinFormTemplate = (dir_ / "Templates").string();
    settings_.DirSkinBox = (dir_ / "SkinBox").string();
    player_ = CreateDeskForm<TTestPlayer>();
    list_ = CreateDeskForm<TTestList>();
    model_ = std::make_unique<TSkinFormEditorModel>(asker_, files_, settings_);
  }
  void TearDown() override {
    model_.reset();
    fs::remove_all(dir_);
  }
  static fs::path DefaultSkin() {
    return AppPaths::ShippedDataDir() / "Skins" / "SkinForm" / "Default.skn";
  }
  // Every window dressed by a box (the check has nothing to ask).
  void DressEveryControl() {
    // The callback returns true without changing anything; accepting the edit is what gives a
    // control with no box a box of its own.
    for (QWidget* w : model_->Windows())
      for (int i = 0; i < model_->Form().ControlCount(w); ++i)
        if (QWidget* c = model_->Form().Control(w, i); !model_->Form().GetBox(w, c))
          model_->EditBox(w, c, [](TSkinBoxBase&, QWidget*) { return true; });
  }

  fs::path dir_;
  TSkinEditorSettings settings_;
  test::ScriptedPrompter asker_;
  test::ScriptedFiles files_;
  std::unique_ptr<TTestPlayer> player_;
  std::unique_ptr<TTestList> list_;
  std::unique_ptr<TSkinFormEditorModel> model_;
};

TEST_F(SkinFormEditor, ButtonDressedWithAGradientAndMovedIsSavedAsAndReadsBackEqual) {
  ASSERT_TRUE(fs::exists(DefaultSkin()));
  model_->Start({player_.get(), list_.get()}, DefaultSkin());
  EXPECT_EQ(model_->FileName(), DefaultSkin());
  EXPECT_EQ(model_->Title(), "Edition du skin [Default]");
  EXPECT_TRUE(model_->MustChooseName());
  ASSERT_NE(model_->Form().GetBox(player_.get(), player_->play), nullptr);

  // The editor changes a copy; only its confirmation reaches the skin.
  EXPECT_FALSE(model_->EditBox(player_.get(), player_->play, [](TSkinBoxBase& box, QWidget*) {
    box.MainFill.FillStyle = fillNone;
    return false;
  }));
  EXPECT_NE(model_->Form().GetBox(player_.get(), player_->play)->MainFill.FillStyle, fillNone);

  TGradientInfo gradient;
  gradient.ColorBegin = RGBColor(10, 200, 30);
  gradient.ColorEnd = RGBColor(250, 240, 0);
  gradient.Style = 10;
  gradient.Rotation = 40;
  // Accepting commits the box and applies it to the live button at once. Only left, top and width
  // were set, so the height stays the button's own.
  ASSERT_TRUE(model_->EditBox(player_.get(), player_->play, [&](TSkinBoxBase& box, QWidget* c) {
    EXPECT_EQ(c, player_->play);
    auto& button = dynamic_cast<TSkbZoButton&>(box);
    button.MainFill.FillStyle = fillGradient;
    button.MainFill.Gradient = gradient;
    button.CtrlLeft = 90;
    button.CtrlTop = 190;
    button.CtrlWidth = 40;
    return true;
  }));
  // Applied on the live control at once.
  EXPECT_EQ(player_->play->geometry(), QRect(90, 190, 40, player_->play->height()));
  EXPECT_TRUE(player_->play->Picture().HasGraphic());

  DressEveryControl();
  // The first save asks for a name although the skin came from a file; a
  // cancelled dialog writes nothing.
  EXPECT_FALSE(model_->Save(player_.get(), {}));
  ASSERT_EQ(files_.saved.size(), 1u);
  EXPECT_NE(files_.saved[0].find("| Default"), std::string::npos) << files_.saved[0];
  const fs::path saved = dir_ / "Mine.skn";
  files_.answers.push_back((dir_ / "Mine").string());  // the extension is added
  ASSERT_TRUE(model_->Save(player_.get(), {}));
  EXPECT_TRUE(fs::exists(saved));
  EXPECT_EQ(model_->FileName(), saved);
  EXPECT_FALSE(model_->MustChooseName());
  EXPECT_EQ(model_->Title(), "Edition du skin [Mine]");
  // The next save writes without asking.
  ASSERT_TRUE(model_->Save(player_.get(), {}));
  EXPECT_EQ(files_.saved.size(), 2u);
  EXPECT_TRUE(model_->Saved());

  TSkinForm reread;
  std::string error;
  ASSERT_TRUE(reread.LoadFromFile(saved, &error)) << error;
  // The file read back must hold the same boxes in the same order, each with the same text as the
  // model's form.
  ASSERT_EQ(reread.BoxCount(), model_->Form().BoxCount());
  for (int i = 0; i < reread.BoxCount(); ++i)
    EXPECT_EQ(reread.Box(i)->ToText(), model_->Form().Box(i)->ToText());
  const int index = reread.IndexOfBoxName("frmPlayer.btnPlaySong");
  ASSERT_GE(index, 0);
  const auto& button = dynamic_cast<const TSkbZoButton&>(*reread.Box(index));
  EXPECT_EQ(button.MainFill.FillStyle, fillGradient);
  EXPECT_EQ(button.MainFill.Gradient, gradient);
  EXPECT_EQ(button.CtrlLeft, 90);
  EXPECT_EQ(button.CtrlTop, 190);
  EXPECT_EQ(button.CtrlWidth, 40);

  // Loading again asks for a name again.
  ASSERT_TRUE(model_->LoadFile(saved.string()));
  EXPECT_TRUE(model_->MustChooseName());
}

TEST_F(SkinFormEditor, ControlsWithoutBoxesAreListedWindowByWindowAndNoSavesNothing) {
  model_->Start({player_.get(), list_.get()}, {});
  EXPECT_EQ(model_->Title(), "Edition d'un nouveau skin (non sauvé)");
  EXPECT_EQ(model_->BoxCountText(),
            "Edition d'un nouveau skin (non sauvé) : 0 Skinbox(es) personnalisée(s)");
  // Rows: the window first, then its controls (the system close button
  // last); no box: "Aucune".
  const auto rows = model_->Rows(player_.get());
  // Four player rows: the window, the play button, the picture (listed by its Caption, "Logo
  // ZOVA") and the close button last.
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[3].Caption, "btnClose");
  EXPECT_EQ(rows[0].Control, player_.get());
  EXPECT_EQ(rows[1].Caption, "btnPlaySong");
  EXPECT_EQ(rows[1].Kind, "Bouton");
  EXPECT_EQ(rows[1].BoxClass, "Aucune");
  EXPECT_EQ(rows[2].Caption, "Logo ZOVA");
  EXPECT_EQ(rows[2].Kind, "Image");

  ASSERT_TRUE(
      model_->EditBox(player_.get(), player_->play, [](TSkinBoxBase&, QWidget*) { return true; }));
  // Only the play button has a box. Player: 4 rows - 1 = 3 undressed; Playlist: its window, 2
  // buttons and the close button = 4; together 7.
  const std::string expected =
      "7 composant(s) ne sont pas définit :\n\r  - Fenetre [Player] : 3\n\r  - Fenetre "
      "[Playlist] : 4\n\r\n\rCes composants auront une apparence par défaut ou celle définie dans "
      "un Skin chargé précedemment. Cela peut provoquer un résultat visuel inattendu. Souhaitez "
      "vous sauver ce skin ?";
  // This answer is queued now but stays unused until the question gets a Yes, since the No stops
  // the save before the dialog.
  files_.answers.push_back((dir_ / "New.skn").string());
  EXPECT_FALSE(model_->Save(player_.get(), {}));  // No (the asker's default answer)
  ASSERT_EQ(asker_.asked.size(), 1u);
  EXPECT_EQ(asker_.asked[0], expected);
  EXPECT_TRUE(files_.saved.empty());  // the dialog never opened
  EXPECT_FALSE(fs::exists(dir_ / "New.skn"));

  asker_.answers.push_back(TUserAsker::anYes);
  ASSERT_TRUE(model_->Save(player_.get(), {}));
  EXPECT_TRUE(fs::exists(dir_ / "New.skn"));
  EXPECT_EQ(model_->BoxCountText(), "Edition du skin [New] : 1 Skinbox(es) personnalisée(s)");
}

TEST_F(SkinFormEditor, SavingNeverLosesThePreviousFile) {
  model_->Start({player_.get()}, {});
  DressEveryControl();
  const fs::path file = dir_ / "Kept.skn";
  ASSERT_TRUE(WriteFileAtomically(file, "previous"));
  // The folder is made read-only: the save fails, says so, and the file
  // that was there is whole.
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  files_.answers.push_back(file.string());
  const bool written = model_->Save(player_.get(), {});
  fs::permissions(dir_, fs::perms::owner_all);
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  EXPECT_FALSE(written);
  // The failure is shown to the user with the file name, the old content is still in place, and
  // the skin still has no name of its own.
  ASSERT_EQ(asker_.shown.size(), 1u);
  EXPECT_NE(asker_.shown[0].find("Kept.skn"), std::string::npos) << asker_.shown[0];
  std::string content;
  ASSERT_TRUE(ReadWholeFile(file, content));
  EXPECT_EQ(content, "previous");
  EXPECT_TRUE(model_->MustChooseName());
}

TEST_F(SkinFormEditor, TemplatesAreNamedAfterTheControlsAndApplyToAnotherSkin) {
  model_->Start({player_.get(), list_.get()}, DefaultSkin());
  DressEveryControl();
  model_->SetTemplateMode(true);
  // No row checked, then no window.
  files_.answers = {(dir_ / "t1").string(), (dir_ / "t2").string()};
  EXPECT_FALSE(model_->Save(player_.get(), {}));
  EXPECT_FALSE(model_->Save(nullptr, {player_->play}));
  ASSERT_EQ(asker_.shown.size(), 2u);
  EXPECT_EQ(asker_.shown[0], "Selectionner au moins une skinbox !");
  EXPECT_EQ(asker_.shown[1], "Selectionner une fiche !");
  EXPECT_NE(files_.saved[0].find("Fichier modele de SkinForms|*.skt"), std::string::npos);

  // The picture's caption is "Logo ZOVA": its entry still names the control.
  EXPECT_EQ(TSkinFormEditorModel::TemplateNames(player_.get(), {player_->play, player_->picture}),
            (std::vector<std::string>{"frmPlayer.btnPlaySong", "frmPlayer.imgLogo"}));
  const fs::path file = dir_ / "Buttons.skt";
  files_.answers = {file.string()};
  ASSERT_TRUE(model_->Save(player_.get(), {player_->play, player_->picture}));
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadSkinTextFile(file, lines));
  std::vector<std::string> sections;
  for (const TSkinSection& s : SplitSkinSections(lines)) sections.push_back(s.Name);
  // The template holds the info section, then one section per chosen control, in the order they
  // were given.
  EXPECT_EQ(sections, (std::vector<std::string>{"Skin File Info", "frmPlayer.btnPlaySong",
                                                "frmPlayer.imgLogo"}));

  // Applied to a new skin of the same windows: the two boxes arrive.
  test::ScriptedPrompter asker2;
  test::ScriptedFiles files2;
  // A second model with its own asker and dialogs starts a new skin of the same windows, so it has
  // no boxes until the template adds its two.
  TSkinFormEditorModel other(asker2, files2, settings_);
  other.Start({player_.get(), list_.get()}, {});
  EXPECT_EQ(other.Form().BoxCount(), 0);
  other.SetTemplateMode(true);
  files2.answers = {file.string()};
  ASSERT_TRUE(other.Load());
  EXPECT_EQ(other.Form().BoxCount(), 2);
  ASSERT_NE(other.Form().GetBox(player_.get(), player_->picture), nullptr);
  EXPECT_EQ(other.Form().GetBox(player_.get(), player_->play)->ToText(),
            model_->Form().GetBox(player_.get(), player_->play)->ToText());
}

TEST_F(SkinFormEditor, PlaceAnchorsVisibilityAndTheListMenu) {
  model_->Start({player_.get()}, DefaultSkin());
  QWidget* play = player_->play;
  // A height of 0 becomes 1, both on the widget and in the box.
  model_->SetPlace(player_.get(), play, QRect(5, 6, 70, 0));
  EXPECT_EQ(play->geometry(), QRect(5, 6, 70, 1));  // sizes are at least 1
  auto* box = dynamic_cast<TSkinBox*>(model_->Form().GetBox(player_.get(), play));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(QRect(box->CtrlLeft, box->CtrlTop, box->CtrlWidth, box->CtrlHeight),
            QRect(5, 6, 70, 1));
  // Codes 1 and 2 anchor the button right, top and bottom; the box stores the codes themselves.
  model_->SetAnchorCodes(player_.get(), play, 1, 2);
  EXPECT_EQ(GetAnchors(play), akRight | akTop | akBottom);
  EXPECT_EQ(box->AnchorHori, 1);
  EXPECT_EQ(box->AnchorVerti, 2);
  model_->SetControlVisible(player_.get(), play, false);
  EXPECT_FALSE(play->isVisibleTo(player_.get()));
  EXPECT_FALSE(box->Visible);

  // "Mettre à jour le type" keeps the fields in a box of the control's
  // class; "Supprimer" removes it.
  model_->Form().RemoveBox(player_.get(), play);
  // A plain TSkinBox clone is put in its place under the button's full name, so its row shows the
  // generic class. UpdateBoxType swaps it for the button's own box class and keeps the fields, as
  // CtrlLeft 33 shows.
  TSkinBox plain;
  plain.CtrlLeft = 33;
  plain.Name = "x";
  model_->Form().AddBox(
      std::unique_ptr<TSkinBoxBase>(dynamic_cast<TSkinBoxBase*>(plain.Clone().release())));
  model_->Form().Box(model_->Form().BoxCount() - 1)->Name = "frmPlayer.btnPlaySong";
  EXPECT_EQ(model_->Rows(player_.get())[1].BoxClass, "TSkinBox");
  model_->UpdateBoxType(player_.get(), play);
  EXPECT_EQ(model_->Rows(player_.get())[1].BoxClass, "TSkbZoButton");
  EXPECT_EQ(dynamic_cast<TSkinBox*>(model_->Form().GetBox(player_.get(), play))->CtrlLeft, 33);
  const int boxes = model_->Form().BoxCount();
  // Removing the box lowers the count by one and the row shows "Aucune" again.
  model_->RemoveBox(player_.get(), play);
  EXPECT_EQ(model_->Form().BoxCount(), boxes - 1);
  EXPECT_EQ(model_->Rows(player_.get())[1].BoxClass, "Aucune");
}

TEST_F(SkinFormEditor, DefaultSkinLoadAndMissingFiles) {
  // A start file that does not exist leaves the model with no file name and no boxes.
  model_->Start({player_.get()}, dir_ / "absent.skn");
  EXPECT_TRUE(model_->FileName().empty());
  EXPECT_EQ(model_->Form().BoxCount(), 0);
  // The default skin is found in the shipped folder when the user has none.
  ASSERT_TRUE(model_->LoadDefaultSkin());
  EXPECT_EQ(model_->FileName(), DefaultSkin());
  EXPECT_GT(model_->Form().BoxCount(), 0);
  // A name that resolves nowhere loads nothing; a cancelled dialog neither.
  EXPECT_FALSE(model_->LoadFile("nowhere.skn"));
  // With no scripted answer the open dialog is cancelled; after both failed loads, the file name
  // is still the default skin's.
  EXPECT_FALSE(model_->Load());
  EXPECT_EQ(model_->FileName(), DefaultSkin());
}

TEST_F(SkinFormEditor, WindowsGetBackTheirParentPlaceAndVisibility) {
  player_->move(40, 50);
  player_->show();
  list_->hide();
  model_->Start({player_.get(), list_.get()}, {});
  // Records each window's parent, position and visibility as they are now. Everything after this
  // is undone by RestoreWindowStates, including the playlist being shown.
  model_->SaveWindowStates();
  QWidget area;
  for (QWidget* w : model_->Windows()) {
    w->hide();
    w->setParent(&area);
    w->move(3, 4);
  }
  list_->show();
  model_->RestoreWindowStates();
  EXPECT_EQ(player_->parentWidget(), nullptr);
  EXPECT_TRUE(player_->isWindow());
  EXPECT_TRUE(player_->isVisible());
  EXPECT_EQ(player_->pos(), QPoint(40, 50));
  EXPECT_EQ(list_->parentWidget(), nullptr);
  EXPECT_FALSE(list_->isVisible());
}

// ---------------------------------------------------- skin box library

TEST(SkinBoxLibrary, LoadKeepsThePlaceUnlessAskedAndListsTheFolder) {
  // Listing keeps every .skb file, even one with no box section, leaves out other extensions, and
  // gives an empty list for a folder that does not exist.
  const fs::path dir = fs::path(::testing::TempDir()) / ("skb-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  TSkbZoButton stored;
  stored.Name = "frmPlayer.btnPlaySong";
  stored.CtrlLeft = 1;
  stored.CtrlTop = 2;
  stored.CtrlWidth = 30;
  stored.CtrlHeight = 40;
  stored.DrawBorder = true;
  stored.MainFill.FillStyle = fillGradient;
  stored.MainFill.Gradient.Style = 3;
  ASSERT_TRUE(TSkinBoxLibrary::Save(stored, dir / "b.skb"));
  ASSERT_TRUE(WriteFileAtomically(dir / "junk.skb", "no section here"));
  ASSERT_TRUE(WriteFileAtomically(dir / "notes.txt", "x"));
  EXPECT_EQ(TSkinBoxLibrary::List(dir), (std::vector<std::string>{"b.skb", "junk.skb"}));
  EXPECT_TRUE(TSkinBoxLibrary::List(dir / "absent").empty());

  TSkbZoButton box;
  box.Name = "frmPlayer.btnStop";
  box.CtrlLeft = 100;
  box.CtrlTop = 110;
  box.CtrlWidth = 120;
  box.CtrlHeight = 130;
  // With false, the loaded box keeps its own name and place but takes the stored drawing fields.
  // With true, it also takes the stored place (1, 2, 30, 40).
  ASSERT_TRUE(TSkinBoxLibrary::Load(dir / "b.skb", box, false));
  EXPECT_EQ(box.Name, "frmPlayer.btnStop");
  EXPECT_EQ(QRect(box.CtrlLeft, box.CtrlTop, box.CtrlWidth, box.CtrlHeight),
            QRect(100, 110, 120, 130));
  EXPECT_TRUE(box.DrawBorder);
  EXPECT_EQ(box.MainFill.Gradient.Style, 3);
  ASSERT_TRUE(TSkinBoxLibrary::Load(dir / "b.skb", box, true));
  EXPECT_EQ(QRect(box.CtrlLeft, box.CtrlTop, box.CtrlWidth, box.CtrlHeight), QRect(1, 2, 30, 40));

  // A file without a box changes nothing and says why.
  const std::string before = box.ToText();
  std::string error;
  EXPECT_FALSE(TSkinBoxLibrary::Load(dir / "junk.skb", box, true, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(TSkinBoxLibrary::Load(dir / "absent.skb", box, true, &error));
  EXPECT_EQ(box.ToText(), before);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace zova
