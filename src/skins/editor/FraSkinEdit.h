#pragma once

#include <QPointer>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <string>

#include "skins/editor/SkinEditorSettings.h"

namespace zova {

class TSkinBox;
class TSkinEditorFiles;
class TUserAsker;

// The base of the skin box editor's panels. A panel edits a working copy of
// the box (a box of the same class): LoadFromBox takes the box, SaveToBox
// gives the copy back, and the ".skb" library reads and writes the copy.
// ShowBox puts the copy into the panel's fields; each change of a field
// goes into the copy and calls BoxChanged (previews follow).
class TfraSkinEdit : public QWidget {
  Q_OBJECT

 public:
  explicit TfraSkinEdit(QWidget* parent = nullptr);
  ~TfraSkinEdit() override;

  // Where files are, the drawing program, and how questions and file
  // dialogs reach the user.
  void SetContext(const TSkinEditorSettings& settings, TUserAsker* asker, TSkinEditorFiles* files);

  virtual void LoadFromBox(const TSkinBox& box);
  virtual void SaveToBox(TSkinBox& box);
  virtual bool SaveBoxToFile(const std::filesystem::path& file, std::string* error = nullptr);
  // "Charger taille et position" unchecked: the copy keeps its place.
  virtual bool LoadBoxFromFile(const std::filesystem::path& file, bool withPlace,
                               std::string* error = nullptr);
  // The live control the box dresses (none in tests of a lone box).
  virtual void SetControl(QWidget* control) { control_ = control; }
  virtual void OnRetranslate() {}

  TSkinBox* Working() const { return working_.get(); }

 signals:
  void Changed();

 protected:
  // The copy's fields into the panel.
  virtual void ShowBox() {}
  // After a field changed the copy.
  virtual void BoxChanged();
  // True while ShowBox runs (field signals are then ignored).
  bool Showing() const { return showing_ > 0; }

  class TShowGuard {
   public:
    explicit TShowGuard(TfraSkinEdit& panel) : panel_(panel) { ++panel_.showing_; }
    ~TShowGuard() { --panel_.showing_; }
    TShowGuard(const TShowGuard&) = delete;
    TShowGuard& operator=(const TShowGuard&) = delete;

   private:
    TfraSkinEdit& panel_;
  };

  std::unique_ptr<TSkinBox> working_;
  QPointer<QWidget> control_;
  TSkinEditorSettings settings_;
  TUserAsker* asker_ = nullptr;
  TSkinEditorFiles* files_ = nullptr;

 private:
  int showing_ = 0;
};

}  // namespace zova
