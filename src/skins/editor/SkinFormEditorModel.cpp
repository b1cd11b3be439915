/*
 * Runs the skin form editor without a window of its own. Start registers the windows into the
 * model's own TSkinForm and loads a file, and the row, place, anchor, visibility and box calls
 * edit that form. Load, Save and SaveAs move the form to and from disk through the file dialogs
 * and the asker. fileName_ and mustChooseName_ decide whether Save writes at once or goes through
 * SaveAs: every load sets mustChooseName_ again, and only a successful SaveAs clears it.
 * templateMode_ switches loading and saving from skins to templates of checked controls, and
 * SaveWindowStates must run before the editor changes the windows so that RestoreWindowStates has
 * something to give back.
 */
#include "skins/editor/SkinFormEditorModel.h"

#include <algorithm>

#include "common/AppPaths.h"
#include "common/Translate.h"
#include "common/UserAsker.h"
#include "render/controls/ControlKind.h"
#include "skins/box/Anchors.h"
#include "skins/box/SkinBox.h"
#include "skins/box/SkinboxRegList.h"
#include "skins/editor/SkinEditorFiles.h"
#include "skins/form/FormatText.h"
#include "skins/form/ProtoDeskForm.h"
#include "skins/form/SkinFolders.h"

namespace zova {

namespace fs = std::filesystem;

namespace {

// True only for an existing regular file; an empty path or any filesystem error, which is reported
// into ec instead of thrown, gives false.
bool IsFile(const fs::path& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

// Turns backslashes into forward slashes so names written with Windows separators still resolve as
// paths, e.g. "Skins\Blue.skn" becomes "Skins/Blue.skn".
std::string Slashes(std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}

std::string Text(const char* french) {
  return Tr(french);
}

// Filters use the "Description|patterns" form of the file dialogs: opening accepts both
// extensions, while saving offers only ".skn".
constexpr const char* kSkinFilter = "Skin ZOVA|*.skn;*.skf";
constexpr const char* kSkinSaveFilter = "Skin ZOVA|*.skn";
constexpr const char* kTemplateFilter = "Fichier modele de SkinForms|*.skt";

}  // namespace

TSkinFormEditorModel::TSkinFormEditorModel(TUserAsker& asker, TSkinEditorFiles& files,
                                           TSkinEditorSettings settings)
    : asker_(asker), files_(files), settings_(std::move(settings)) {}

TSkinFormEditorModel::~TSkinFormEditorModel() = default;

// Null windows are skipped. fileName_ is cleared first, so a missing or unloadable file leaves the
// editor on a new, unnamed skin; a load error is shown only when the form filled in a message.
void TSkinFormEditorModel::Start(const std::vector<QWidget*>& windows, const fs::path& file) {
  for (QWidget* window : windows) {
    if (!window) continue;
    window->update();
    form_.RegisterForm(window);
  }
  fileName_.clear();
  if (IsFile(file)) {
    std::string error;
    if (form_.LoadFromFile(file, &error))
      fileName_ = file;
    else if (!error.empty())
      asker_.ShowError(error);
  }
  // Even after a successful load, the first save goes through SaveAs. savedFile_ is cleared so
  // that Saved() reports only writes made in this session.
  mustChooseName_ = true;
  savedFile_.clear();
}

std::string TSkinFormEditorModel::Title() const {
  // The title shows only the stem, and only while fileName_ still names an existing file; e.g.
  // "/skins/Blue.skn" is shown as "Blue".
  if (IsFile(fileName_))
    return FormatText(Text("Edition du skin [%s]"), {fileName_.stem().string()});
  return Text("Edition d'un nouveau skin (non sauvé)");
}

std::string TSkinFormEditorModel::BoxCountText() const {
  return Title() + " : " + std::to_string(form_.BoxCount()) + Text(" Skinbox(es) personnalisée(s)");
}

std::vector<QWidget*> TSkinFormEditorModel::Windows() const {
  std::vector<QWidget*> windows;
  for (int i = 0; i < form_.FormCount(); ++i)
    if (QWidget* w = form_.Form(i)) windows.push_back(w);
  return windows;
}

std::vector<TSkinFormEditorModel::TRow> TSkinFormEditorModel::Rows(QWidget* window) const {
  std::vector<TRow> rows;
  const int count = form_.ControlCount(window);
  for (int i = 0; i < count; ++i) {
    TRow row;
    QWidget* control = form_.Control(window, i);
    row.Control = control;
    // A null control still gets a placeholder row with "?" as kind and class, so row indexes keep
    // matching the form's control indexes.
    if (!control) {
      row.Caption = QString::fromUtf8(Tr("Controle sans référence (nil) !"));
      row.Kind = row.BoxClass = QStringLiteral("?");
      rows.push_back(row);
      continue;
    }
    row.Kind = ControlKindName(control);
    // isHidden reads the widget's own hide flag, so a control inside a window that is not yet
    // shown still counts as visible.
    row.Visible = control == window ? !window->isHidden() : !control->isHidden();
    if (const TSkinBoxBase* box = form_.GetBox(window, control)) {
      row.HasBox = true;
      row.Caption = box->GetControlCaption(control);
      row.BoxClass = QString::fromUtf8(box->ClassName());
    } else {
      // Without a stored box, a throwaway box of the control's registered class supplies the
      // caption; when no class is registered, the object name is used.
      const std::unique_ptr<TSkinBoxBase> probe = CreateSkinBoxForControl(control->metaObject());
      row.Caption = probe ? probe->GetControlCaption(control) : control->objectName();
      row.BoxClass = QString::fromUtf8(Tr("Aucune"));
    }
    // An empty caption from either kind of box falls back to the object name.
    if (row.Caption.isEmpty()) row.Caption = control->objectName();
    rows.push_back(row);
  }
  return rows;
}

void TSkinFormEditorModel::SetPlace(QWidget* window, QWidget* control, const QRect& place) {
  if (!control) return;
  // Width and height are clamped to 1..kMaxControlSide while the position is kept; e.g. a
  // requested width of 0 becomes 1.
  const QRect bounded(place.x(), place.y(), std::clamp(place.width(), 1, TSkinBox::kMaxControlSide),
                      std::clamp(place.height(), 1, TSkinBox::kMaxControlSide));
  // The geometry is set only when it differs, but the box takes the place in either case.
  if (control->geometry() != bounded) control->setGeometry(bounded);
  form_.TakePlace(window, control);
}

void TSkinFormEditorModel::SetAnchorCodes(QWidget* window, QWidget* control, int horizontal,
                                          int vertical) {
  if (!control) return;
  TAnchors anchors = GetAnchors(control);
  // The horizontal code is merged into the control's current anchors first, and the vertical code
  // into that result, so each code changes only its own axis.
  anchors = WithAnchorCode(anchors, horizontal, true);
  anchors = WithAnchorCode(anchors, vertical, false);
  SetAnchors(control, anchors);
  form_.TakePlace(window, control);
  // "défaut" keeps the control's own anchors; the box says so.
  if (auto* box = dynamic_cast<TSkinBox*>(form_.GetBox(window, control))) {
    // Codes are clamped to 0..3 before narrowing, so e.g. 5 is stored as 3, the default code. Only
    // a TSkinBox records the codes; other box kinds get only the control's anchors.
    box->AnchorHori = static_cast<uint8_t>(std::clamp(horizontal, 0, 3));
    box->AnchorVerti = static_cast<uint8_t>(std::clamp(vertical, 0, 3));
  }
}

void TSkinFormEditorModel::SetControlVisible(QWidget* window, QWidget* control, bool visible) {
  if (!control) return;
  control->setVisible(visible);
  // Only a TSkinBox records the visibility; for a control without one, only the widget is shown or
  // hidden.
  if (auto* box = dynamic_cast<TSkinBox*>(form_.GetBox(window, control))) box->Visible = visible;
}

bool TSkinFormEditorModel::EditBox(QWidget* window, QWidget* control, const TBoxEditor& editor) {
  // An empty std::function editor counts as a refusal.
  if (!window || !control || !editor) return false;
  std::unique_ptr<TSkinBoxBase> temporary;
  TSkinBoxBase* box = form_.GetBox(window, control);
  if (!box) {
    // The temporary box is named and filled from the control, so the editor starts from the
    // control's current place and look. It is destroyed at return, so only the edited copy reaches
    // the form.
    temporary = CreateSkinBoxForControl(control->metaObject());
    if (!temporary) return false;
    temporary->Name = SkinBoxName(window, control);
    temporary->ReadFrom(control);
    box = temporary.get();
  }
  // The editor works on a copy: cancelling leaves the box as it was.
  std::unique_ptr<TMetaSkinBox> copy = box->Clone();
  // Clone returns a TMetaSkinBox; a clone that is not a TSkinBoxBase is treated like a cancel.
  auto* edited = dynamic_cast<TSkinBoxBase*>(copy.get());
  if (!edited || !editor(*edited, control)) return false;
  // SetBox stores the edited values first, then ApplySkin restyles only this control with them.
  form_.SetBox(window, control, *edited);
  form_.ApplySkin(window, control);
  return true;
}

void TSkinFormEditorModel::RemoveBox(QWidget* window, QWidget* control) {
  form_.RemoveBox(window, control);
}

void TSkinFormEditorModel::UpdateBoxType(QWidget* window, QWidget* control) {
  form_.ReplaceBoxClass(window, control, control);
}

void TSkinFormEditorModel::ApplyAll() {
  form_.ApplySkin();
}

bool TSkinFormEditorModel::Load() {
  // In template mode the chosen template is applied with a null first argument, then the whole
  // form is re-skinned; fileName_ and mustChooseName_ are left unchanged.
  if (templateMode_) {
    const std::string file = files_.OpenFile(Text("Charger un modèle"), Text(kTemplateFilter),
                                             settings_.DirSkinFormTemplate, "skt");
    if (file.empty()) return false;
    std::string error;
    if (!form_.ApplyTemplate(nullptr, file, &error)) {
      if (!error.empty()) asker_.ShowError(error);
      return false;
    }
    form_.ApplySkin();
    return true;
  }
  const std::string file = files_.OpenFile(Text("Charger un skin à éditer"), Text(kSkinFilter),
                                           settings_.DirSkinForm, "skn");
  if (file.empty()) return false;
  return LoadFile(file);
}

// The lookup order is: the name as given after slash conversion; for a relative name, the data
// folder and then the shipped data folder; then the bare file name through FindSkinFormFile in
// DirSkinForm; and last the shipped Skins/SkinForm folder. An empty path means not found.
fs::path TSkinFormEditorModel::ResolveSkinName(const std::string& name) const {
  if (name.empty()) return {};
  const fs::path path(Slashes(name));
  if (IsFile(path)) return path;
  if (path.is_relative())
    for (const fs::path& base : {AppPaths::DataDir(), AppPaths::ShippedDataDir()})
      if (IsFile(base / path)) return (base / path).lexically_normal();
  fs::path found = FindSkinFormFile(path.filename().string(), settings_.DirSkinForm);
  if (found.empty()) {
    const fs::path shipped = AppPaths::ShippedDataDir() / "Skins" / "SkinForm" / path.filename();
    if (IsFile(shipped)) found = shipped;
  }
  return found;
}

bool TSkinFormEditorModel::LoadFile(const std::string& name) {
  const fs::path file = ResolveSkinName(name);
  // An unresolved name returns false with no message; LoadDefaultSkin shows its own message for
  // that case.
  if (file.empty()) return false;
  std::string error;
  if (!form_.LoadFromFile(file, &error)) {
    if (!error.empty()) asker_.ShowError(error);
    return false;
  }
  // Only a successful load changes fileName_, and mustChooseName_ makes the next Save ask for a
  // name.
  fileName_ = file;
  mustChooseName_ = true;
  form_.ApplySkin();
  return true;
}

bool TSkinFormEditorModel::LoadDefaultSkin() {
  // The full path is passed, but ResolveSkinName still falls back to searching by the bare
  // "Default.skn" name when that path does not exist.
  const fs::path file = ResolveSkinName((fs::path(settings_.DirSkinForm) / "Default.skn").string());
  if (file.empty()) {
    asker_.ShowMessage(Text("Skin par défaut non trouvé !"));
    return false;
  }
  return LoadFile(file.string());
}

bool TSkinFormEditorModel::CheckUndefinedComponents() {
  int total = 0;
  std::string detail;
  for (QWidget* window : Windows()) {
    int count = 0;
    for (int i = 0; i < form_.ControlCount(window); ++i) {
      QWidget* control = form_.Control(window, i);
      if (control && !form_.GetBox(window, control)) ++count;
    }
    if (count == 0) continue;
    total += count;
    // Each window with undefined controls adds one line with its title and count, e.g. two windows
    // with 2 and 1 controls give two lines and a total of 3.
    detail += std::string("\n\r") + Text("  - Fenetre [") + window->windowTitle().toStdString() +
              "] : " + std::to_string(count);
  }
  // When every control has a box, saving goes ahead without a question.
  if (total == 0) return true;
  // The count first, then the list of windows.
  std::string message = Text(
      "%d composant(s) ne sont pas définit :%s\n\r\n\rCes composants auront une apparence par "
      "défaut ou celle définie dans un Skin chargé précedemment. Cela peut provoquer un "
      "résultat visuel inattendu. Souhaitez vous sauver ce skin ?");
  // The placeholders are filled by hand after translation, each replacing only its first
  // occurrence. The count goes in first, so a "%d" inside a window title in detail is never
  // replaced.
  if (const size_t at = message.find("%d"); at != std::string::npos)
    message.replace(at, 2, std::to_string(total));
  if (const size_t at = message.find("%s"); at != std::string::npos) message.replace(at, 2, detail);
  return asker_.Confirm(message);
}

std::vector<std::string> TSkinFormEditorModel::TemplateNames(const QWidget* window,
                                                             const std::vector<QWidget*>& checked) {
  std::vector<std::string> names;
  if (!window) return names;
  for (const QWidget* control : checked)
    if (control) names.push_back(SkinBoxName(window, control));
  return names;
}

bool TSkinFormEditorModel::Save(QWidget* window, const std::vector<QWidget*>& checked) {
  // With no name yet, or after a load since the last SaveAs, Save behaves as SaveAs; otherwise it
  // runs the undefined-component check and rewrites the same file.
  if (fileName_.empty() || mustChooseName_) return SaveAs(window, checked);
  if (!CheckUndefinedComponents()) return false;
  return templateMode_ ? WriteTemplate(fileName_, window, checked) : WriteSkin(fileName_);
}

bool TSkinFormEditorModel::SaveAs(QWidget* window, const std::vector<QWidget*>& checked) {
  if (!CheckUndefinedComponents()) return false;
  std::string file;
  if (templateMode_) {
    // Templates start in the template folder with no proposed name; skins start in a writable form
    // of DirSkinForm, proposing the current stem.
    file = files_.SaveFile(Text("Sauvegarder le modèle"), Text(kTemplateFilter),
                           settings_.DirSkinFormTemplate, "skt", "");
  } else {
    file = files_.SaveFile(Text("Sauvegarder le skin"), Text(kSkinSaveFilter),
                           WritableSkinFolder(settings_.DirSkinForm).string(), "skn",
                           fileName_.stem().string());
  }
  if (file.empty()) return false;
  fs::path path(file);
  // An extension is added only when the answer has none; e.g. "Blue" becomes "Blue.skn", while
  // "Blue.txt" is kept as it is.
  if (!path.has_extension()) path += templateMode_ ? ".skt" : ".skn";
  const bool written = templateMode_ ? WriteTemplate(path, window, checked) : WriteSkin(path);
  // Only a successful write adopts the new name and lets later saves skip the dialog.
  if (written) {
    fileName_ = path;
    mustChooseName_ = false;
  }
  return written;
}

bool TSkinFormEditorModel::WriteSkin(const fs::path& file) {
  std::string error;
  // The asker is handed to SaveToFile only when AskUnmatchedBoxes is set; otherwise SaveToFile
  // gets nullptr.
  if (!form_.SaveToFile(file, settings_.AskUnmatchedBoxes ? &asker_ : nullptr, &error)) {
    if (!error.empty()) asker_.ShowError(error);
    return false;
  }
  // Only skin writes set savedFile_; template writes do not, so Saved() ignores them.
  savedFile_ = file;
  return true;
}

bool TSkinFormEditorModel::WriteTemplate(const fs::path& file, QWidget* window,
                                         const std::vector<QWidget*>& checked) {
  // The checks run in order: first a window is needed, then at least one non-null checked control,
  // and each failure has its own message.
  if (!window) {
    asker_.ShowMessage(Text("Selectionner une fiche !"));
    return false;
  }
  const std::vector<std::string> names = TemplateNames(window, checked);
  if (names.empty()) {
    asker_.ShowMessage(Text("Selectionner au moins une skinbox !"));
    return false;
  }
  std::string error;
  if (!form_.SaveTemplate(names, file, &error)) {
    if (!error.empty()) asker_.ShowError(error);
    return false;
  }
  return true;
}

void TSkinFormEditorModel::SaveWindowStates() {
  // Each call replaces any earlier snapshot; Windows() already leaves out null forms.
  states_.clear();
  for (QWidget* window : Windows()) {
    TWindowState state;
    state.Window = window;
    state.Name = window->objectName().toStdString();
    state.Visible = window->isVisible();
    state.Position = window->pos();
    state.Parent = window->parentWidget();
    state.Flags = window->windowFlags();
    states_.push_back(state);
  }
}

void TSkinFormEditorModel::RestoreWindowStates() {
  for (const TWindowState& state : states_) {
    QWidget* window = state.Window;
    // A window destroyed since the snapshot reads as null through its QPointer and is skipped.
    if (!window) continue;
    // Reparenting happens only when the parent changed. setParent leaves the widget hidden, so the
    // setVisible call below restores the saved visibility.
    if (window->parentWidget() != state.Parent) {
      window->hide();
      window->setParent(state.Parent, state.Flags);
    }
    window->move(state.Position);
    window->setVisible(state.Visible);
    // Desk forms are told only after their parent, position and visibility are back.
    if (auto* desk = qobject_cast<TfrmProtoDeskForm*>(window)) desk->OnDesktopParentChanged();
  }
}

}  // namespace zova
