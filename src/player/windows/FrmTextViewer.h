#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;

namespace zova {

// The text viewer ("Text info"): a read-only text with "Copier tout",
// which copies the whole text to the clipboard, and "Fermer".
class TfrmTextViewer : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmTextViewer(QWidget* parent = nullptr);
  ~TfrmTextViewer() override;

  void SetText(const QString& text);
  QString Text() const;
  void CopyAll();

 private:
  QPlainTextEdit* text_ = nullptr;
};

}  // namespace zova
