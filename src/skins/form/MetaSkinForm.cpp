/*
 * Keeps two lists that meet only through names: forms_, each registered window with the skinnable
 * controls chosen when it registered, and boxes_, owned skin boxes named "window.control".
 * Registration filters controls through IsSkinnableControl. Applying walks the forms, composes
 * each control's box name, finds the box by that exact name and calls its ApplyTo. Windows and
 * controls are held by QPointer, so a destroyed one reads as null; FormCount, Form and FindForm
 * skip such windows. Box lookup is a linear scan by name, so the first box with a given name is
 * the one used.
 */
#include "skins/form/MetaSkinForm.h"

#include <algorithm>

#include "skins/box/Anchors.h"
#include "skins/box/SkbBitBtn.h"
#include "skins/box/SkinBox.h"
#include "skins/box/SkinboxRegList.h"
#include "skins/form/ProtoDeskForm.h"
#include "skins/form/SkinFormClasses.h"

namespace zova {

namespace {

// A null widget gives an empty name, so SkinBoxName of two nulls is ".".
std::string NameOf(const QWidget* widget) {
  return widget ? widget->objectName().toStdString() : std::string();
}

}  // namespace

bool IsSkinnableControl(const QWidget* control) {
  if (!control) return false;
  const QString name = control->objectName();
  // An empty name would make every such control's box name "window."; names starting with '_' are
  // refused as well.
  if (name.isEmpty() || name.startsWith(QLatin1Char('_'))) return false;
  // Fills the box-class registry before it is searched; it runs on every check here as well as in
  // the constructor.
  RegisterSkinFormClasses();
  // A missing registry entry, or one without a box class, means the control is not skinnable.
  const TSkinboxReg* reg = SkinBoxClassForControl(control->metaObject());
  if (!reg || !reg->BoxClass) return false;
  // "Any control" and bitmap buttons have boxes but are not skinned.
  return reg->BoxClass != &TSkinBox::StaticClass() && reg->BoxClass != &TSkbBitBtn::StaticClass();
}

// Example: window "frmPlayer" and control "btnLoop" give "frmPlayer.btnLoop"; passing the window
// twice gives the window's own box name.
std::string SkinBoxName(const QWidget* window, const QWidget* control) {
  return NameOf(window) + "." + NameOf(control);
}

TMetaSkinForm::TMetaSkinForm() {
  // Registers the box classes up front, before any box lookup or creation.
  RegisterSkinFormClasses();
}

TMetaSkinForm::~TMetaSkinForm() = default;

void TMetaSkinForm::RegisterForm(QWidget* window) {
  if (!window) return;
  // Only direct widget children are gathered: non-widget QObjects are dropped and grandchildren
  // are not visited.
  std::vector<QWidget*> children;
  for (QObject* object : window->children())
    if (auto* child = qobject_cast<QWidget*>(object)) children.push_back(child);
  RegisterForm(window, children);
}

void TMetaSkinForm::RegisterForm(QWidget* window, const std::vector<QWidget*>& controls) {
  // A window already registered keeps its first control list; registering it again does not
  // refresh it.
  if (!window || IsRegistered(window)) return;
  TFormEntry entry;
  entry.window = window;
  for (QWidget* control : controls)
    if (control != window && IsSkinnableControl(control)) entry.controls.emplace_back(control);
  forms_.push_back(std::move(entry));
}

bool TMetaSkinForm::IsRegistered(const QWidget* window) const {
  return Entry(window) != nullptr;
}

// Linear search by pointer; a null window never matches, even though entries may hold windows that
// have since become null.
const TMetaSkinForm::TFormEntry* TMetaSkinForm::Entry(const QWidget* window) const {
  if (!window) return nullptr;
  for (const TFormEntry& entry : forms_)
    if (entry.window == window) return &entry;
  return nullptr;
}

int TMetaSkinForm::FormCount() const {
  // Counts only entries whose QPointer still holds a live window.
  return static_cast<int>(
      std::count_if(forms_.begin(), forms_.end(), [](const TFormEntry& e) { return e.window; }));
}

QWidget* TMetaSkinForm::Form(int index) const {
  // The index counts live windows only: with entries [A, destroyed, B], index 1 gives B.
  for (const TFormEntry& entry : forms_) {
    if (!entry.window) continue;
    if (index-- == 0) return entry.window;
  }
  return nullptr;
}

QWidget* TMetaSkinForm::FindForm(std::string_view name) const {
  // Exact comparison of object names; the first live window with that name wins.
  for (const TFormEntry& entry : forms_)
    if (entry.window && NameOf(entry.window) == name) return entry.window;
  return nullptr;
}

int TMetaSkinForm::ControlCount(const QWidget* window) const {
  const TFormEntry* entry = Entry(window);
  // Adds one for the window itself; controls destroyed since registration still count, so Control
  // may give null inside this range.
  return entry ? 1 + static_cast<int>(entry->controls.size()) : 0;
}

QWidget* TMetaSkinForm::Control(const QWidget* window, int index) const {
  const TFormEntry* entry = Entry(window);
  if (!entry || index < 0) return nullptr;
  if (index == 0) return entry->window;
  // Index n maps to controls[n-1]: with 3 controls, indexes 1 to 3 are valid and 4 gives null.
  return static_cast<size_t>(index) <= entry->controls.size() ? entry->controls[index - 1].data()
                                                              : nullptr;
}

// Applies the window's own box first, then each live control's box in registration order, then
// lets a proto desk form react through SkinApplied.
void TMetaSkinForm::ApplyToForm(const TFormEntry& entry) {
  QWidget* window = entry.window;
  if (!window) return;
  if (TSkinBoxBase* box = GetBox(window, window)) box->ApplyTo(window);
  for (const QPointer<QWidget>& control : entry.controls)
    if (control)
      if (TSkinBoxBase* box = GetBox(window, control)) box->ApplyTo(control);
  if (auto* form = qobject_cast<TfrmProtoDeskForm*>(window)) form->SkinApplied();
}

bool TMetaSkinForm::ApplySkin(QWidget* window, QWidget* control) {
  // Every live window is repainted, even when the arguments turn out to be invalid and false is
  // returned.
  for (const TFormEntry& entry : forms_)
    if (entry.window) entry.window->update();
  if (!window) {
    // A control without its window cannot be located, so it is refused.
    if (control) return false;
    // Applying may register nothing new, but copy the list: a box applied
    // to a window may lead it to change its children.
    const std::vector<TFormEntry> forms = forms_;
    for (const TFormEntry& entry : forms) ApplyToForm(entry);
    return true;
  }
  const TFormEntry* entry = Entry(window);
  if (!entry) return false;
  if (!control) {
    // Works on a copy for the same reason as above: forms_ may change while boxes are applied.
    const TFormEntry copy = *entry;
    ApplyToForm(copy);
    return true;
  }
  // The control must be the window itself or one of its registered controls; an unregistered child
  // is refused even when a box exists under its name.
  const bool known = control == window ||
                     std::any_of(entry->controls.begin(), entry->controls.end(),
                                 [control](const QPointer<QWidget>& c) { return c == control; });
  if (!known) return false;
  if (TSkinBoxBase* box = GetBox(window, control)) box->ApplyTo(control);
  return true;
}

int TMetaSkinForm::IndexOfBoxName(std::string_view name) const {
  // Exact, case-sensitive comparison; among duplicate names the first index is returned.
  for (size_t i = 0; i < boxes_.size(); ++i)
    if (boxes_[i]->Name == name) return static_cast<int>(i);
  return -1;
}

int TMetaSkinForm::IndexOfBox(const QWidget* window, const QWidget* control) const {
  if (!window || !control) return -1;
  return IndexOfBoxName(SkinBoxName(window, control));
}

TSkinBoxBase* TMetaSkinForm::GetBox(const QWidget* window, const QWidget* control) const {
  // Looks the box up by the pair's current names, so a control renamed after its box was made no
  // longer finds it.
  const int index = IndexOfBox(window, control);
  return index < 0 ? nullptr : boxes_[index].get();
}

TSkinBoxBase* TMetaSkinForm::Box(int index) const {
  return index >= 0 && index < BoxCount() ? boxes_[index].get() : nullptr;
}

bool TMetaSkinForm::SetBox(const QWidget* window, const QWidget* control, const TSkinBoxBase& box) {
  if (!window || !control) return false;
  const std::string name = SkinBoxName(window, control);
  // An existing box keeps its class; the name is set after Assign so it stays the pair's name
  // whatever `box` carried.
  if (TSkinBoxBase* existing = GetBox(window, control)) {
    existing->Assign(box);
    existing->Name = name;
    return false;
  }
  // A new box's class comes from the control's meta-object, not from the class of `box`.
  std::unique_ptr<TSkinBoxBase> created = CreateSkinBoxForControl(control->metaObject());
  if (!created) return false;
  created->Assign(box);
  created->Name = name;
  // Appended at the end, so the indexes of earlier boxes stay valid.
  boxes_.push_back(std::move(created));
  return true;
}

void TMetaSkinForm::RemoveBox(const QWidget* window, const QWidget* control) {
  const int index = IndexOfBox(window, control);
  if (index >= 0) boxes_.erase(boxes_.begin() + index);
}

void TMetaSkinForm::ReplaceBoxClass(const QWidget* window, const QWidget* control,
                                    const QWidget* newControl) {
  const int index = IndexOfBox(window, control);
  if (index < 0 || !newControl) return;
  std::unique_ptr<TSkinBoxBase> replacement = CreateSkinBoxForControl(newControl->metaObject());
  if (!replacement) return;
  // The new box takes the old box's fields and name and goes into the same index, so box order is
  // unchanged; the assignment destroys the old box.
  replacement->Assign(*boxes_[index]);
  replacement->Name = boxes_[index]->Name;
  boxes_[index] = std::move(replacement);
}

void TMetaSkinForm::TakePlace(const QWidget* window, const QWidget* control) {
  // Only TSkinBox boxes carry a place; other box kinds, or a missing box, are left alone.
  auto* box = dynamic_cast<TSkinBox*>(GetBox(window, control));
  if (!box || !control) return;
  const QRect r = control->geometry();
  box->CtrlLeft = r.x();
  box->CtrlTop = r.y();
  box->CtrlWidth = r.width();
  box->CtrlHeight = r.height();
  const TAnchors anchors = GetAnchors(control);
  // Horizontal and vertical anchor codes are stored in separate fields.
  box->AnchorHori = AnchorCode(anchors, true);
  box->AnchorVerti = AnchorCode(anchors, false);
}

QWidget* TMetaSkinForm::FindControlOfBoxName(std::string_view name) const {
  // Splits at the first dot: "frmPlayer.btnLoop" gives window "frmPlayer" and control "btnLoop"; a
  // name without a dot matches nothing.
  const size_t dot = name.find('.');
  if (dot == std::string_view::npos) return nullptr;
  const std::string_view windowName = name.substr(0, dot);
  const std::string_view controlName = name.substr(dot + 1);
  // Several windows may share a name; each is searched in turn until one yields a match.
  for (const TFormEntry& entry : forms_) {
    if (!entry.window || NameOf(entry.window) != windowName) continue;
    // A box named window.window stands for the window itself, as SkinBoxName(window, window)
    // composes it.
    if (controlName == windowName) return entry.window;
    for (const QPointer<QWidget>& control : entry.controls)
      if (control && NameOf(control) == controlName) return control;
  }
  return nullptr;
}

QWidget* TMetaSkinForm::FindControlOfBox(const TMetaSkinBox& box) const {
  return FindControlOfBoxName(box.Name);
}

void TMetaSkinForm::AddBox(std::unique_ptr<TSkinBoxBase> box) {
  // A null box is ignored; no name check is made, so an earlier box with the same name shadows
  // this one in lookups.
  if (box) boxes_.push_back(std::move(box));
}

void TMetaSkinForm::ClearBoxes() {
  boxes_.clear();
}

void TMetaSkinForm::ReplaceBoxes(std::vector<std::unique_ptr<TSkinBoxBase>> boxes) {
  // The previous boxes are destroyed with the old vector.
  boxes_ = std::move(boxes);
}

}  // namespace zova
