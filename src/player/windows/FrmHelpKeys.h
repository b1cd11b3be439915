#pragma once

#include <QWidget>

class QTableWidget;

namespace zova {

// The keyboard help window ("frmKeyHelp", "Liste des touches du clavier"):
// a stay-on-top tool window listing every key of the player, function and
// key, by window. Keys pressed in it go to the desktop manager's dispatch,
// so the shortcuts work while it has the focus.
class TfrmHelpKeys : public QWidget {
  Q_OBJECT

 public:
  // The rows in order: function, key ("" for a section title).
  struct TRow {
    const char* function;
    const char* key;
  };
  static const TRow kRows[];
  static const int kRowCount;

  explicit TfrmHelpKeys(QWidget* parent = nullptr);
  ~TfrmHelpKeys() override;

  QTableWidget* Table() const { return table_; }
  void Retranslate();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QTableWidget* table_ = nullptr;
};

}  // namespace zova
