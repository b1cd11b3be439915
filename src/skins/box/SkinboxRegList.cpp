/*
 * Keeps the process-wide registry of skin box classes and the Qt control classes they describe;
 * the constructor fills it in a fixed order. Lookups scan the entries one by one: by control class
 * through superclass distance, by box class name, or by exact box class. Where several entries
 * fit, the first one wins. Two entries start with no control class and stay invisible to control
 * lookups until BindControlClass fills them. The free functions forward to the instance.
 * AllSkinBoxClasses and FindSkinBoxClass work on a separate fixed list of box classes.
 */
#include "skins/box/SkinboxRegList.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <iterator>

#include "common/FunLib.h"
#include "render/controls/QProgressBar.h"
#include "render/controls/ZoButton.h"
#include "render/controls/ZoImage.h"
#include "render/controls/ZoImageGL.h"
#include "render/controls/ZoScreenSong.h"
#include "skins/box/SkbBitBtn.h"
#include "skins/box/SkbCheckbox.h"
#include "skins/box/SkbEdit.h"
#include "skins/box/SkbGroupbox.h"
#include "skins/box/SkbLabel.h"
#include "skins/box/SkbListView.h"
#include "skins/box/SkbPanel.h"
#include "skins/box/SkbRichEdit.h"
#include "skins/box/SkbSpeedButton.h"
#include "skins/box/SkbZoButton.h"
#include "skins/box/SkbZoDesktopForm.h"
#include "skins/box/SkbZoForm.h"
#include "skins/box/SkbZoImage.h"
#include "skins/box/SkbZoImageGL.h"
#include "skins/box/SkbZoQSlidebar.h"
#include "skins/box/SkbZovaFormAutoAdjust.h"
#include "skins/box/ZoForm.h"

namespace zova {

namespace {

// Steps from `cls` up to `ancestor`; -1 when it is not an ancestor.
int Distance(const QMetaObject* cls, const QMetaObject* ancestor) {
  // Walks the Qt superclass chain. For QPushButton, QWidget is 2 steps away (through
  // QAbstractButton). A null class gives -1.
  int steps = 0;
  for (const QMetaObject* c = cls; c; c = c->superClass(), ++steps)
    if (c == ancestor) return steps;
  return -1;
}

template <typename T>
TSkinboxReg::TControlFactory Make() {
  // The widget is created with `parent`, so under Qt's ownership a non-null parent deletes it.
  return [](QWidget* parent) -> QWidget* { return new T(parent); };
}

}  // namespace

const TSkinBoxClass* const* AllSkinBoxClasses(size_t& count) {
  // Built once, on the first call. It also names classes that no registry entry uses, such as
  // TMetaSkinBox and TSkinboxVCL, so FindSkinBoxClass can reach them.
  static const TSkinBoxClass* const kClasses[] = {
      &TMetaSkinBox::StaticClass(),
      &TMetaSkinBoxBorder::StaticClass(),
      &TMetaSkinBoxFill::StaticClass(),
      &TSkinBoxBase::StaticClass(),
      &TSkinBox::StaticClass(),
      &TSkbZoImage::StaticClass(),
      &TSkbZoButton::StaticClass(),
      &TSkbZoImageGL::StaticClass(),
      &TSkbZoQSlidebar::StaticClass(),
      &TSkbZoMetaForm::StaticClass(),
      &TSkbZoForm::StaticClass(),
      &TSkbZoDesktopForm::StaticClass(),
      &TSkbZovaFormAutoAdjust::StaticClass(),
      &TSkbSpeedButton::StaticClass(),
      &TSkbBitBtn::StaticClass(),
      &TSkinboxVCL::StaticClass(),
      &TSkbLabel::StaticClass(),
      &TSkbListView::StaticClass(),
      &TSkbCheckbox::StaticClass(),
      &TSkbGroupbox::StaticClass(),
      &TSkbPanel::StaticClass(),
      &TSkbEdit::StaticClass(),
      &TSkbRichEdit::StaticClass(),
  };
  count = std::size(kClasses);
  return kClasses;
}

const TSkinBoxClass* FindSkinBoxClass(std::string_view name) {
  size_t count = 0;
  const TSkinBoxClass* const* classes = AllSkinBoxClasses(count);
  for (size_t i = 0; i < count; ++i)
    if (EqualsNoCase(classes[i]->Name(), name)) return classes[i];
  return nullptr;
}

std::unique_ptr<TSkinBoxBase> TSkinboxReg::CreateBox() const {
  std::unique_ptr<TMetaSkinBox> box = BoxClass->Create();
  // The static_cast relies on the entry's class descending from TSkinBoxBase. RegisterSkinBoxClass
  // checks this; the two entries pushed directly in RegisterStandardClasses are not checked.
  return std::unique_ptr<TSkinBoxBase>(static_cast<TSkinBoxBase*>(box.release()));
}

TSkinboxRegList& TSkinboxRegList::Instance() {
  static TSkinboxRegList instance;
  return instance;
}

TSkinboxRegList::TSkinboxRegList() {
  RegisterStandardClasses();
}

// Order matters. Of equally near control classes the first entry wins, and by name the first entry
// of a box class counts, so TSkbZoImage finds the TZoImage entry and never the TZoImageGL one.
void TSkinboxRegList::RegisterStandardClasses() {
  RegisterSkinBoxClass(TSkinBox::StaticClass(), QWidget::staticMetaObject, "QWidget",
                       Make<QWidget>());
  RegisterSkinBoxClass(TSkbZoImage::StaticClass(), TZoImage::staticMetaObject, "TZoImage",
                       Make<TZoImage>());
  RegisterSkinBoxClass(TSkbZoButton::StaticClass(), TZoButton::staticMetaObject, "TZoButton",
                       Make<TZoButton>());
  RegisterSkinBoxClass(TSkbZoImage::StaticClass(), TZoImageGL::staticMetaObject, "TZoImageGL",
                       Make<TZoImageGL>());
  RegisterSkinBoxClass(TSkbZoImageGL::StaticClass(), TZoScreenSong::staticMetaObject,
                       "TZoScreenSong", Make<TZoScreenSong>());
  RegisterSkinBoxClass(TSkbZoQSlidebar::StaticClass(), TQProgressBar::staticMetaObject,
                       "TQProgressBar", Make<TQProgressBar>());
  // The parent is ignored: the form is always created as a top-level window.
  RegisterSkinBoxClass(TSkbZoForm::StaticClass(), TZoForm::staticMetaObject, "TZoForm",
                       [](QWidget*) -> QWidget* { return new TZoForm(nullptr); });
  // Pushed directly with no control class or factory, so no lookup by control class finds it until
  // BindControlClass fills it. The text is given here because there is no Qt class name to take it
  // from.
  entries_.push_back({&TSkbZoDesktopForm::StaticClass(), nullptr, "TfrmProtoDeskForm", {}});
  RegisterSkinBoxClass(TSkbBitBtn::StaticClass(), QPushButton::staticMetaObject, "QPushButton",
                       Make<QPushButton>());
  RegisterSkinBoxClass(TSkbSpeedButton::StaticClass(), QToolButton::staticMetaObject, "QToolButton",
                       [](QWidget* parent) -> QWidget* {
                         auto* button = new QToolButton(parent);
                         button->setAutoRaise(true);
                         return button;
                       });
  RegisterSkinBoxClass(TSkbListView::StaticClass(), QAbstractItemView::staticMetaObject,
                       "QAbstractItemView", [](QWidget* parent) -> QWidget* {
                         auto* list = new QTreeWidget(parent);
                         list->setRootIsDecorated(false);
                         list->setHeaderLabels({QStringLiteral("#"), QStringLiteral("Title")});
                         return list;
                       });
  RegisterSkinBoxClass(TSkbLabel::StaticClass(), QLabel::staticMetaObject, "QLabel",
                       Make<QLabel>());
  RegisterSkinBoxClass(TSkbCheckbox::StaticClass(), QCheckBox::staticMetaObject, "QCheckBox",
                       Make<QCheckBox>());
  RegisterSkinBoxClass(TSkbGroupbox::StaticClass(), QGroupBox::staticMetaObject, "QGroupBox",
                       Make<QGroupBox>());
  RegisterSkinBoxClass(TSkbPanel::StaticClass(), QFrame::staticMetaObject, "QFrame",
                       [](QWidget* parent) -> QWidget* {
                         auto* panel = new QFrame(parent);
                         panel->setFrameShape(QFrame::Panel);
                         panel->setFrameShadow(QFrame::Raised);
                         return panel;
                       });
  RegisterSkinBoxClass(TSkbEdit::StaticClass(), QLineEdit::staticMetaObject, "QLineEdit",
                       Make<QLineEdit>());
  RegisterSkinBoxClass(TSkbRichEdit::StaticClass(), QTextEdit::staticMetaObject, "QTextEdit",
                       Make<QTextEdit>());
  entries_.push_back(
      {&TSkbZovaFormAutoAdjust::StaticClass(), nullptr, "TfrmProtoZovaFormAutoAdjust", {}});
}

bool TSkinboxRegList::BindControlClass(const TSkinBoxClass& boxClass,
                                       const QMetaObject& controlClass,
                                       TSkinboxReg::TControlFactory factory) {
  for (TSkinboxReg& entry : entries_) {
    // Only entries still open are candidates. Once one call has bound the single TSkbZoDesktopForm
    // entry, a second call for that class finds none and returns false.
    if (entry.BoxClass != &boxClass || entry.ControlClass) continue;
    entry.ControlClass = &controlClass;
    // An empty factory keeps the one already stored.
    if (factory) entry.CreateControl = std::move(factory);
    return true;
  }
  return false;
}

bool TSkinboxRegList::RegisterSkinBoxClass(const TSkinBoxClass& boxClass,
                                           const QMetaObject& controlClass, std::string text,
                                           TSkinboxReg::TControlFactory factory) {
  if (!boxClass.InheritsFrom(TSkinBoxBase::StaticClass())) return false;
  // Without text, the Qt class name is used, e.g. "QLabel". A repeated pair is appended as a new
  // entry, and the earlier entry wins in every lookup.
  if (text.empty()) text = controlClass.className();
  entries_.push_back({&boxClass, &controlClass, std::move(text), std::move(factory)});
  return true;
}

const TSkinboxReg* TSkinboxRegList::SkinBoxClassForControl(const QMetaObject* controlClass) const {
  const TSkinboxReg* best = nullptr;
  int bestDistance = -1;
  for (const TSkinboxReg& entry : entries_) {
    // Open entries have no control class and are skipped.
    if (!entry.ControlClass) continue;
    const int d = Distance(controlClass, entry.ControlClass);
    // The strict < keeps the earlier entry on a tie. A QPushButton is 2 steps from QWidget but 0
    // from QPushButton, so TSkbBitBtn wins. A control with no nearer entry falls back to TSkinBox
    // through QWidget.
    if (d >= 0 && (!best || d < bestDistance)) {
      best = &entry;
      bestDistance = d;
    }
  }
  return best;
}

std::unique_ptr<TSkinBoxBase> TSkinboxRegList::CreateSkinBoxForControl(
    const QMetaObject* controlClass) const {
  const TSkinboxReg* entry = SkinBoxClassForControl(controlClass);
  // When no entry fits, including for a null class, no box is made.
  return entry ? entry->CreateBox() : nullptr;
}

const TSkinboxReg* TSkinboxRegList::SkinBoxClassByName(std::string_view name) const {
  for (const TSkinboxReg& entry : entries_)
    if (EqualsNoCase(entry.BoxClass->Name(), name)) return &entry;
  return nullptr;
}

const QMetaObject* TSkinboxRegList::ControlClassForSkinBox(const TMetaSkinBox& box) const {
  for (const TSkinboxReg& entry : entries_)
    if (entry.BoxClass == &box.ClassType()) return entry.ControlClass;
  return nullptr;
}

bool RegisterSkinBoxClass(const TSkinBoxClass& boxClass, const QMetaObject& controlClass,
                          std::string text, TSkinboxReg::TControlFactory factory) {
  // Each free function goes through Instance, so the first call of any of them builds the registry
  // with its standard classes.
  return TSkinboxRegList::Instance().RegisterSkinBoxClass(boxClass, controlClass, std::move(text),
                                                          std::move(factory));
}

const TSkinboxReg* SkinBoxClassForControl(const QMetaObject* controlClass) {
  return TSkinboxRegList::Instance().SkinBoxClassForControl(controlClass);
}

std::unique_ptr<TSkinBoxBase> CreateSkinBoxForControl(const QMetaObject* controlClass) {
  return TSkinboxRegList::Instance().CreateSkinBoxForControl(controlClass);
}

const TSkinboxReg* SkinBoxClassByName(std::string_view name) {
  return TSkinboxRegList::Instance().SkinBoxClassByName(name);
}

const QMetaObject* ControlClassForSkinBox(const TMetaSkinBox& box) {
  return TSkinboxRegList::Instance().ControlClassForSkinBox(box);
}

}  // namespace zova
