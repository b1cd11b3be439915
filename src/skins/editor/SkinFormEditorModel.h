#pragma once

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "skins/editor/SkinEditorSettings.h"
#include "skins/form/SkinForm.h"

namespace zova {

class TSkinBoxBase;
class TSkinEditorFiles;
class TUserAsker;

// What the skin form editor does, apart from its window: it dresses the
// live windows with a skin form of its own (not the desktop manager's),
// lists their skinnable controls, moves, sizes, anchors and shows them,
// edits their boxes, loads, saves and saves as skins (".skn") or templates
// (".skt"). Questions go through the asker, file names through the file
// dialogs, so every flow runs without a window of its own.
class TSkinFormEditorModel {
 public:
  // One row of the component list.
  struct TRow {
    QPointer<QWidget> Control;
    QString Caption;   // "Composant": the box's caption for the control, or the control's
    QString Kind;      // "Type": ControlKindName
    QString BoxClass;  // "SkinBox": the box's class name, or "Aucune"
    bool HasBox = false;
    bool Visible = false;
  };
  // What a window was before the editor took it.
  struct TWindowState {
    QPointer<QWidget> Window;
    std::string Name;
    bool Visible = false;
    QPoint Position;
    QPointer<QWidget> Parent;
    Qt::WindowFlags Flags;
  };
  // Runs the skin box editor on a box for a control; true when confirmed.
  using TBoxEditor = std::function<bool(TSkinBoxBase& box, QWidget* control)>;

  TSkinFormEditorModel(TUserAsker& asker, TSkinEditorFiles& files, TSkinEditorSettings settings);
  ~TSkinFormEditorModel();
  TSkinFormEditorModel(const TSkinFormEditorModel&) = delete;
  TSkinFormEditorModel& operator=(const TSkinFormEditorModel&) = delete;

  // The editor's entry: the windows are repainted and registered (with
  // their direct children), the file (when it exists) is loaded, and a name
  // must be chosen at the first save.
  void Start(const std::vector<QWidget*>& windows, const std::filesystem::path& file);

  TSkinForm& Form() { return form_; }
  const TSkinEditorSettings& Settings() const { return settings_; }
  const std::filesystem::path& FileName() const { return fileName_; }
  bool MustChooseName() const { return mustChooseName_; }
  bool TemplateMode() const { return templateMode_; }
  void SetTemplateMode(bool on) { templateMode_ = on; }
  // A skin file was written during this session (the last one).
  bool Saved() const { return !savedFile_.empty(); }
  const std::filesystem::path& SavedFile() const { return savedFile_; }

  // "Edition du skin [NAME]", or "Edition d'un nouveau skin (non sauvé)".
  std::string Title() const;
  // The title + " : " + the number of boxes + " Skinbox(es) personnalisée(s)".
  std::string BoxCountText() const;

  std::vector<QWidget*> Windows() const;
  // The rows of a window's skinnable controls (entry 0, the window, first).
  std::vector<TRow> Rows(QWidget* window) const;

  // The control's place: its left, top, width and height, then its box
  // takes the place.
  void SetPlace(QWidget* window, QWidget* control, const QRect& place);
  // The anchoring codes of the two lists (0 left/top, 1 right/bottom, 2
  // proportional, 3 default) become the control's anchors; its box takes
  // the place.
  void SetAnchorCodes(QWidget* window, QWidget* control, int horizontal, int vertical);
  // The row's check box: the control is shown or hidden, its box (when
  // any) takes that visibility.
  void SetControlVisible(QWidget* window, QWidget* control, bool visible);
  // Edits the control's box: a control without one gets a temporary box of
  // its registered class that takes the control's place and look. On
  // confirmation the box is stored and applied to the control. True when
  // confirmed.
  bool EditBox(QWidget* window, QWidget* control, const TBoxEditor& editor);
  // "Supprimer" and "Mettre à jour le type" of the list's menu.
  void RemoveBox(QWidget* window, QWidget* control);
  void UpdateBoxType(QWidget* window, QWidget* control);
  // "Appliquer le skin": every box on every window.
  void ApplyAll();

  // Load: the open dialog of the mode, then the template applied (template
  // mode) or the skin loaded. True when something was loaded.
  bool Load();
  // Loads a skin file: the name as given, else under the data folders, else
  // in "DirSkinForm"; nothing when none exists. The skin is applied and a
  // name must be chosen at the next save.
  bool LoadFile(const std::string& name);
  // The default skin ("DirSkinForm"/Default.skn), or "Skin par défaut non
  // trouvé !".
  bool LoadDefaultSkin();
  // Save: asks for a name (save as) the first time and after each load;
  // otherwise writes the skin, or in template mode a template of the
  // checked controls of `window`. True when written.
  bool Save(QWidget* window, const std::vector<QWidget*>& checked);
  bool SaveAs(QWidget* window, const std::vector<QWidget*>& checked);
  // Counts the controls without a box, window by window; when there are
  // any, asks whether to save anyway (Yes saves).
  bool CheckUndefinedComponents();
  // A template's entries: window name + "." + control name.
  static std::vector<std::string> TemplateNames(const QWidget* window,
                                                const std::vector<QWidget*>& checked);

  // Every window's name, visibility, place and parent, kept at entry, and
  // given back on closing (prototype windows are told their parent
  // changed).
  void SaveWindowStates();
  void RestoreWindowStates();
  const std::vector<TWindowState>& WindowStates() const { return states_; }

 private:
  bool WriteSkin(const std::filesystem::path& file);
  bool WriteTemplate(const std::filesystem::path& file, QWidget* window,
                     const std::vector<QWidget*>& checked);
  std::filesystem::path ResolveSkinName(const std::string& name) const;

  TUserAsker& asker_;
  TSkinEditorFiles& files_;
  TSkinEditorSettings settings_;
  TSkinForm form_;
  std::filesystem::path fileName_;
  std::filesystem::path savedFile_;
  bool mustChooseName_ = true;
  bool templateMode_ = false;
  std::vector<TWindowState> states_;
};

}  // namespace zova
