/*
 * Builds a dialog of three editable combo boxes (session, audio group, channel) and fills each
 * list with the command layer's variable names under the path formed by the boxes above it. The
 * dialog starts from the command layer's current names and hands the three texts back on OK.
 * Whenever code changes box texts, filling_ is raised, so the change handlers that call Refill
 * ignore those changes and do not recurse. A text the user changes refills only the boxes below
 * it.
 */
#include "player/windows/FrmDlgAudioPath.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "common/Translate.h"
#include "player/windows/GraphiteLook.h"
#include "player/windows/PlayerCommands.h"

namespace zova {

namespace {

QString Text(const char* french) {
  return QString::fromUtf8(Tr(french));
}

std::string TextOf(const QComboBox& box) {
  return box.currentText().toStdString();
}

}  // namespace

// The starting texts are set while filling_ is raised, so no refill runs for each box; a single
// Refill(0) then lists all three and keeps those texts. If AudioPathNames gives fewer than three
// names, the remaining boxes start with empty text.
TfrmDlgAudioPath::TfrmDlgAudioPath(TPlayerCommands& commands, QWidget* parent)
    : QDialog(parent), commands_(commands) {
  setObjectName(QStringLiteral("frmDlgAudioPath"));
  setWindowTitle(Text("Edition AudioPath"));
  setStyleSheet(GraphiteDialogStyle());
  auto* form = new QFormLayout;
  static const char* const kNames[3] = {"cbbSession", "cbbAudioGroup", "cbbChannel"};
  static const char* const kLabels[3] = {"Session", "AudioGroup", "Channel"};
  for (int i = 0; i < 3; ++i) {
    boxes_[i] = new QComboBox(this);
    boxes_[i]->setObjectName(QString::fromLatin1(kNames[i]));
    boxes_[i]->setEditable(true);
    boxes_[i]->setMinimumWidth(200);
    form->addRow(Text(kLabels[i]), boxes_[i]);
  }
  // A new session or group text fills the lists below it again.
  for (int i = 0; i < 2; ++i)
    connect(boxes_[i], &QComboBox::currentTextChanged, this, [this, i] {
      // Box 0 (session) refills groups and channels, and box 1 (group) refills channels only; the
      // channel box has no handler.
      if (!filling_) Refill(i + 1);
    });
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* byDefault = buttons->addButton(Text("Defaut"), QDialogButtonBox::ResetRole);
  QPushButton* ok = buttons->addButton(Text("OK"), QDialogButtonBox::AcceptRole);
  buttons->addButton(Text("Annuler"), QDialogButtonBox::RejectRole);
  ok->setDefault(true);
  connect(byDefault, &QPushButton::clicked, this, [this] { SetDefault(); });
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    // Apply runs before accept, so the names are handed over by the time exec returns; "Annuler"
    // hands over nothing.
    Apply();
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);

  const std::vector<std::string> path = commands_.AudioPathNames();
  filling_ = true;
  for (int i = 0; i < 3 && i < static_cast<int>(path.size()); ++i)
    boxes_[i]->setEditText(QString::fromStdString(path[static_cast<size_t>(i)]));
  filling_ = false;
  Refill(0);
}

TfrmDlgAudioPath::~TfrmDlgAudioPath() = default;

// clear() wipes the text, so each box's text is read before it. The parent path joins the texts
// above it with leading slashes. For example, with session "main_session" and group "AG1", the
// channel box is listed from "/main_session/AG1", while the session box uses an empty parent.
void TfrmDlgAudioPath::Refill(int level) {
  filling_ = true;
  for (int i = level; i < 3; ++i) {
    QComboBox& box = *boxes_[i];
    const QString text = box.currentText();
    std::string parent;
    bool known = true;
    for (int up = 0; up < i; ++up) {
      // The text above must name one of its list's entries.
      known = known && boxes_[up]->findText(boxes_[up]->currentText()) >= 0;
      parent += "/" + TextOf(*boxes_[up]);
    }
    box.clear();
    // A box above whose text is not in its own list leaves this box with no list and no text.
    if (!known) {
      box.setEditText(QString());
      continue;
    }
    for (const std::string& name : commands_.VariableNames(parent))
      box.addItem(QString::fromStdString(name));
    // When the saved text is in the new list, it is selected. Otherwise, index -1 blanks the edit
    // field and setEditText puts the text back, so a name that is not listed survives.
    const int index = box.findText(text);
    box.setCurrentIndex(index);
    if (index < 0) box.setEditText(text);
  }
  filling_ = false;
}

void TfrmDlgAudioPath::SetDefault() {
  // All three texts change under filling_, so no intermediate refill mixes the new session with
  // the old group; Refill(0) then lists all three under the new names.
  filling_ = true;
  boxes_[0]->setEditText(QStringLiteral("main_session"));
  boxes_[1]->setEditText(QStringLiteral("AG1"));
  boxes_[2]->setEditText(QStringLiteral("A"));
  filling_ = false;
  Refill(0);
}

void TfrmDlgAudioPath::Apply() {
  commands_.SetAudioPathNames(TextOf(*boxes_[0]), TextOf(*boxes_[1]), TextOf(*boxes_[2]));
}

}  // namespace zova
