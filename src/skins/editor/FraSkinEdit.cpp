/*
 * Keeps the panel's working copy of a box and moves it between the original box and .skb files;
 * ShowBox always runs under a TShowGuard, so field signals raised while it fills the fields are
 * ignored.
 */
#include "skins/editor/FraSkinEdit.h"

#include "skins/box/SkinBox.h"
#include "skins/editor/SkinBoxLibrary.h"

namespace zova {

TfraSkinEdit::TfraSkinEdit(QWidget* parent) : QWidget(parent) {}

TfraSkinEdit::~TfraSkinEdit() = default;

void TfraSkinEdit::SetContext(const TSkinEditorSettings& settings, TUserAsker* asker,
                              TSkinEditorFiles* files) {
  settings_ = settings;
  asker_ = asker;
  files_ = files;
}

void TfraSkinEdit::LoadFromBox(const TSkinBox& box) {
  std::unique_ptr<TMetaSkinBox> copy = box.Clone();
  working_.reset(dynamic_cast<TSkinBox*>(copy.release()));
  // The guard is a counter, so a derived ShowBox can take its own guard inside this one.
  TShowGuard guard(*this);
  ShowBox();
}

void TfraSkinEdit::SaveToBox(TSkinBox& box) {
  if (!working_) return;
  const std::string name = box.Name;
  // Assign copies every value, so the name is saved first and restored: the target keeps its own
  // name.
  box.Assign(*working_);
  box.Name = name;
}

bool TfraSkinEdit::SaveBoxToFile(const std::filesystem::path& file, std::string* error) {
  return working_ && TSkinBoxLibrary::Save(*working_, file, error);
}

bool TfraSkinEdit::LoadBoxFromFile(const std::filesystem::path& file, bool withPlace,
                                   std::string* error) {
  // With no working copy, or when the library fails, the fields stay as they were.
  if (!working_ || !TSkinBoxLibrary::Load(file, *working_, withPlace, error)) return false;
  {
    TShowGuard guard(*this);
    ShowBox();
  }
  BoxChanged();
  return true;
}

void TfraSkinEdit::BoxChanged() {
  emit Changed();
}

}  // namespace zova
