// The layouts file, the per-mille placement, sticking, and the layout
// editor (its model, then the dialog on the offscreen platform).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "TestSupport.h"
#include "common/AtomicFile.h"
#include "common/IniFile.h"
#include "common/UserMessage.h"
#include "skins/desktop/DesktopPlacement.h"
#include "skins/desktop/DesktopStore.h"
#include "skins/desktop/DlgDesktopEditor.h"
#include "skins/desktop/LayoutEditorModel.h"

namespace zova {
namespace {

namespace fs = std::filesystem;
using namespace placement;

// The EXPECT records a failed read but lets the test carry on with whatever text was read, usually
// empty, so the later comparison also shows what went wrong.
std::string Read(const fs::path& file) {
  std::string text;
  EXPECT_TRUE(ReadWholeFile(file, text));
  return text;
}

// Writes through WriteFileAtomically, the same path the store uses, so test fixtures and store
// output are produced alike.
void Write(const fs::path& file, const std::string& text) {
  ASSERT_TRUE(WriteFileAtomically(file, text));
}

// Width and Height are cast to 16-bit fields; every size these tests pass fits in that range.
TFormDesktopInfo Entry(const std::string& name, bool visible, int left, int top, int width,
                       int height) {
  TFormDesktopInfo e;
  e.Name = name;
  e.Visible = visible;
  e.Left = left;
  e.Top = top;
  e.Width = static_cast<int16_t>(width);
  e.Height = static_cast<int16_t>(height);
  return e;
}

// Records the messages model code shows.
class MessageLog {
 public:
  // The handler is process-wide: each text shown while the log lives is appended to texts and the
  // second argument is dropped.
  MessageLog() {
    TUserMessage::SetHandler(
        [this](const std::string& text, const std::string&) { texts.push_back(text); });
  }
  // Clearing the handler on destruction stops later tests from writing into a log that no longer
  // exists.
  ~MessageLog() { TUserMessage::SetHandler({}); }
  std::vector<std::string> texts;
};

// ----------------------------------------------------------- layouts file

TEST(DesktopStore, WritesTheKeysInOrderAndKeepsOtherSections) {
  test::TempDir dir;
  const fs::path file = dir / "zoDesktops.ini";
  // The file holds a leading comment, an existing [Mine] section with an unrelated key, and a
  // foreign section. Saving must rewrite only the layout keys of [Mine].
  Write(file, "; my layouts\n[Mine]\nNbFormOfDesk=0\nNote=kept\n\n[Foreign]\nanswer=42\n");
  TDesktopStore store(file, {});
  TDesktopInfo layout;
  layout.SkinFile = "Blue.skn";
  layout.Entries = {Entry("frmPlayer", true, -1000, 20, 356, 238),
                    Entry("frmPlayList", false, 5, -1000, 300, 400)};
  layout.Entries[1].SetSize = false;
  // The expected text below shows the rule: the comment and Note=kept stay in place, SkinFile and
  // NbFormOfDesk follow, and then each entry's eight keys in fixed order.
  ASSERT_TRUE(store.SaveDesktopInfo("Mine", layout));
  EXPECT_EQ(Read(file),
            "; my layouts\n[Mine]\nNote=kept\nSkinFile=Blue.skn\nNbFormOfDesk=2\n"
            "FormOfDesk_0.name=frmPlayer\nFormOfDesk_0.visible=1\nFormOfDesk_0.set_pos=1\n"
            "FormOfDesk_0.left=-1000\nFormOfDesk_0.top=20\nFormOfDesk_0.set_size=1\n"
            "FormOfDesk_0.width=356\nFormOfDesk_0.height=238\n"
            "FormOfDesk_1.name=frmPlayList\nFormOfDesk_1.visible=0\nFormOfDesk_1.set_pos=1\n"
            "FormOfDesk_1.left=5\nFormOfDesk_1.top=-1000\nFormOfDesk_1.set_size=0\n"
            "FormOfDesk_1.width=300\nFormOfDesk_1.height=400\n\n[Foreign]\nanswer=42\n");

  // Read back whole; a layout saved with fewer entries and no skin leaves
  // none of the old keys behind.
  TDesktopInfo back;
  // Asking for "mine" finds [Mine]; the loaded Name takes the section's own spelling.
  ASSERT_TRUE(store.LoadDesktopInfo("mine", back));
  EXPECT_EQ(back.Name, "Mine");
  EXPECT_EQ(back.SkinFile, "Blue.skn");
  ASSERT_EQ(back.Entries.size(), 2u);
  EXPECT_EQ(back.Entries[1].Name, "frmPlayList");
  EXPECT_EQ(back.Entries[1].Top, -1000);
  EXPECT_FALSE(back.Entries[1].SetSize);
  EXPECT_FALSE(back.Entries[1].Visible);
  back.SkinFile.clear();
  back.Entries.pop_back();
  // Saving one entry with an empty SkinFile must drop SkinFile and every FormOfDesk_1 key, not
  // leave stale ones that a later load would read.
  ASSERT_TRUE(store.SaveDesktopInfo("Mine", back));
  const std::string text = Read(file);
  EXPECT_EQ(text.find("SkinFile"), std::string::npos);
  EXPECT_EQ(text.find("FormOfDesk_1"), std::string::npos);
  EXPECT_NE(text.find("[Foreign]\nanswer=42"), std::string::npos);
  EXPECT_EQ(store.ListDesktops(), (std::vector<std::string>{"Mine", "Foreign"}));
}

TEST(DesktopStore, ReadDefaultsAndMissingThings) {
  test::TempDir dir;
  const fs::path file = dir / "zoDesktops.ini";
  TDesktopStore store(file, {});
  TDesktopInfo layout;
  layout.Name = "untouched";
  // With no file at all, a load fails and the store counts zero layouts.
  EXPECT_FALSE(store.LoadDesktopInfo("Any", layout));  // no file
  EXPECT_EQ(store.DesktopCount(), 0);
  // [Sparse] claims two entries but gives only one name. The missing keys must fall back to
  // defaults, not fail the load.
  Write(file, "[Sparse]\nNbFormOfDesk=2\nFormOfDesk_0.name=frmPlayer\n[Other]\n");
  EXPECT_FALSE(store.LoadDesktopInfo("Missing", layout));
  // A failed load leaves the caller's layout untouched, so its old Name survives.
  EXPECT_EQ(layout.Name, "untouched");
  ASSERT_TRUE(store.LoadDesktopInfo("Sparse", layout));
  ASSERT_EQ(layout.Entries.size(), 2u);
  for (const TFormDesktopInfo& e : layout.Entries) {
    EXPECT_FALSE(e.Visible);
    EXPECT_TRUE(e.SetPos);
    EXPECT_TRUE(e.SetSize);
    // The read defaults are Left and Top -1, Width and Height 0, AnchorType 0 and AnchorFormId -1;
    // the second entry's Name stays empty.
    EXPECT_EQ(e.Left, -1);
    EXPECT_EQ(e.Top, -1);
    EXPECT_EQ(e.Width, 0);
    EXPECT_EQ(e.Height, 0);
    EXPECT_EQ(e.AnchorType, 0);
    EXPECT_EQ(e.AnchorFormId, -1);
  }
  EXPECT_EQ(layout.Entries[0].Name, "frmPlayer");
  EXPECT_EQ(layout.Entries[1].Name, "");
  // Deleting the same layout twice returns false the second time, and the other section is left in
  // place.
  EXPECT_TRUE(store.DeleteDesktop("Sparse"));
  EXPECT_FALSE(store.DeleteDesktop("Sparse"));
  EXPECT_EQ(store.ListDesktops(), std::vector<std::string>{"Other"});
}

TEST(DesktopStore, NamesThatWouldBreakTheFileAreRefused) {
  test::TempDir dir;
  const fs::path file = dir / "zoDesktops.ini";
  Write(file, "[Kept]\nNbFormOfDesk=0\n");
  TDesktopStore store(file, {});
  // Brackets, line breaks, an empty name and an all-blank name would each corrupt a section header
  // or make it unreadable. Each save is refused with an error text, and the file stays byte for
  // byte as it was.
  for (const char* name : {"a]b", "[x", "two\nlines", "c\rr", "", "   "}) {
    SCOPED_TRACE(name);
    std::string error;
    EXPECT_FALSE(store.SaveDesktopInfo(name, TDesktopInfo{}, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Read(file), "[Kept]\nNbFormOfDesk=0\n");
  }
  // CheckName returns an empty string for an accepted name; spaces, digits, parentheses and
  // accented letters are all allowed.
  EXPECT_TRUE(TDesktopStore::CheckName("Dispo 3 (été)").empty());
}

TEST(DesktopStore, TheShippedLayoutsServeUntilTheUserSavesHisOwn) {
  test::TempDir dir;
  const fs::path user = dir / "config" / "zoDesktops.ini";
  // The user file does not exist yet, so listing and loading must fall back to the layouts file
  // shipped in the source tree.
  const fs::path shipped = fs::path(ZOVA_SOURCE_DIR) / "data" / "zoDesktops.ini";
  TDesktopStore store(user, shipped);
  const std::vector<std::string> names = {"Player et playlist", "Player seul",
                                          "Player, playlist et info morceau"};
  EXPECT_EQ(store.ListDesktops(), names);
  for (const std::string& name : names) {
    TDesktopInfo layout;
    ASSERT_TRUE(store.LoadDesktopInfo(name, layout));
    EXPECT_EQ(layout.SkinFile, "Default.skn");
    EXPECT_GE(layout.IndexOf("frmPlayer"), 0);
    EXPECT_TRUE(layout.Entries[layout.IndexOf("frmPlayer")].Visible);
  }
  TDesktopInfo mine;
  mine.Entries = {Entry("frmPlayer", true, 0, 0, 100, 100)};
  // The first save creates the user file. The listing then shows the shipped layouts followed by
  // the new one, so the user's file adds to the shipped set rather than hiding it.
  ASSERT_TRUE(store.SaveDesktopInfo("Dispo 4", mine));
  auto all = names;
  all.push_back("Dispo 4");
  EXPECT_EQ(store.ListDesktops(), all);
  EXPECT_TRUE(fs::exists(user));
}

// ------------------------------------------------------------- placement

TEST(Placement, PerMilleBothWaysRoundHalfToEven) {
  struct Case {
    int64_t value;
    int extent;
    int pixels;
  } toPixels[] = {
      {0, 1280, 0},     {1000, 1280, 1280}, {500, 1280, 640}, {1, 500, 0},  // 0.5 -> 0
      {3, 500, 2},                                                          // 1.5 -> 2
      {5, 500, 2},                                                          // 2.5 -> 2
      {-1, 500, 0},     {-3, 500, -2},      {322, 1280, 412},               // 412.16
      {-31, 1280, -40},                                                     // -39.68
  };
  // Pixels are value * extent / 1000 with halves rounded to even. For example, 322 of 1280 is
  // 412.16, giving 412; 3 of 500 is 1.5, giving 2; 5 of 500 is 2.5, also giving 2.
  for (const auto& c : toPixels) {
    SCOPED_TRACE(std::to_string(c.value) + " of " + std::to_string(c.extent));
    EXPECT_EQ(PerMilleToPixels(c.value, c.extent), c.pixels);
  }
  struct Back {
    int64_t pixels;
    int extent;
    int value;
  } toPerMille[] = {
      {1, 2000, 0},                                            // 0.5
      {3, 2000, 2},                                            // 1.5
      {5, 2000, 2},                                            // 2.5
      {640, 1280, 500}, {1280, 1280, 1000}, {456, 1280, 356},  // 356.25
      {-3, 2000, -2},   {7, 0, 0},                             // an empty area gives 0
  };
  // The reverse is pixels * 1000 / extent with the same rounding: 456 of 1280 is 356.25, giving
  // 356. An extent of 0 gives 0 instead of dividing by zero.
  for (const auto& c : toPerMille) {
    SCOPED_TRACE(std::to_string(c.pixels) + " of " + std::to_string(c.extent));
    EXPECT_EQ(PixelsToPerMille(c.pixels, c.extent), c.value);
  }
}

TEST(Placement, PositionsFromTheLayout) {
  // The area starts at y = 30, so every vertical position is offset by 30 and measured against its
  // 500-pixel height.
  const QRect area(0, 30, 1000, 500);  // a panel above: the area starts lower
  struct Case {
    int left, top;
    QPoint at;
  } cases[] = {
      {100, 100, {100, 80}},       // from the area's corner
      {-1000, -1000, {800, 430}},  // against the right and bottom edges
      {-100, -100, {700, 380}},    // right edge 100 before the area's right edge
      {-1, 0, {799, 30}},          // the read default: 1 pixel before the edge
      {0, -1000, {0, 430}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.left) + "," + std::to_string(c.top));
    TFormDesktopInfo e = Entry("w", true, c.left, c.top, 200, 200);
    const QSize size = SizeFromLayout(e, area);
    // Width 200 per mille of 1000 gives 200 pixels, and height 200 per mille of 500 gives 100
    // pixels, whatever the position.
    EXPECT_EQ(size, QSize(200, 100));
    // A negative value measures from the far edge: -100 horizontally is 100 pixels, so the right
    // edge lands at 900 and x = 700. Vertically, -100 is 50 pixels, so the bottom lands at 480 and
    // y = 380. -1000 puts the window flush against the edge.
    EXPECT_EQ(PositionFromLayout(e, size, area), c.at);
  }
  // Recording converts back, relative to the area's corner; a window partly
  // beyond the area's start is recorded at the start.
  TFormDesktopInfo e;
  // Left is 250 px of 1000, giving 250. Top is (280 - 30) of 500, giving 500. Height is 51 of 500,
  // giving 102.
  RecordBounds(e, QRect(250, 280, 125, 51), area);
  EXPECT_EQ(e.Left, 250);
  EXPECT_EQ(e.Top, 500);
  EXPECT_EQ(e.Width, 125);
  EXPECT_EQ(e.Height, 102);
  // y = 10 lies above the area's start at 30, and x = -20 lies left of 0; both are recorded as 0.
  RecordBounds(e, QRect(-20, 10, 125, 51), area);
  EXPECT_EQ(e.Left, 0);
  EXPECT_EQ(e.Top, 0);
}

// In the cases below, a window within distance of an edge snaps to it. At x = 1075 the right edge
// is at 1275, 5 pixels short of 1280, so x becomes 1080. A negative distance turns sticking off.
TEST(Placement, StickingToTheAreaAndToOtherWindows) {
  const QRect area(0, 0, 1280, 1000);
  const QSize size(200, 100);
  struct Case {
    QPoint released;
    int distance;
    QPoint at;
  } cases[] = {
      {{5, 300}, 6, {0, 300}},        // +5 sticks
      {{7, 300}, 6, {7, 300}},        // +7 stays
      {{6, 300}, 6, {0, 300}},        // exactly the distance
      {{-40, 300}, 6, {0, 300}},      // beyond the edge comes back
      {{1075, 300}, 6, {1080, 300}},  // right edge 5 before the area's right edge
      {{1073, 300}, 6, {1073, 300}},  // 7 before
      {{300, 895}, 6, {300, 900}},    // bottom
      {{300, 3}, 6, {300, 0}},        // top
      {{5, 5}, -1, {5, 5}},           // off
      {{0, 0}, 6, {0, 0}},            // (0, 0) is never moved
      {{1200, 990}, 6, {1080, 900}},  // both axes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.released.x()) + "," + std::to_string(c.released.y()));
    EXPECT_EQ(StickToArea(c.released, size, area, c.distance), c.at);
  }
  // Another window at (400, 300) 200x100: edges meet, or line up.
  const std::vector<QRect> others = {QRect(400, 300, 200, 100)};
  // The other window's right edge is at 600 and its bottom at 400. Released at (195, 296), the
  // window's right edge is at 395, 5 pixels from 400, so x becomes 200; its top is 4 pixels from
  // 300, so it lines up at 300.
  struct Near {
    QPoint released;
    QPoint at;
  } near[] = {
      {{605, 304}, {600, 300}},  // right of it (left edge on its right edge), tops lined up
      {{607, 320}, {607, 320}},  // too far on both axes
      {{195, 296}, {200, 300}},  // left of it
      {{404, 405}, {400, 400}},  // below it, lefts lined up
      {{900, 305}, {900, 305}},  // far away
      {{605, 700}, {605, 700}},  // not beside it vertically: no horizontal sticking
  };
  for (const auto& c : near) {
    SCOPED_TRACE(std::to_string(c.released.x()) + "," + std::to_string(c.released.y()));
    // In the last case, (605, 700) lies nowhere beside the other window vertically, so its right
    // edge does not attract it horizontally.
    EXPECT_EQ(StickToWindows(c.released, size, others, 6), c.at);
  }
  // A negative distance turns window sticking off, even though (605, 310) lies within 6 pixels of
  // the other window's edges.
  EXPECT_EQ(StickToWindows({605, 310}, size, others, -1), QPoint(605, 310));
}

TEST(Placement, WindowsComeInsideASmallerArea) {
  const QRect area(0, 0, 800, 600);
  struct Case {
    QRect bounds;
    QRect inside;
  } cases[] = {
      {{100, 100, 200, 100}, {100, 100, 200, 100}},   // already inside
      {{1500, 900, 200, 100}, {600, 500, 200, 100}},  // from a larger screen
      {{-50, -20, 200, 100}, {0, 0, 200, 100}},
      {{100, 100, 1000, 700}, {0, 0, 800, 600}},  // larger than the area
  };
  // A window from a larger screen is pushed back until it touches the far edges: (1500, 900)
  // becomes (600, 500). One larger than the area is shrunk to the area itself.
  for (const auto& c : cases) EXPECT_EQ(BringInside(c.bounds, area), c.inside);
  // Pulling keeps the size; a wider window starts at the area's start.
  EXPECT_EQ(PullInside(QRect(700, 10, 200, 50), area), QPoint(600, 10));
  // 900 is wider than 800, so no x keeps the window inside; pulling starts it at the area's left
  // edge instead.
  EXPECT_EQ(PullInside(QRect(50, 10, 900, 50), area), QPoint(0, 10));
}

// ------------------------------------------------------- the editor model

TDesktopInfo EditedLayout() {
  // Three entries exercise three branches: the player with SetPos and SetSize off, the hidden
  // playlist anchored to the right and bottom edges, and a visible info window.
  TDesktopInfo layout;
  layout.Name = "Dispo 1";
  layout.SkinFile = "Blue.skn";
  layout.Entries = {Entry("frmPlayer", true, 100, 200, 400, 300),
                    Entry("frmPlayList", false, -1000, -250, 300, 500),
                    Entry("frmAudioFileInfoTag", true, 10, 10, 200, 200)};
  layout.Entries[0].SetPos = false;
  layout.Entries[0].SetSize = false;
  return layout;
}

// A 1000 x 500 area: per-mille and pixels are easy to follow.
const QRect kArea(0, 0, 1000, 500);

// Only the entry named frmPlayer gets a filled state; every other entry gets a default state. The
// tests below rely on it for the caption "Player", the disabled size fields and the rectangle
// (120, 80, 456x244).
TLayoutWindowState PlayerExists(const TFormDesktopInfo& e) {
  TLayoutWindowState w;
  if (e.Name == "frmPlayer") {
    w = {true, "Player", true, true, false, QRect(120, 80, 456, 244)};
  }
  return w;
}

TEST(LayoutEditorModel, ShowsPixelsAndStoresPerMille) {
  TLayoutEditorModel model(EditedLayout(), true, kArea, PlayerExists);
  ASSERT_EQ(model.RowCount(), 3);
  EXPECT_EQ(model.RowCaption(0), "Player");
  EXPECT_EQ(model.RowCaption(1), "frmPlayList");
  EXPECT_EQ(model.SkinName(), "Blue");

  // The player: a prototype that cannot be sized (fields empty, disabled).
  auto v = model.View();
  EXPECT_TRUE(v.PanelVisible);
  EXPECT_FALSE(v.SetPos);  // the name is fixed: set position stays as stored
  // X "100" is 100 per mille of 1000. Y "100" comes from Top 200 per mille of the 500-pixel
  // height.
  EXPECT_EQ(v.X, "100");
  EXPECT_EQ(v.Y, "100");
  EXPECT_FALSE(v.SizeEnabled);
  EXPECT_EQ(v.Width, "");

  // The playlist: -1000 shows "Droite" 0, -250 shows "Bas" 125 pixels.
  model.SelectRow(1);
  v = model.View();
  EXPECT_EQ(v.HorzAlign, TLayoutEditorModel::haRight);
  EXPECT_EQ(v.X, "0");
  EXPECT_EQ(v.VertAlign, TLayoutEditorModel::vaBottom);
  // Top -250 counts from the bottom: 250 per mille of 500 is 125 pixels. Height 500 per mille of
  // 500 gives 250.
  EXPECT_EQ(v.Y, "125");
  EXPECT_EQ(v.Width, "300");
  EXPECT_EQ(v.Height, "250");

  struct Edit {
    const char* text;
    TLayoutEditorModel::THorzAlign align;
    int left;
  } edits[] = {
      {"0", TLayoutEditorModel::haRight, -1000},  // against the right edge
      {"30", TLayoutEditorModel::haRight, -30},    {"250", TLayoutEditorModel::haLeft, 250},
      {"abc", TLayoutEditorModel::haLeft, 0},  // not a number counts as 0
      {"12x", TLayoutEditorModel::haRight, -1000},
  };
  // The typed pixels become per mille of 1000. On the right edge, 0 is stored as -1000 and 30 as
  // -30. "12x" is not a number, so it counts as 0 and becomes -1000 on the right.
  for (const auto& e : edits) {
    SCOPED_TRACE(e.text);
    model.EditX(e.text, e.align);
    EXPECT_EQ(model.Entry(1).Left, e.left);
  }
  // 50 pixels from the bottom is 100 per mille of 500, stored negative as -100.
  model.EditY("50", TLayoutEditorModel::vaBottom);
  EXPECT_EQ(model.Entry(1).Top, -100);
  model.EditWidth("250");
  model.EditHeight("125");
  EXPECT_EQ(model.Entry(1).Width, 250);
  // 125 pixels of the 500-pixel height is 250 per mille, so Width and Height both store 250.
  EXPECT_EQ(model.Entry(1).Height, 250);

  // "actuelle" for the existing player, measured from either edge.
  model.SelectRow(0);
  int x = 0, y = 0;
  ASSERT_TRUE(model.CurrentPosition(TLayoutEditorModel::haRight, TLayoutEditorModel::vaTop, x, y));
  // Measured from the right, the gap is the area width minus the window's x and width: 1000 - 120
  // - 456 = 424.
  EXPECT_EQ(x, 1000 - 120 - 456);
  EXPECT_EQ(y, 80);
  ASSERT_TRUE(
      model.CurrentPosition(TLayoutEditorModel::haLeft, TLayoutEditorModel::vaBottom, x, y));
  EXPECT_EQ(x, 120);
  // Measured from the bottom: 500 - 80 - 244 = 176.
  EXPECT_EQ(y, 500 - 80 - 244);
  model.SelectRow(1);
  // The playlist has no window in PlayerExists, so there is no current size to offer and the call
  // returns false.
  EXPECT_FALSE(model.CurrentSize(x, y));  // no window
}

TEST(LayoutEditorModel, UncheckedRowsLeaveTheLayoutAndNewLayoutsPlaceEveryVisibleWindow) {
  // A new layout (name not fixed): visible entries take set position and
  // size, even the player that cannot be sized.
  TLayoutEditorModel model(EditedLayout(), false, kArea, PlayerExists);
  // With the name not fixed, every visible entry is switched to set position and size. This
  // includes the player, whose stored flags were both false.
  EXPECT_TRUE(model.Entry(0).SetPos);
  EXPECT_TRUE(model.Entry(0).SetSize);
  EXPECT_TRUE(model.Entry(1).SetPos);  // as read
  model.SetRowChecked(1, false);
  model.SelectRow(1);
  EXPECT_FALSE(model.View().PanelVisible);
  // Unchecked rows are left out of the result. The skin name gains the ".skn" extension only when
  // the skin is used and the name is not empty.
  TDesktopInfo out = model.Result("Mine", true, "Green");
  EXPECT_EQ(out.Name, "Mine");
  EXPECT_EQ(out.SkinFile, "Green.skn");
  ASSERT_EQ(out.Entries.size(), 2u);
  EXPECT_EQ(out.Entries[0].Name, "frmPlayer");
  EXPECT_EQ(out.Entries[1].Name, "frmAudioFileInfoTag");
  EXPECT_EQ(model.Result("Mine", false, "Green").SkinFile, "");
  EXPECT_EQ(model.Result("Mine", true, "").SkinFile, "");
}

// ------------------------------------------------------------ the dialog

template <class W>
W* Child(QWidget& parent, const char* name) {
  W* w = parent.findChild<W*>(QString::fromLatin1(name));
  EXPECT_NE(w, nullptr) << name;
  return w;
}

TEST(LayoutEditorDialog, EditsACopyAndWritesItBackOnConfirmation) {
  MessageLog messages;
  // An empty name with the name not fixed keeps edtName editable. The skin list passed in lets
  // cmbSkin select the layout's Blue skin.
  TfrmDlgDesktopEditor dialog;
  dialog.Prepare("", EditedLayout(), false, kArea, PlayerExists, {"Blue", "Default", "Green"},
                 true);
  dialog.resize(640, 340);
  dialog.show();
  test::ProcessEvents();
  auto* name = Child<QLineEdit>(dialog, "edtName");
  auto* list = Child<QListWidget>(dialog, "lsvWindows");
  auto* panel = Child<QWidget>(dialog, "pnlWin");
  auto* left = Child<QLineEdit>(dialog, "edtLeft");
  auto* horz = Child<QComboBox>(dialog, "cmbPosHoriAlign");
  auto* skin = Child<QComboBox>(dialog, "cmbSkin");
  auto* useSkin = Child<QCheckBox>(dialog, "cbxUseSkin");
  EXPECT_FALSE(name->isReadOnly());
  EXPECT_EQ(skin->currentText(), "Blue");
  EXPECT_TRUE(useSkin->isChecked());
  EXPECT_EQ(list->item(0)->text(), "Player");
  EXPECT_TRUE(panel->isVisible());
  EXPECT_FALSE(Child<QLineEdit>(dialog, "edtWidth")->isEnabled());

  // The playlist row: "Droite" 0 stores -1000; changing only the alignment
  // stores nothing until the field is edited again.
  list->setCurrentRow(1);
  EXPECT_EQ(horz->currentText(), "Droite");
  EXPECT_EQ(left->text(), "0");
  // Typing fires the text-change handler at once: "Droite" 40 stores -40.
  left->setText("40");
  EXPECT_EQ(dialog.Model()->Entry(1).Left, -40);
  horz->setCurrentIndex(0);
  // Switching the combo box to its first alignment leaves the stored -40 alone. Only an edit of
  // the field stores again, and setting the same "40" emits no change, so "41" is needed to store
  // 41 from the left.
  EXPECT_EQ(dialog.Model()->Entry(1).Left, -40);
  left->setText("40");  // same text: no change signal
  left->setText("41");
  EXPECT_EQ(dialog.Model()->Entry(1).Left, 41);
  Child<QRadioButton>(dialog, "rbtShow")->setChecked(true);
  EXPECT_TRUE(dialog.Model()->Entry(1).Visible);
  test::SaveShot(dialog.grab().toImage(), "layout-editor");

  // The info row is unchecked: it leaves the layout.
  list->item(2)->setCheckState(Qt::Unchecked);
  list->setCurrentRow(2);
  // The unchecked row hides the settings panel when it is selected.
  EXPECT_FALSE(panel->isVisible());
  test::SaveShot(dialog.grab().toImage(), "layout-editor-unchecked");

  // An empty name is refused and the dialog stays.
  Child<QPushButton>(dialog, "btnOk")->click();
  // The empty-name message is shown through TUserMessage, so MessageLog captures it, and the
  // dialog is not closed.
  EXPECT_EQ(messages.texts, std::vector<std::string>{"Donnez un nom à ce bureau"});
  EXPECT_TRUE(dialog.isVisible());
  name->setText("Soirée");
  skin->setCurrentIndex(2);
  useSkin->setChecked(false);
  Child<QPushButton>(dialog, "btnOk")->click();
  // Once the name is set, OK accepts. The skin chosen at index 2 is dropped because cbxUseSkin was
  // unchecked.
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.ResultName(), "Soirée");
  const TDesktopInfo& out = dialog.ResultLayout();
  EXPECT_EQ(out.SkinFile, "");  // "Utiliser le skin" unchecked
  ASSERT_EQ(out.Entries.size(), 2u);
  EXPECT_EQ(out.Entries[1].Left, 41);
  EXPECT_TRUE(out.Entries[1].Visible);
}

TEST(LayoutEditorDialog, WithoutTheSkinListTheSkinChoiceIsOff) {
  MessageLog messages;
  TfrmDlgDesktopEditor dialog;
  // With no window-state function, an empty skin list and the last flag false, the dialog reports
  // the failed skin list. Both skin controls are disabled, and the fixed name makes edtName
  // read-only.
  dialog.Prepare("Dispo 1", EditedLayout(), true, kArea, {}, {}, false);
  EXPECT_EQ(messages.texts,
            std::vector<std::string>{"Erreur de chargement des skin disponibles dans la liste !"});
  EXPECT_FALSE(Child<QCheckBox>(dialog, "cbxUseSkin")->isEnabled());
  EXPECT_FALSE(Child<QComboBox>(dialog, "cmbSkin")->isEnabled());
  EXPECT_TRUE(Child<QLineEdit>(dialog, "edtName")->isReadOnly());
}

}  // namespace
}  // namespace zova
