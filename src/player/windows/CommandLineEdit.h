#pragma once

#include <QLineEdit>
#include <functional>
#include <string>
#include <vector>

#include "player/AEAutoCompletion.h"

class QListWidget;

namespace zova {

// The console's one-line input ("EdLigneCmd") with instruction completion.
// Every change typed is analysed (the variable tree's paths are listed
// again first) and the proposals for the field being typed show in a list
// under the line; Ctrl+Space takes the first, Down and Tab the next, Up and
// Shift+Tab the previous, the caret going to the end; a change made by
// completion is not analysed again. Escape hides the list, a click on a
// proposal takes it. Ctrl+Up and Ctrl+Down walk the lines typed before
// (the history); Enter asks for the line to be executed.
class TCommandLineEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TCommandLineEdit(QWidget* parent = nullptr);
  ~TCommandLineEdit() override;

  TAEAutoCompletion& Completion() { return completion_; }
  // Answers every path of the variable tree (called on each typed change).
  void SetTargetSource(std::function<std::vector<std::string>()> source) {
    targetSource_ = std::move(source);
  }
  // The lines the history keys walk, oldest first.
  void SetHistory(const std::vector<std::string>* lines) { history_ = lines; }

  // The proposal list (a child of the window, shown under the line).
  QListWidget* Popup() const { return popup_; }
  bool PopupVisible() const;

  // Replaces the text as completion does (not analysed again).
  void SetCompletedText(const std::string& text);

 signals:
  void ExecuteRequested();

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void Typed(const QString& text);
  void ShowPopup();
  void HidePopup();
  void SelectInPopup();
  void WalkHistory(int step);

  TAEAutoCompletion completion_;
  std::function<std::vector<std::string>()> targetSource_;
  const std::vector<std::string>* history_ = nullptr;
  int historyIndex_ = -1;  // -1: not walking the history
  QListWidget* popup_ = nullptr;
  bool completing_ = false;
};

}  // namespace zova
