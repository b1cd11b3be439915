// The skin editors' windows on the offscreen platform: the panel chosen
// for each box class, the box editor's pages and library, the colour
// sequence dialog, the drawing program round trip, and the form editor
// holding live windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>

#include "GuiTestSupport.h"
#include "common/AppPaths.h"
#include "editor/EditorKit.h"
#include "form/FormTestKit.h"
#include "render/controls/ZoButton.h"
#include "skins/box/PictureFormat.h"
#include "skins/box/SkbCheckbox.h"
#include "skins/box/SkbLabel.h"
#include "skins/box/SkbListView.h"
#include "skins/box/SkbSpeedButton.h"
#include "skins/box/SkbZoButton.h"
#include "skins/box/SkbZoDesktopForm.h"
#include "skins/box/SkbZoForm.h"
#include "skins/box/SkbZoImage.h"
#include "skins/box/SkbZoImageGL.h"
#include "skins/box/SkbZoMetaForm.h"
#include "skins/box/SkbZoQSlidebar.h"
#include "skins/box/SkbZovaFormAutoAdjust.h"
#include "skins/editor/DlgSkinFormEditor.h"
#include "skins/editor/FraEditSkbButton.h"
#include "skins/editor/FraEditStandard.h"
#include "skins/editor/FrmSkinBoxColors.h"
#include "skins/editor/FrmSkinBoxEditor.h"
#include "skins/editor/PictureEditor.h"
#include "skins/editor/SkinBoxLibrary.h"
#include "skins/editor/SkinColorSquare.h"
#include "skins/editor/SkinEditPanelRegList.h"
#include "skins/form/ProtoZovaForm.h"

namespace zova {
namespace {

namespace fs = std::filesystem;

// Builds a fresh per-test folder under gtest's temporary directory. The process id in the name
// keeps test processes running at the same time apart, and removing the folder first clears files
// left by an earlier run that stopped before its own cleanup.
fs::path TempDir(const char* name) {
  const fs::path dir =
      fs::path(::testing::TempDir()) / (std::string(name) + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// A single-colour RGB32 image, used both as a picture file on disk and as clipboard content.
QImage Solid(int w, int h, QColor c) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(c);
  return image;
}

// Each class must get the panel of its nearest registered ancestor. Classes with no panel of their
// own, such as TSkbZoImage or TSkbSpeedButton, fall back to the plain "SkinBox" panel.
TEST(PanelRegistry, TheNearestRegisteredAncestorWinsAndTiesGoToTheFirst) {
  struct Case {
    const TSkinBoxClass& box;
    const char* text;
  };
  const Case cases[] = {
      {TSkinBox::StaticClass(), "SkinBox"},
      {TSkbZoImage::StaticClass(), "SkinBox"},
      {TSkbSpeedButton::StaticClass(), "SkinBox"},
      {TSkbZoMetaForm::StaticClass(), "SkinBox"},
      {TSkbZoButton::StaticClass(), "SkinBox Button"},
      {TSkbZoForm::StaticClass(), "SkinBox Form"},
      {TSkbZoDesktopForm::StaticClass(), "SkinBox Desktop Form"},
      {TSkbZovaFormAutoAdjust::StaticClass(), "SkinBox ZOVA Form auto adjust"},
      {TSkbZoQSlidebar::StaticClass(), "SkinBox slidebar"},
      {TSkbZoImageGL::StaticClass(), "SkinBox image GL"},
      {TSkbListView::StaticClass(), "Listview"},
      {TSkbLabel::StaticClass(), "Label"},
      {TSkbCheckbox::StaticClass(), "Checkbox"},
  };
  for (const Case& c : cases) {
    // Names the box class in any failure message, so a wrong row in the table is identified
    // directly.
    SCOPED_TRACE(c.box.Name());
    const TSkinEditPanelReg* reg = TSkinEditPanelRegList::Instance().PanelFor(c.box);
    ASSERT_NE(reg, nullptr);
    EXPECT_EQ(reg->Text, c.text);
  }
  // The desktop window's standard panel never wins: its first registration does.
  const TSkinEditPanelReg* desk =
      TSkinEditPanelRegList::Instance().PanelFor(TSkbZoDesktopForm::StaticClass());
  // Creating the panel from the winning registration and checking its object name shows which of
  // the desktop form's registrations was chosen, which its display text alone might not show.
  std::unique_ptr<TfraSkinEdit> panel(desk->Create(nullptr));
  EXPECT_EQ(panel->objectName(), "fraEditDesktopForm");
  // A class with no registration on itself or any ancestor gives null, so callers must check
  // before calling Create.
  EXPECT_EQ(TSkinEditPanelRegList::Instance().PanelFor(TMetaSkinBox::StaticClass()), nullptr);
}

class BoxEditor : public ::testing::Test {
 protected:
  // Each test gets empty SkinBox and fill-picture folders inside its own temporary folder. It also
  // gets a 40x20 button whose name and size appear in the title and in the size-based presets.
  void SetUp() override {
    dir_ = TempDir("boxeditor");
    settings_.DirSkinBox = (dir_ / "SkinBox").string();
    settings_.DirFillBmp = (dir_ / "Fonds").string();
    fs::create_directories(settings_.DirSkinBox);
    fs::create_directories(settings_.DirFillBmp);
    button_.Name = "frmPlayer.btnPlaySong";
    button_.CtrlWidth = 40;
    button_.CtrlHeight = 20;
    editor_ = std::make_unique<TfrmSkinBoxEditor>(settings_, asker_, files_);
  }
  // The editor is destroyed before its folders are deleted, so nothing it still holds points into
  // a removed directory.
  void TearDown() override {
    editor_.reset();
    fs::remove_all(dir_);
  }
  // Uses EXPECT rather than ASSERT so a failed save is recorded and the path is still returned;
  // the later load of that path then fails visibly.
  fs::path WritePicture(const std::string& name, const QImage& image) {
    const fs::path file = fs::path(settings_.DirFillBmp) / name;
    EXPECT_TRUE(image.save(QString::fromStdString(file.string())));
    return file;
  }

  fs::path dir_;
  TSkinEditorSettings settings_;
  test::ScriptedPrompter asker_;
  test::ScriptedFiles files_;
  TSkbZoButton button_;
  std::unique_ptr<TfrmSkinBoxEditor> editor_;
};

TEST_F(BoxEditor, ButtonPanelEditsEachStateAndOkStoresTheWork) {
  editor_->Prepare(button_, nullptr);
  EXPECT_EQ(editor_->windowTitle(),
            "Edition de la skinbox \"frmPlayer.btnPlaySong\" (TSkbZoButton)");
  // A TSkbZoButton must get the button panel, whose preview control is a live TZoButton.
  auto* panel = qobject_cast<TfraEditSkbButton*>(editor_->Panel());
  ASSERT_NE(panel, nullptr);
  EXPECT_NE(panel->TestControl(), nullptr);
  EXPECT_TRUE(qobject_cast<TZoButton*>(panel->TestControl()));

  // Normal: a gradient from the preset "Noir à jaune".
  panel->SelectFillPage(TfraEditStandard::fpGradient);
  panel->SetGradientPreset(2);
  // Pressed: a picture from the fill folder; only the picture and no-fill
  // pages are open for it.
  panel->SelectState(2);
  EXPECT_FALSE(panel->FillPages()->isTabEnabled(TfraEditStandard::fpColor));
  EXPECT_FALSE(panel->FillPages()->isTabEnabled(TfraEditStandard::fpGradient));
  const fs::path picture = WritePicture("down.png", Solid(40, 20, QColor(10, 20, 30)));
  ASSERT_TRUE(panel->LoadPicture(picture));
  // rfind with position 0 is a prefix test; the text after the size varies, so only the start and
  // the "fichier présent" part are checked.
  EXPECT_EQ(panel->PictureInfo().toStdString().rfind("Image chargée : 40x20, ", 0), 0u);
  EXPECT_NE(panel->PictureInfo().indexOf("fichier présent"), -1);
  // Selected: derived by the button.
  panel->SelectState(1);
  panel->SetAutomatic(true);
  // The preview and the work copy follow; the box itself waits for "OK".
  EXPECT_EQ(button_.MainFill.FillStyle, fillColor);
  EXPECT_FALSE(panel->PreviewPicture().isNull());
  // Confirm copies the working box onto the real one. The Name check below shows the box keeps its
  // own name, and the states left untouched keep fillNone.
  editor_->Confirm();
  EXPECT_EQ(button_.Name, "frmPlayer.btnPlaySong");
  EXPECT_EQ(button_.MainFill.FillStyle, fillGradient);
  EXPECT_EQ(button_.MainFill.Gradient.ColorBegin, clBlack);
  EXPECT_EQ(button_.MainFill.Gradient.ColorEnd, RGBColor(255, 255, 0));
  EXPECT_EQ(button_.DownFill.FillStyle, fillPicture);
  ASSERT_TRUE(button_.DownFill.Picture);
  EXPECT_EQ(button_.DownFill.Picture->Image().size(), QSize(40, 20));
  EXPECT_EQ(button_.DownFill.FileName, picture.string());
  EXPECT_EQ(button_.SelectFill.FillStyle, fillNone);
  EXPECT_EQ(button_.CheckedFill.FillStyle, fillNone);
}

// The screen's panel shows the level meter's three colours and "OK" stores
// the ones changed, the others kept.
TEST_F(BoxEditor, ScreenPanelEditsTheLevelMeterColours) {
  // The screen box starts with only the left meter colour set, so the other two squares must show
  // the class defaults.
  TSkbZoImageGL screen;
  screen.Name = "frmPlayer.imgScreen";
  screen.CtrlWidth = 200;
  screen.CtrlHeight = 80;
  screen.MeterLeft = RGBColor(1, 2, 3);
  editor_->Prepare(screen, nullptr);
  auto* left = editor_->Panel()->findChild<TSkinColorSquare*>("clrMeterLeft");
  auto* right = editor_->Panel()->findChild<TSkinColorSquare*>("clrMeterRight");
  auto* line = editor_->Panel()->findChild<TSkinColorSquare*>("clrMeterLine");
  ASSERT_TRUE(left && right && line);
  EXPECT_EQ(left->Color(), RGBColor(1, 2, 3));
  EXPECT_EQ(right->Color(), RGBColor(0, 0, 255));  // the defaults
  EXPECT_EQ(line->Color(), RGBColor(0, 255, 0));
  right->SetColor(RGBColor(40, 50, 60));
  // The test emits ColorChanged itself, so the panel copies the new colour into its working box.
  // The following check shows that the real box still keeps the old value.
  emit right->ColorChanged(right->Color());
  EXPECT_EQ(screen.MeterRight, RGBColor(0, 0, 255));  // the box waits for "OK"
  editor_->Confirm();
  EXPECT_EQ(screen.MeterLeft, RGBColor(1, 2, 3));
  EXPECT_EQ(screen.MeterRight, RGBColor(40, 50, 60));
  EXPECT_EQ(screen.MeterLine, RGBColor(0, 255, 0));
}

TEST_F(BoxEditor, StandardPanelCornersShadowsAndPictureOperations) {
  TSkbZoImage image;
  image.Name = "frmPlayer.imgLogo";
  image.CtrlWidth = 40;
  image.CtrlHeight = 20;
  image.DrawBorder = true;
  editor_->Prepare(image, nullptr);
  auto* panel = qobject_cast<TfraEditStandard*>(editor_->Panel());
  ASSERT_NE(panel, nullptr);
  TSkinBox& w = *panel->Working();
  // Corner presets: none, 50 % of the size, 100 %, custom leaves them.
  panel->SetCornerPreset(7);  // 50 %
  EXPECT_EQ(w.RoundBorderWidth, 20);
  EXPECT_EQ(w.RoundBorderHeight, 10);
  // The second-to-last preset is 100 %, so the width becomes 40. The last preset is "custom" and
  // leaves the 40 in place. Preset 0 resets both values to zero.
  panel->SetCornerPreset(TfraEditStandard::CornerPresetCount() - 2);  // 100 %
  EXPECT_EQ(w.RoundBorderWidth, 40);
  panel->SetCornerPreset(TfraEditStandard::CornerPresetCount() - 1);
  EXPECT_EQ(w.RoundBorderWidth, 40);
  panel->SetCornerPreset(0);
  EXPECT_EQ(w.RoundBorderWidth, 0);
  EXPECT_EQ(w.RoundBorderHeight, 0);
  // Shadows start as the line colours in reverse order; "inv" swaps them.
  const TDynTabColor lines = w.TabColor;
  panel->SetShadows(true);
  EXPECT_TRUE(w.UseShadowColor);
  EXPECT_EQ(w.TabColorShadow, TDynTabColor(lines.rbegin(), lines.rend()));
  // A marker value in the first shadow slot shows that "inv" moves the shadow colours into
  // TabColor.
  w.TabColorShadow[0] = 0x123456;
  panel->SwapShadowColors();
  EXPECT_EQ(w.TabColor[0], 0x123456u);

  // Picture page.
  EXPECT_EQ(panel->PictureInfo(), "Aucune image chargée");
  // Clearing the clipboard makes the paste fail, and the prompter records the message shown.
  QApplication::clipboard()->clear();
  EXPECT_FALSE(panel->PastePicture());
  EXPECT_EQ(asker_.shown.back(), "Le presse-papier ne contient pas d'image");
  QImage red = Solid(30, 10, QColor(200, 0, 0));
  // Only pixel (0,0) carries this colour, so the transparency check below proves that the
  // transparent colour is read from the top-left pixel.
  red.setPixel(0, 0, qRgb(1, 2, 3));
  QApplication::clipboard()->setImage(red);
  ASSERT_TRUE(panel->PastePicture());
  EXPECT_EQ(panel->PictureInfo(), "Image chargée : 30x10, fichier absent");
  // Any of the drawing programs needs a file first.
  EXPECT_FALSE(panel->EditPictureWith("true"));
  EXPECT_EQ(asker_.shown.back(), "Créer un fichier de cette image");
  panel->UsePictureTransparency();
  EXPECT_EQ(w.TransparentColor, RGBColor(1, 2, 3));
  panel->AdaptSizeToPicture();
  EXPECT_EQ(QSize(w.CtrlWidth, w.CtrlHeight), QSize(30, 10));
  EXPECT_EQ(panel->TestControl()->size(), QSize(30, 10));
  // The key line is the prefix, a 32-character computed value, the " , Mem : " separator and the
  // key stored in the fill. For this check to hold, the stored key must be the one measured here.
  EXPECT_EQ(panel->PictureKeyInfo().rfind("Calcul : ", 0), 0u);
  EXPECT_EQ(panel->PictureKeyInfo().size(), std::string("Calcul : ").size() + 32 +
                                                std::string(" , Mem : ").size() +
                                                w.MainFill.PictureKey.size());
  // Refreshing a missing file says so.
  EXPECT_FALSE(panel->RefreshPicture());
  EXPECT_EQ(asker_.shown.back(), "Impossible de relire ");
}

TEST_F(BoxEditor, LibraryLoadsWithOrWithoutPlaceAndListsWhatItSaves) {
  editor_->Prepare(button_, nullptr);
  // The library folder starts empty. The save dialog answer is queued without an extension, and
  // the saved file appears as "round.skb".
  EXPECT_TRUE(editor_->LibraryNames().isEmpty());
  files_.answers.push_back((fs::path(settings_.DirSkinBox) / "round").string());
  editor_->Panel()->Working()->CtrlLeft = 7;
  editor_->Panel()->Working()->DrawBorder = true;
  ASSERT_TRUE(editor_->SaveToLibrary());
  EXPECT_EQ(editor_->LibraryNames(), QStringList{"round.skb"});
  // The scripted file dialog records its title and filter, which lets the test check the dialog
  // that was asked for.
  ASSERT_EQ(files_.saved.size(), 1u);
  EXPECT_NE(files_.saved[0].find("Sauvegarder la skinbox en cours | Skinbox|*.skb"),
            std::string::npos);

  TSkbZoButton other;
  other.Name = "frmPlayer.btnStop";
  other.CtrlLeft = 99;
  // A second editor on a different button reads the same folder, so the saved file is listed with
  // no extra step.
  TfrmSkinBoxEditor second(settings_, asker_, files_);
  second.Prepare(other, nullptr);
  EXPECT_EQ(second.LibraryNames(), QStringList{"round.skb"});
  // With load-place off, the loaded file's properties are applied, shown by DrawBorder, but the
  // box keeps its own position (99). With load-place on, the saved left of 7 is taken too.
  second.SetLoadPlace(false);
  ASSERT_TRUE(second.LoadFromLibrary(fs::path(settings_.DirSkinBox) / "round.skb"));
  EXPECT_EQ(second.Panel()->Working()->CtrlLeft, 99);
  EXPECT_TRUE(second.Panel()->Working()->DrawBorder);
  second.SetLoadPlace(true);
  ASSERT_TRUE(second.LoadFromLibrary(fs::path(settings_.DirSkinBox) / "round.skb"));
  EXPECT_EQ(second.Panel()->Working()->CtrlLeft, 7);
  // Confirm copies the loaded position onto the real box but keeps its name.
  second.Confirm();
  EXPECT_EQ(other.Name, "frmPlayer.btnStop");
  EXPECT_EQ(other.CtrlLeft, 7);
  // A broken file is reported and changes nothing.
  std::ofstream(fs::path(settings_.DirSkinBox) / "broken.skb") << "nothing";
  EXPECT_FALSE(second.LoadFromLibrary(fs::path(settings_.DirSkinBox) / "broken.skb"));
  EXPECT_FALSE(asker_.shown.empty());
}

TEST_F(BoxEditor, DrawingProgramRunsWithAnArgumentListAndThePictureComesBack) {
  // A file name a shell would split and expand.
  const fs::path picture = WritePicture("my $(touch pwned) picture's.png", Solid(8, 8, Qt::blue));
  const fs::path script = dir_ / "paint.sh";
  // The script exits with code 3 unless its first argument is "--fill". Otherwise it overwrites
  // its second argument, the picture, with a 12x6 green image, so a reloaded size of 12x6 proves
  // that the program ran and the picture was read back.
  std::ofstream(script) << "#!/bin/sh\n[ \"$1\" = \"--fill\" ] || exit 3\n"
                           "cp \""
                        << (fs::path(settings_.DirFillBmp) / "green.png").string() << "\" \"$2\"\n";
  fs::permissions(script, fs::perms::owner_all);
  WritePicture("green.png", Solid(12, 6, Qt::green));
  QString program;
  QStringList arguments;
  // The quoted program path is separated from its own arguments, and the picture path is added as
  // one final argument, unchanged.
  ASSERT_TRUE(TPictureEditor::Command("\"" + script.string() + "\" --fill", picture.string(),
                                      program, arguments));
  EXPECT_EQ(program.toStdString(), script.string());
  EXPECT_EQ(arguments, (QStringList{"--fill", QString::fromStdString(picture.string())}));

  settings_.CmdImgEdit = "\"" + script.string() + "\" --fill";
  TfrmSkinBoxEditor editor(settings_, asker_, files_);
  TSkbZoImage image;
  image.CtrlWidth = 8;
  image.CtrlHeight = 8;
  editor.Prepare(image, nullptr);
  auto* panel = qobject_cast<TfraEditStandard*>(editor.Panel());
  ASSERT_TRUE(panel->LoadPicture(picture));
  // An empty program makes the panel use CmdImgEdit from the settings, which the editor received
  // when it was built.
  ASSERT_TRUE(panel->EditPictureWith({}));
  EXPECT_EQ(panel->Working()->MainFill.Picture->Image().size(), QSize(12, 6));
  EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
  EXPECT_FALSE(fs::exists(fs::path(settings_.DirFillBmp) / "pwned"));
  // A program that cannot start is reported; the picture stays.
  EXPECT_FALSE(panel->EditPictureWith("/nonexistent/painter"));
  EXPECT_NE(asker_.shown.back().find("/nonexistent/painter"), std::string::npos);
}

TEST(ColorsDialog, GridSelectionComponentsAndGradient) {
  TfrmSkinBoxColors dialog;
  // The first entry is selected after SetColors. The value text shows the colour as eight hex
  // digits after "$".
  dialog.SetColors({clBlack, 0x00FF00, 0x0000FF, clWhite, 0x123456});
  EXPECT_EQ(dialog.Selected(), 0);
  dialog.Select(4);
  EXPECT_EQ(dialog.ValueText(), "$00123456");
  // Gradient(3, 0) rewrites the entries between indexes 0 and 3 (black and white) to the greys 64
  // and 128, and leaves both ends in place.
  dialog.Gradient(3, 0);
  EXPECT_EQ(dialog.Colors()[1], RGBColor(64, 64, 64));
  EXPECT_EQ(dialog.Colors()[2], RGBColor(128, 128, 128));
  dialog.Select(1);
  EXPECT_EQ(dialog.ValueText(), "$00404040");
  // 5 entries on a 3 × 3 grid: the four cells after them are grey.
  const QImage grid = dialog.GridPicture();
  // The first coordinates fall in the last cell of the 192-pixel, 3x3 grid, past the five entries,
  // so the cell is grey. The point (20,20) falls in cell 0, which is black.
  EXPECT_EQ(grid.pixel(192 - 10, 192 - 30) & 0xFFFFFF, 0xC0C0C0u);
  EXPECT_EQ(grid.pixel(20, 20) & 0xFFFFFF, 0u);
  // An empty sequence: one grey cell, nothing selected.
  dialog.SetColors({});
  EXPECT_EQ(dialog.Selected(), -1);
  EXPECT_EQ(dialog.GridPicture().pixel(30, 20) & 0xFFFFFF, 0xC0C0C0u);
}

// A 200x100 test window built on the ZOVA form base, with one named button at a known place. The
// form editor's component list and fields work on that button.
class TWindow : public TfrmProtoZovaForm {
 public:
  TWindow(const char* name, const char* caption) {
    setObjectName(name);
    setWindowTitle(caption);
    resize(200, 100);
    auto* b = new TZoButton(this);
    b->setObjectName("btnGo");
    b->setGeometry(10, 10, 30, 20);
  }
};

TEST(FormEditorDialog, HoldsTheWindowsAndGivesThemBack) {
  // The first window is moved and shown, and the second is never shown. This gives Finish a
  // position and two visibility states it must restore.
  auto one = CreateDeskForm<TWindow>("frmOne", "Une");
  auto two = CreateDeskForm<TWindow>("frmTwo", "Deux");
  one->move(30, 40);
  one->show();
  test::ScriptedPrompter asker;
  test::ScriptedFiles files;
  TDlgSkinFormEditor editor(asker, files);
  TSkinEditorSettings settings;
  settings.BackgroundColor = 8388608;
  // Start takes both windows. It reparents the first one into the dialog and shows it, while the
  // second stays hidden until its tab is chosen.
  editor.Start({one.get(), two.get()}, {}, settings);
  editor.show();
  EXPECT_EQ(editor.windowTitle(), "Edition d'un nouveau skin (non sauvé)");
  EXPECT_EQ(editor.ShownWindow(), one.get());
  EXPECT_NE(one->parentWidget(), nullptr);
  EXPECT_FALSE(two->isVisible());
  // The list has three rows: the window itself, btnGo, and btnClose, which comes from the form
  // base.
  EXPECT_EQ(editor.ComponentList()->topLevelItemCount(), 3);  // the window, btnGo, btnClose
  EXPECT_EQ(editor.ComponentList()->topLevelItem(1)->text(0), "btnGo");
  EXPECT_EQ(editor.ComponentList()->topLevelItem(1)->text(2), "Aucune");
  editor.ShowTab(1);
  EXPECT_EQ(editor.ShownWindow(), two.get());
  EXPECT_FALSE(one->isVisible());
  // The fields move the selected control.
  editor.SelectRow(1);
  QWidget* go = two->findChild<QWidget*>("btnGo");
  editor.findChild<QSpinBox*>("edtCmpLeft")->setValue(55);
  EXPECT_EQ(go->x(), 55);
  editor.findChild<QSpinBox*>("edtCmpWidth")->setValue(44);
  EXPECT_EQ(go->width(), 44);
  // Finish gives each window back its original parent and position. The first window is visible
  // again at (30,40), the second stays hidden, and SavedFile is empty because nothing was saved.
  const TDlgSkinFormEditor::TResult result = editor.Finish();
  EXPECT_FALSE(result.Cancelled);
  EXPECT_TRUE(result.SavedFile.empty());
  EXPECT_EQ(one->parentWidget(), nullptr);
  EXPECT_TRUE(one->isVisible());
  EXPECT_EQ(one->pos(), QPoint(30, 40));
  EXPECT_EQ(two->parentWidget(), nullptr);
  EXPECT_FALSE(two->isVisible());
}

}  // namespace
}  // namespace zova
