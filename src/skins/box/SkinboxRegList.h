#pragma once

#include <QMetaObject>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "skins/box/SkinBoxClass.h"

class QWidget;

namespace zova {

class TMetaSkinBox;
class TSkinBoxBase;

// One registration: the skin box class that describes a kind of control
// (none while a control class is still to be bound).
// `CreateControl` makes a control of that kind (the editors' test control);
// it may be empty.
struct TSkinboxReg {
  using TControlFactory = std::function<QWidget*(QWidget* parent)>;

  const TSkinBoxClass* BoxClass = nullptr;
  const QMetaObject* ControlClass = nullptr;
  std::string Text;
  TControlFactory CreateControl;

  // A fresh box of the registered class.
  std::unique_ptr<TSkinBoxBase> CreateBox() const;
};

// The registry from kinds of control (Qt classes, so qobject_cast and
// QMetaObject::superClass() give their ancestry) to skin box classes. One
// process-wide instance, filled on first use, in this order:
//   TSkinBox ← QWidget (any control), TSkbZoImage ← TZoImage,
//   TSkbZoButton ← TZoButton, TSkbZoImage ← TZoImageGL,
//   TSkbZoImageGL ← TZoScreenSong, TSkbZoQSlidebar ← TQProgressBar,
//   TSkbZoForm ← TZoForm (any window), TSkbBitBtn ← QPushButton (bitmap
//   button), TSkbSpeedButton ← QToolButton (speed button), TSkbListView ←
//   QAbstractItemView (list view), TSkbLabel ← QLabel, TSkbCheckbox ←
//   QCheckBox, TSkbGroupbox ← QGroupBox, TSkbPanel ← QFrame (panel),
//   TSkbEdit ← QLineEdit, TSkbRichEdit ← QTextEdit.
// TSkbZoDesktopForm (after TSkbZoForm) and TSkbZovaFormAutoAdjust (last)
// are listed in their places with their control classes, the window
// prototypes TfrmProtoDeskForm and TfrmProtoZovaFormAutoAdjust, left open:
// boxes of those classes load from files at once, and the prototypes' module
// binds its classes (BindControlClass) when it starts.
class TSkinboxRegList {
 public:
  static TSkinboxRegList& Instance();

  // Appends an entry. Only descendants of TSkinBoxBase are accepted (false
  // otherwise).
  bool RegisterSkinBoxClass(const TSkinBoxClass& boxClass, const QMetaObject& controlClass,
                            std::string text = {}, TSkinboxReg::TControlFactory factory = {});

  // Sets the control class (and factory) of the first entry of `boxClass`
  // that has none; false when there is no such entry.
  bool BindControlClass(const TSkinBoxClass& boxClass, const QMetaObject& controlClass,
                        TSkinboxReg::TControlFactory factory = {});

  // The entry whose control class is the nearest ancestor of (or equal to)
  // `controlClass`; of equally near entries the first registered. None when
  // no entry fits.
  const TSkinboxReg* SkinBoxClassForControl(const QMetaObject* controlClass) const;
  // A new box of the class registered for the control class (reset), or none.
  std::unique_ptr<TSkinBoxBase> CreateSkinBoxForControl(const QMetaObject* controlClass) const;
  // The first entry whose skin box class has that name (without regard to
  // case), or none.
  const TSkinboxReg* SkinBoxClassByName(std::string_view name) const;
  // The control class registered for exactly the box's class, or none.
  const QMetaObject* ControlClassForSkinBox(const TMetaSkinBox& box) const;

  const std::vector<TSkinboxReg>& Entries() const { return entries_; }

 private:
  TSkinboxRegList();
  void RegisterStandardClasses();

  std::vector<TSkinboxReg> entries_;
};

// The registry's operations on the process-wide instance.
bool RegisterSkinBoxClass(const TSkinBoxClass& boxClass, const QMetaObject& controlClass,
                          std::string text = {}, TSkinboxReg::TControlFactory factory = {});
const TSkinboxReg* SkinBoxClassForControl(const QMetaObject* controlClass);
std::unique_ptr<TSkinBoxBase> CreateSkinBoxForControl(const QMetaObject* controlClass);
const TSkinboxReg* SkinBoxClassByName(std::string_view name);
const QMetaObject* ControlClassForSkinBox(const TMetaSkinBox& box);

}  // namespace zova
