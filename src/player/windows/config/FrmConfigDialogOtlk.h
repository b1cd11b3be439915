#pragma once

#include <QDialog>
#include <QIcon>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolBox;

namespace zova {

class TZoConfigFrame;
struct TConfigPageContext;

// The options dialog ("Options"): an Outlook-style bar on the left (one tab
// per group of the page registry, each listing its items with their icons)
// and the page of the chosen item in the client panel. A page is created
// when its item is chosen, saved and freed when another item is chosen or
// the dialog closes with "OK"; "Annuler" skips saving the page on screen
// only (pages left before were saved when they were left).
class TfrmConfigDialogOtlk : public QDialog {
  Q_OBJECT

 public:
  TfrmConfigDialogOtlk(TConfigPageContext& context, QWidget* parent = nullptr);
  ~TfrmConfigDialogOtlk() override;

  // Prepare, the modal loop, then Finish: true for "OK".
  bool Execute();
  // The steps of Execute, for callers that run the loop themselves: the
  // first tab's first page shown; then the current page saved when
  // confirmed and freed in every case.
  void Prepare();
  bool Finish(bool confirmed);

  // Saves and frees the current page, then creates the page of the active
  // tab's item. False when the item names no registered page.
  bool SelectItem(const std::string& item);
  // Rebuilds the bar from the registry when its registrations changed
  // (the pages registered again in another language).
  void RebuildBar();
  void Retranslate();

  TZoConfigFrame* CurrentPage() const { return page_; }
  QToolBox* Bar() const { return bar_; }
  QWidget* ClientPanel() const { return client_; }
  // The item icons, by image index.
  const std::vector<QIcon>& ImageList() const { return icons_; }

 protected:
  bool event(QEvent* event) override;

 private:
  void FreePage(bool save);
  std::string ActiveGroup() const;

  TConfigPageContext& context_;
  QToolBox* bar_;
  QWidget* client_;
  QLabel* lblHint_;
  QLabel* lblTitle_;
  QPushButton* btnOk_;
  QPushButton* btnCancel_;
  TZoConfigFrame* page_ = nullptr;
  std::vector<std::string> groups_;
  std::vector<QIcon> icons_;
  std::string barContent_;  // the registrations the bar was built from
};

// The dialog's holder (the shell window's component): creates the dialog on
// first use, keeps it, and translates it again when the language changes.
class TConfigDialogOutlook {
 public:
  explicit TConfigDialogOutlook(TConfigPageContext& context, QWidget* parent = nullptr);
  ~TConfigDialogOutlook();

  bool Execute();
  void Retranslate();
  // The dialog, created on first use.
  TfrmConfigDialogOtlk& Dialog();
  bool Created() const { return dialog_ != nullptr; }

 private:
  TConfigPageContext& context_;
  QWidget* parent_;
  std::unique_ptr<TfrmConfigDialogOtlk> dialog_;
};

}  // namespace zova
