// The skin form's collection: which controls are skinned, the boxes of
// window.control pairs, applying them.
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>

#include <gtest/gtest.h>

#include "render/controls/QProgressBar.h"
#include "render/controls/ZoButton.h"
#include "render/controls/ZoImage.h"
#include "skins/box/Anchors.h"
#include "skins/box/SkbLabel.h"
#include "skins/box/SkbZoButton.h"
#include "skins/box/SkbZoImage.h"
#include "skins/box/SkbZoQSlidebar.h"
#include "skins/form/ProtoZovaForm.h"
#include "skins/form/SkinForm.h"

namespace zova {
namespace {

template <class T>
T* Make(QWidget* parent, const char* name) {
  auto* widget = new T(parent);
  widget->setObjectName(name);
  return widget;
}

TEST(SkinForm, OnlyNamedControlsOfSkinnableKindsAreRegistered) {
  auto form = CreateDeskForm<TfrmProtoZovaForm>();
  form->setObjectName("frmTest");
  QWidget* w = form.get();
  const struct {
    QWidget* control;
    bool skinnable;
  } cases[] = {
      {Make<TZoButton>(w, "btnPlay"), true},
      {Make<TZoImage>(w, "imgLogo"), true},
      {Make<TQProgressBar>(w, "pgbPos"), true},
      {Make<QLabel>(w, "lblTitle"), true},
      {Make<QCheckBox>(w, "chkA"), true},
      {Make<QToolButton>(w, "spdB"), true},
      {Make<QTreeWidget>(w, "lvList"), true},
      {Make<QFrame>(w, "pnlA"), true},
      {Make<QLineEdit>(w, "edtA"), true},
      {Make<QPushButton>(w, "btnBitmap"), false},  // a box class exists, yet not skinned
      {Make<QWidget>(w, "plain"), false},
      {Make<TZoButton>(w, "_inner"), false},
      {Make<TZoButton>(w, ""), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control->objectName().toStdString() + " " +
                 c.control->metaObject()->className());
    EXPECT_EQ(IsSkinnableControl(c.control), c.skinnable);
  }
  TSkinForm skin;
  skin.RegisterForm(form.get());
  skin.RegisterForm(form.get());  // once only
  EXPECT_EQ(skin.FormCount(), 1);
  // Entry 0 is the window; then its skinnable children in order (the close
  // button, made at creation, comes first).
  ASSERT_EQ(skin.ControlCount(form.get()), 11);
  EXPECT_EQ(skin.Control(form.get(), 0), form.get());
  EXPECT_EQ(skin.Control(form.get(), 1)->objectName(), "btnClose");
  EXPECT_EQ(skin.Control(form.get(), 2)->objectName(), "btnPlay");
  EXPECT_EQ(skin.Control(form.get(), 10)->objectName(), "edtA");
  EXPECT_EQ(skin.FindForm("frmTest"), form.get());
  // A destroyed window leaves the collection.
  form.reset();
  EXPECT_EQ(skin.FormCount(), 0);
}

TEST(SkinForm, BoxesOfWindowControlPairs) {
  auto form = CreateDeskForm<TfrmProtoZovaForm>();
  form->setObjectName("frmTest");
  auto* play = Make<TZoButton>(form.get(), "btnPlay");
  auto* title = Make<QLabel>(form.get(), "lblTitle");
  auto* logo = Make<TZoImage>(form.get(), "imgLogo");
  TSkinForm skin;
  skin.RegisterForm(form.get());

  // SetBox makes a box of the class registered for the control, named
  // after the pair; a second SetBox copies into it.
  TSkbZoButton model;
  model.Name = "anything";
  model.CtrlLeft = 12;
  EXPECT_TRUE(skin.SetBox(form.get(), play, model));
  ASSERT_EQ(skin.BoxCount(), 1);
  EXPECT_EQ(skin.Box(0)->Name, "frmTest.btnPlay");
  EXPECT_NE(dynamic_cast<TSkbZoButton*>(skin.Box(0)), nullptr);
  model.CtrlLeft = 13;
  EXPECT_FALSE(skin.SetBox(form.get(), play, model));
  EXPECT_EQ(skin.BoxCount(), 1);
  EXPECT_EQ(dynamic_cast<TSkbZoButton*>(skin.GetBox(form.get(), play))->CtrlLeft, 13);
  EXPECT_TRUE(skin.SetBox(form.get(), title, TSkbLabel()));
  EXPECT_TRUE(skin.SetBox(form.get(), logo, TSkbZoImage()));
  EXPECT_NE(dynamic_cast<TSkbLabel*>(skin.GetBox(form.get(), title)), nullptr);
  EXPECT_EQ(skin.IndexOfBox(form.get(), logo), 2);

  // FindControlOfBox: window.control, and the window for window.window.
  EXPECT_EQ(skin.FindControlOfBox(*skin.Box(1)), title);
  EXPECT_EQ(skin.FindControlOfBoxName("frmTest.frmTest"), form.get());
  EXPECT_EQ(skin.FindControlOfBoxName("frmTest.nothing"), nullptr);
  EXPECT_EQ(skin.FindControlOfBoxName("frmOther.btnPlay"), nullptr);
  EXPECT_EQ(skin.FindControlOfBoxName("nodot"), nullptr);

  // RemoveBox keeps the others in order; ReplaceBoxClass keeps fields and name.
  skin.RemoveBox(form.get(), title);
  ASSERT_EQ(skin.BoxCount(), 2);
  EXPECT_EQ(skin.Box(0)->Name, "frmTest.btnPlay");
  EXPECT_EQ(skin.Box(1)->Name, "frmTest.imgLogo");
  skin.ReplaceBoxClass(form.get(), logo, play);
  EXPECT_NE(dynamic_cast<TSkbZoButton*>(skin.Box(1)), nullptr);
  EXPECT_EQ(skin.Box(1)->Name, "frmTest.imgLogo");

  // TakePlace: the control's place and anchors.
  play->setGeometry(3, 4, 50, 20);
  SetAnchors(play, akRight | akBottom);
  skin.TakePlace(form.get(), play);
  const auto* box = dynamic_cast<TSkbZoButton*>(skin.GetBox(form.get(), play));
  EXPECT_EQ(box->CtrlLeft, 3);
  EXPECT_EQ(box->CtrlWidth, 50);
  EXPECT_EQ(box->AnchorHori, 1);
  EXPECT_EQ(box->AnchorVerti, 1);

  // ApplySkin: one pair, a window, everything; unregistered ones answer false.
  play->setGeometry(0, 0, 10, 10);
  logo->setGeometry(0, 0, 10, 10);
  EXPECT_TRUE(skin.ApplySkin(form.get(), play));
  EXPECT_EQ(play->geometry(), QRect(3, 4, 50, 20));
  EXPECT_EQ(logo->geometry(), QRect(0, 0, 10, 10));
  EXPECT_TRUE(skin.ApplySkin(form.get()));
  EXPECT_EQ(logo->size(), QSize(10, 8));  // the default box size
  QWidget stranger;
  EXPECT_FALSE(skin.ApplySkin(&stranger));
  EXPECT_FALSE(skin.ApplySkin(form.get(), &stranger));
  EXPECT_FALSE(skin.ApplySkin(nullptr, play));
  EXPECT_TRUE(skin.ApplySkin());
}

}  // namespace
}  // namespace zova
