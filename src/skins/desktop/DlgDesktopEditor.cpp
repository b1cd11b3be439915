/*
 * Builds and drives the layout editor dialog. The constructor creates the widgets, lays them out
 * and wires each field to a TLayoutEditorModel setter through a guard that does nothing while
 * `showing_` is set. Prepare must run before exec: it makes a fresh model from the layout, fills
 * the skin combo and the window list, then selects the first row so that ShowSelected copies the
 * model's view into the fields. Edits flow from the widgets into the model, and ShowSelected flows
 * the other way under `showing_` so its own setText and setChecked calls do not echo back. Confirm
 * checks the trimmed name and keeps model_->Result before accepting, and ExecuteLayoutEditor
 * copies that result out only when the dialog is accepted.
 */
#include "skins/desktop/DlgDesktopEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/Translate.h"
#include "common/UserMessage.h"
#include "skins/desktop/DesktopStore.h"

namespace zova {

namespace {

// Hands the translated text to Qt widgets, decoding it as UTF-8.
QString T(const char* text) {
  return QString::fromUtf8(Tr(text));
}
std::string Std(const QString& text) {
  return text.toStdString();
}

// Sets the object name and returns the same pointer, so a widget can be created and named in one
// expression; every name passed here is a plain ASCII literal.
template <class W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

}  // namespace

TfrmDlgDesktopEditor::TfrmDlgDesktopEditor(QWidget* parent) : QDialog(parent) {
  setObjectName("frmDlgDesktopEditor");
  setModal(true);

  lblName_ = new QLabel(this);
  edtName_ = Named(new QLineEdit(this), "edtName");
  lblName_->setBuddy(edtName_);
  cbxUseSkin_ = Named(new QCheckBox(this), "cbxUseSkin");
  cmbSkin_ = Named(new QComboBox(this), "cmbSkin");
  cmbSkin_->setMinimumWidth(150);

  lsvWindows_ = Named(new QListWidget(this), "lsvWindows");
  lsvWindows_->setMinimumWidth(170);

  pnlWin_ = Named(new QGroupBox(this), "pnlWin");
  // grpWin_ is the same object as pnlWin_, which is declared as a QWidget; the cast gives
  // ShowSelected access to setTitle.
  grpWin_ = static_cast<QGroupBox*>(pnlWin_);
  rbtShow_ = Named(new QRadioButton(pnlWin_), "rbtShow");
  rbtHide_ = Named(new QRadioButton(pnlWin_), "rbtHide");
  cbxSetPos_ = Named(new QCheckBox(pnlWin_), "cbxSetPos");
  lblX_ = new QLabel(pnlWin_);
  edtLeft_ = Named(new QLineEdit(pnlWin_), "edtLeft");
  cmbPosHoriAlign_ = Named(new QComboBox(pnlWin_), "cmbPosHoriAlign");
  lblY_ = new QLabel(pnlWin_);
  edtTop_ = Named(new QLineEdit(pnlWin_), "edtTop");
  cmbPosVertAlign_ = Named(new QComboBox(pnlWin_), "cmbPosVertAlign");
  btnGetCurPos_ = Named(new QPushButton(pnlWin_), "btnGetCurPos");
  cbxSetSize_ = Named(new QCheckBox(pnlWin_), "cbxSetSize");
  lblWidth_ = new QLabel(pnlWin_);
  edtWidth_ = Named(new QLineEdit(pnlWin_), "edtWidth");
  lblHeight_ = new QLabel(pnlWin_);
  edtHeight_ = Named(new QLineEdit(pnlWin_), "edtHeight");
  btnGetCurSize_ = Named(new QPushButton(pnlWin_), "btnGetCurSize");
  // The four numeric fields share one width and right alignment so their digits line up.
  for (QLineEdit* e : {edtLeft_, edtTop_, edtWidth_, edtHeight_}) {
    e->setFixedWidth(56);
    e->setAlignment(Qt::AlignRight);
  }
  lblLeave_ = new QLabel(this);
  lblLeave_->setAlignment(Qt::AlignCenter);
  lblLeave_->setWordWrap(true);

  btnOk_ = Named(new QPushButton(this), "btnOk");
  btnCancel_ = Named(new QPushButton(this), "btnCancel");
  btnOk_->setDefault(true);

  // Settings of the selected window.
  auto* grid = new QGridLayout(pnlWin_);
  // Column 0 holds the labels, column 1 the edits, column 2 the alignment combos, and column 3 the
  // "actuelle" buttons, each spanning two rows. The stretch on column 5 pushes everything to the
  // left, and the stretch on row 7 keeps the rows at the top.
  grid->setHorizontalSpacing(8);
  auto* showRow = new QHBoxLayout;
  showRow->addWidget(rbtShow_);
  showRow->addWidget(rbtHide_);
  showRow->addStretch();
  grid->addLayout(showRow, 0, 0, 1, 6);
  grid->addWidget(cbxSetPos_, 1, 0, 1, 6);
  grid->addWidget(lblX_, 2, 0, Qt::AlignRight);
  grid->addWidget(edtLeft_, 2, 1);
  grid->addWidget(cmbPosHoriAlign_, 2, 2);
  grid->addWidget(lblY_, 3, 0, Qt::AlignRight);
  grid->addWidget(edtTop_, 3, 1);
  grid->addWidget(cmbPosVertAlign_, 3, 2);
  grid->addWidget(btnGetCurPos_, 2, 3, 2, 1, Qt::AlignVCenter);
  grid->addWidget(cbxSetSize_, 4, 0, 1, 6);
  grid->addWidget(lblWidth_, 5, 0, Qt::AlignRight);
  grid->addWidget(edtWidth_, 5, 1);
  grid->addWidget(lblHeight_, 6, 0, Qt::AlignRight);
  grid->addWidget(edtHeight_, 6, 1);
  grid->addWidget(btnGetCurSize_, 5, 3, 2, 1, Qt::AlignVCenter);
  grid->setColumnStretch(5, 1);
  grid->setRowStretch(7, 1);

  auto* top = new QHBoxLayout;
  top->addWidget(lblName_);
  top->addWidget(edtName_, 1);
  top->addSpacing(16);
  top->addWidget(cbxUseSkin_);
  top->addWidget(cmbSkin_);

  auto* right = new QVBoxLayout;
  right->addWidget(pnlWin_, 1);
  right->addWidget(lblLeave_, 1);

  auto* middle = new QHBoxLayout;
  middle->addWidget(lsvWindows_);
  middle->addLayout(right, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOk_);
  buttons->addWidget(btnCancel_);

  auto* main = new QVBoxLayout(this);
  main->addLayout(top);
  main->addLayout(middle, 1);
  main->addLayout(buttons);

  // Fills the alignment combos as well as the texts; it must run before any handler casts their
  // currentIndex.
  OnRetranslate();

  // itemChanged fires when a row's check box is toggled, and ItemChanged then copies every row's
  // state to the model.
  connect(lsvWindows_, &QListWidget::currentRowChanged, this, [this] { RowChanged(); });
  connect(lsvWindows_, &QListWidget::itemChanged, this, [this] { ItemChanged(); });
  // Wraps a model setter so it runs only once a model exists and no programmatic refresh is under
  // way. Without the guard, Prepare and ShowSelected would write their own display values back
  // into the model.
  auto guarded = [this](auto&& apply) {
    return [this, apply] {
      if (!showing_ && model_) apply();
    };
  };
  // Only rbtShow_ is connected. The two radio buttons share a parent and are auto-exclusive, so
  // choosing rbtHide_ unchecks rbtShow_, and its toggled signal sends SetVisible(false).
  connect(rbtShow_, &QRadioButton::toggled, this,
          guarded([this] { model_->SetVisible(rbtShow_->isChecked()); }));
  connect(cbxSetPos_, &QCheckBox::toggled, this,
          guarded([this] { model_->SetSetPos(cbxSetPos_->isChecked()); }));
  connect(cbxSetSize_, &QCheckBox::toggled, this,
          guarded([this] { model_->SetSetSize(cbxSetSize_->isChecked()); }));
  // The current alignment is sent with each text, so the model reads X from the chosen edge.
  // Changing only the combo sends nothing; the alignment reaches the model with the next edit of
  // the field.
  connect(edtLeft_, &QLineEdit::textChanged, this, guarded([this] {
            // The cast relies on the combo items (filled in OnRetranslate) being in the same order
            // as the enum values.
            model_->EditX(Std(edtLeft_->text()), static_cast<TLayoutEditorModel::THorzAlign>(
                                                     cmbPosHoriAlign_->currentIndex()));
          }));
  connect(edtTop_, &QLineEdit::textChanged, this, guarded([this] {
            model_->EditY(Std(edtTop_->text()), static_cast<TLayoutEditorModel::TVertAlign>(
                                                    cmbPosVertAlign_->currentIndex()));
          }));
  connect(edtWidth_, &QLineEdit::textChanged, this,
          guarded([this] { model_->EditWidth(Std(edtWidth_->text())); }));
  connect(edtHeight_, &QLineEdit::textChanged, this,
          guarded([this] { model_->EditHeight(Std(edtHeight_->text())); }));
  // activated fires only on a user choice, so picking a skin ticks "use skin", while Prepare's
  // setCurrentIndex leaves the check box alone.
  connect(cmbSkin_, &QComboBox::activated, this, [this] { cbxUseSkin_->setChecked(true); });
  // Asks the model for the window's current place relative to the chosen edges. The setText calls
  // then raise textChanged, and because showing_ is clear the guarded handlers pass the new values
  // to the model.
  connect(btnGetCurPos_, &QPushButton::clicked, this, [this] {
    int x = 0, y = 0;
    if (!model_ ||
        !model_->CurrentPosition(
            static_cast<TLayoutEditorModel::THorzAlign>(cmbPosHoriAlign_->currentIndex()),
            static_cast<TLayoutEditorModel::TVertAlign>(cmbPosVertAlign_->currentIndex()), x, y))
      return;
    edtLeft_->setText(QString::number(x));
    edtTop_->setText(QString::number(y));
  });
  // Works like the position button, but for the size: the new texts reach the model through
  // EditWidth and EditHeight.
  connect(btnGetCurSize_, &QPushButton::clicked, this, [this] {
    int w = 0, h = 0;
    if (!model_ || !model_->CurrentSize(w, h)) return;
    edtWidth_->setText(QString::number(w));
    edtHeight_->setText(QString::number(h));
  });
  connect(btnOk_, &QPushButton::clicked, this, [this] { Confirm(); });
  // Cancel keeps the model, but Prepare clears both the model and the result before the next run.
  connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmDlgDesktopEditor::~TfrmDlgDesktopEditor() = default;

void TfrmDlgDesktopEditor::OnRetranslate() {
  setWindowTitle(T("Editeur de disposition des fenêtres"));
  lblName_->setText(T("Nom"));
  cbxUseSkin_->setText(T("Utiliser le skin"));
  rbtShow_->setText(T("Afficher"));
  rbtHide_->setText(T("Masquer"));
  cbxSetPos_->setText(T("Position"));
  lblX_->setText(T("X"));
  lblY_->setText(T("Y"));
  // currentIndex is -1 on an empty combo, as in the first call from the constructor, so std::max
  // selects the first item then. Otherwise the user's choice survives the rebuild.
  const int horz = cmbPosHoriAlign_->currentIndex(), vert = cmbPosVertAlign_->currentIndex();
  const bool wasShowing = showing_;
  // Raised around the rebuild and restored to its earlier value, so a call made during Prepare or
  // ShowSelected leaves their state unchanged.
  showing_ = true;
  cmbPosHoriAlign_->clear();
  cmbPosHoriAlign_->addItems({T("Gauche"), T("Droite")});
  cmbPosHoriAlign_->setCurrentIndex(std::max(0, horz));
  cmbPosVertAlign_->clear();
  cmbPosVertAlign_->addItems({T("Haut"), T("Bas")});
  cmbPosVertAlign_->setCurrentIndex(std::max(0, vert));
  showing_ = wasShowing;
  btnGetCurPos_->setText(T("actuelle"));
  cbxSetSize_->setText(T("Taille"));
  lblWidth_->setText(T("Largeur"));
  lblHeight_->setText(T("Hauteur"));
  btnGetCurSize_->setText(T("actuelle"));
  lblLeave_->setText(T("Laissez cette fenetre telle quelle"));
  btnOk_->setText(T("OK"));
  btnCancel_->setText(T("Annuler"));
}

void TfrmDlgDesktopEditor::Prepare(const std::string& name, const TDesktopInfo& layout,
                                   bool nameFixed, const QRect& area,
                                   TLayoutEditorModel::TWindowOf windowOf,
                                   const std::vector<std::string>& skins, bool skinsListed) {
  // Kept set while filling, so the setCheckState calls below, which raise itemChanged, are ignored
  // by ItemChanged.
  showing_ = true;
  // Replaces any earlier model; every edit from now on works on this copy of the layout.
  model_ = std::make_unique<TLayoutEditorModel>(layout, nameFixed, area, std::move(windowOf));
  // Cleared so that a cancelled run never leaves an earlier result readable.
  resultName_.clear();
  result_ = TDesktopInfo{};

  cmbSkin_->clear();
  for (const std::string& s : skins) cmbSkin_->addItem(QString::fromStdString(s));
  cbxUseSkin_->setEnabled(skinsListed);
  cmbSkin_->setEnabled(skinsListed);
  const QString skin = QString::fromStdString(model_->SkinName());
  const int at = cmbSkin_->findText(skin);
  // findText returns -1 when there is no exact match. For example, with skins {"A", "B"} and a
  // layout skin "C", "C" is appended at index 2 and selected. An empty skin name leaves the first
  // listed skin current.
  if (at >= 0)
    cmbSkin_->setCurrentIndex(at);
  else if (!skin.isEmpty()) {
    // A layout's skin that is not installed stays its choice.
    cmbSkin_->addItem(skin);
    cmbSkin_->setCurrentIndex(cmbSkin_->count() - 1);
  }
  // The check box follows UsesSkin and does not depend on whether the skin was found.
  cbxUseSkin_->setChecked(model_->UsesSkin());

  edtName_->setText(QString::fromStdString(name));
  // A fixed name is read-only, but Confirm still checks it.
  edtName_->setReadOnly(nameFixed);

  lsvWindows_->clear();
  // One checkable row per model row, and all rows start checked.
  for (int i = 0; i < model_->RowCount(); ++i) {
    auto* item = new QListWidgetItem(QString::fromStdString(model_->RowCaption(i)), lsvWindows_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
  }
  // Hidden until ShowSelected decides what the selected row needs.
  pnlWin_->setVisible(false);
  lblLeave_->setVisible(false);
  showing_ = false;
  // After clear the current row is -1, so setting row 0 emits currentRowChanged and RowChanged
  // runs. The explicit call below covers an empty list, where no signal fires.
  if (model_->RowCount() > 0) lsvWindows_->setCurrentRow(0);
  RowChanged();
  // Shown after the dialog is filled, while the skin choice is already disabled.
  if (!skinsListed)
    TUserMessage::Show(Tr("Erreur de chargement des skin disponibles dans la liste !"),
                       Std(windowTitle()));
}

void TfrmDlgDesktopEditor::RowChanged() {
  if (!model_) return;
  // currentRow is -1 when nothing is selected, and that value is passed on as-is.
  model_->SelectRow(lsvWindows_->currentRow());
  ShowSelected();
}

void TfrmDlgDesktopEditor::ItemChanged() {
  if (!model_ || showing_) return;
  // Walks only the rows that exist both in the list and in the model.
  for (int i = 0; i < lsvWindows_->count() && i < model_->RowCount(); ++i)
    model_->SetRowChecked(i, lsvWindows_->item(i)->checkState() == Qt::Checked);
  ShowSelected();
}

void TfrmDlgDesktopEditor::ShowSelected() {
  const TLayoutEditorModel::TView v = model_->View();
  const bool selected = model_->SelectedRow() >= 0;
  pnlWin_->setVisible(v.PanelVisible);
  // The "leave as is" label appears only for a selected row whose panel the model hides. With no
  // selection, both the panel and the label are hidden.
  lblLeave_->setVisible(selected && !v.PanelVisible);
  if (!v.PanelVisible) return;
  // Keeps the setText, setChecked and setCurrentIndex calls below from reaching the guarded
  // setters.
  showing_ = true;
  grpWin_->setTitle(QString::fromStdString(model_->RowCaption(model_->SelectedRow())));
  rbtShow_->setChecked(v.Visible);
  rbtHide_->setChecked(!v.Visible);
  for (QWidget* w : {static_cast<QWidget*>(cbxSetPos_), static_cast<QWidget*>(lblX_),
                     static_cast<QWidget*>(edtLeft_), static_cast<QWidget*>(cmbPosHoriAlign_),
                     static_cast<QWidget*>(lblY_), static_cast<QWidget*>(edtTop_),
                     static_cast<QWidget*>(cmbPosVertAlign_), static_cast<QWidget*>(btnGetCurPos_)})
    w->setEnabled(v.PosEnabled);
  cbxSetPos_->setChecked(v.SetPos);
  edtLeft_->setText(QString::fromStdString(v.X));
  edtTop_->setText(QString::fromStdString(v.Y));
  // Applied after the texts; under showing_ the order does not matter, because nothing is sent to
  // the model.
  cmbPosHoriAlign_->setCurrentIndex(v.HorzAlign);
  cmbPosVertAlign_->setCurrentIndex(v.VertAlign);
  for (QWidget* w : {static_cast<QWidget*>(cbxSetSize_), static_cast<QWidget*>(lblWidth_),
                     static_cast<QWidget*>(edtWidth_), static_cast<QWidget*>(lblHeight_),
                     static_cast<QWidget*>(edtHeight_), static_cast<QWidget*>(btnGetCurSize_)})
    w->setEnabled(v.SizeEnabled);
  cbxSetSize_->setChecked(v.SetSize);
  edtWidth_->setText(QString::fromStdString(v.Width));
  edtHeight_->setText(QString::fromStdString(v.Height));
  showing_ = false;
}

bool TfrmDlgDesktopEditor::Confirm() {
  if (!model_) return false;
  // The name is trimmed here, as CheckName expects a name without surrounding blanks.
  const std::string name = Std(edtName_->text().trimmed());
  if (std::string why = TDesktopStore::CheckName(name); !why.empty()) {
    TUserMessage::Show(why, Std(windowTitle()));
    edtName_->setFocus();
    return false;
  }
  resultName_ = name;
  // Uses the combo text, which can be a skin that is not installed but was kept by Prepare.
  result_ = model_->Result(name, cbxUseSkin_->isChecked(), Std(cmbSkin_->currentText()));
  accept();
  return true;
}

bool ExecuteLayoutEditor(TfrmDlgDesktopEditor& dialog, std::string& name, TDesktopInfo& layout,
                         bool nameFixed, const QRect& area, TLayoutEditorModel::TWindowOf windowOf,
                         const std::vector<std::string>& skins, bool skinsListed) {
  dialog.Prepare(name, layout, nameFixed, area, std::move(windowOf), skins, skinsListed);
  // When the dialog is not accepted, `name` and `layout` are left untouched.
  if (dialog.exec() != QDialog::Accepted) return false;
  name = dialog.ResultName();
  // The entries keep their window kinds and windows (they are copies).
  TDesktopInfo result = dialog.ResultLayout();
  // The confirmed name is also stored in the layout.
  result.Name = name;
  layout = std::move(result);
  return true;
}

}  // namespace zova
