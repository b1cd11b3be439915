/*
 * Edits a skin file's descriptive info in a modal dialog: author, file version, optional date and
 * time, description and compression level, plus read-only lines for format version, file name and
 * current size. Execute calls Prepare to copy a TSkinFileInfo into the fields, runs the dialog,
 * and only on acceptance writes the fields back through Confirm. Date and time travel as strings
 * in the locale's short date and long time formats, and the same formats are used for parsing,
 * display and writing so that a value round-trips. OnRetranslate builds every text, including
 * those that depend on file_ and formatVersion_, so it must run again after Prepare changes them.
 */
#include "skins/editor/DlgSkinFormInfo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "common/FunLib.h"
#include "common/Translate.h"
#include "skins/form/FormatText.h"
#include "skins/form/MetaSkinFormFile.h"

namespace zova {

namespace {

// Tr returns UTF-8 bytes for the French source text, so they are decoded as UTF-8 here.
QString Text(const char* french) {
  return QString::fromUtf8(Tr(french));
}

// Shared by Prepare, Confirm and the date picker's display format, so a date written by Confirm
// parses back in Prepare.
QString DateFormat() {
  return QLocale().dateFormat(QLocale::ShortFormat);
}
QString TimeFormat() {
  return QLocale().timeFormat(QLocale::LongFormat);
}

}  // namespace

TDlgSkinFormInfo::TDlgSkinFormInfo(QWidget* parent) : QDialog(parent) {
  setObjectName("DlgSkinFormInfo");
  auto* form = new QFormLayout;
  lblAuthor_ = new QLabel;
  edtAuthor_ = new QLineEdit;
  edtAuthor_->setObjectName("edtAuthor");
  // Fills the author field with the current user name given by TMetaSkinFormFile.
  auto* me = new QPushButton(QStringLiteral("me"));
  me->setFixedWidth(44);
  btnMe_ = me;
  auto* author = new QHBoxLayout;
  author->addWidget(edtAuthor_, 1);
  author->addWidget(me);
  form->addRow(lblAuthor_, author);
  lblVersion_ = new QLabel;
  edtFileVersion_ = new QLineEdit;
  edtFileVersion_->setObjectName("edtFileVersion");
  form->addRow(lblVersion_, edtFileVersion_);
  lblDate_ = new QLabel;
  cbxDate_ = new QCheckBox;
  dtpDate_ = new QDateEdit;
  dtpDate_->setObjectName("dtpDate");
  dtpDate_->setCalendarPopup(true);
  lblTime_ = new QLabel;
  cbxTime_ = new QCheckBox;
  dtpTime_ = new QTimeEdit;
  dtpTime_->setObjectName("dtpTime");
  // Sets both pickers to the current moment and checks both boxes, which also enables the pickers
  // through the toggled connections.
  auto* now = new QPushButton(QStringLiteral("!"));
  now->setFixedWidth(32);
  btnNow_ = now;
  auto* when = new QHBoxLayout;
  when->addWidget(cbxDate_);
  when->addWidget(dtpDate_);
  when->addSpacing(10);
  when->addWidget(lblTime_);
  when->addWidget(cbxTime_);
  when->addWidget(dtpTime_);
  when->addWidget(now);
  when->addStretch();
  form->addRow(lblDate_, when);
  lblDesc_ = new QLabel;
  memDesc_ = new QPlainTextEdit;
  memDesc_->setObjectName("memDesc");
  memDesc_->setMinimumHeight(110);
  form->addRow(lblDesc_, memDesc_);
  lblCompression_ = new QLabel;
  cmbCompressionLevel_ = new QComboBox;
  cmbCompressionLevel_->setObjectName("cmbCompressionLevel");
  // Four placeholder items whose texts OnRetranslate fills; an item's index is the compression
  // level that Confirm stores.
  cmbCompressionLevel_->addItems({QString(), QString(), QString(), QString()});
  form->addRow(lblCompression_, cmbCompressionLevel_);
  lblFormatVersion_ = new QLabel;
  lblFormatVersion_->setObjectName("lblFormatVersion");
  lblFilename_ = new QLabel;
  lblFilename_->setObjectName("lblFilename");
  lblInfoSize_ = new QLabel;
  lblInfoSize_->setObjectName("lblInfoSize");
  form->addRow(lblFormatVersion_);
  form->addRow(lblFilename_);
  form->addRow(lblInfoSize_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8(Tr("Annuler")));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  setMinimumWidth(520);

  connect(me, &QPushButton::clicked, this, [this] {
    edtAuthor_->setText(QString::fromStdString(TMetaSkinFormFile::CurrentUserName()));
  });
  connect(now, &QPushButton::clicked, this, [this] {
    const QDateTime t = QDateTime::currentDateTime();
    dtpDate_->setDate(t.date());
    dtpTime_->setTime(t.time());
    cbxDate_->setChecked(true);
    cbxTime_->setChecked(true);
  });
  // Prepare still sets the enabled state directly, because setChecked emits toggled only when the
  // checked state actually changes.
  connect(cbxDate_, &QCheckBox::toggled, dtpDate_, &QWidget::setEnabled);
  connect(cbxTime_, &QCheckBox::toggled, dtpTime_, &QWidget::setEnabled);
  dtpDate_->setDisplayFormat(DateFormat());
  dtpTime_->setDisplayFormat(TimeFormat());
  // At construction file_ is empty, so the title reads "(aucune)" and the size line shows only its
  // label.
  OnRetranslate();
}

TDlgSkinFormInfo::~TDlgSkinFormInfo() = default;

void TDlgSkinFormInfo::OnRetranslate() {
  lblAuthor_->setText(Text("Auteur"));
  edtAuthor_->setToolTip(Text("Auteur du skin (si plusieurs, séparez les par des virgules)"));
  lblVersion_->setText(Text("Version"));
  edtFileVersion_->setToolTip(Text("Version du skin"));
  lblDate_->setText(Text("Date"));
  dtpDate_->setToolTip(Text("Date de création du skin"));
  lblTime_->setText(Text("Heure"));
  dtpTime_->setToolTip(Text("Heure de création du skin"));
  lblDesc_->setText(Text("Historique et description"));
  lblCompression_->setText(Text("Compression"));
  const char* levels[] = {"Aucune", "Minimum", "Par defaut", "Maximum"};
  for (int i = 0; i < 4; ++i) cmbCompressionLevel_->setItemText(i, Text(levels[i]));
  lblFormatVersion_->setText(Text("Version de format :") + QStringLiteral(" ") +
                             QString::fromStdString(formatVersion_));
  const QString stem = QString::fromStdString(file_.stem().string());
  setWindowTitle(file_.empty() ? Text("Propriété du Skin (aucune)")
                               : QString::fromStdString(FormatText(Tr("Propriétés du Skin [%s]"),
                                                                   {stem.toStdString()})));
  const QString prefix = Text("Fichier :") + QStringLiteral(" ");
  // Space left for the path is the dialog width minus a 50 px margin minus the prefix width, with
  // a floor of 60 px; for example, a width of 520 and a 60 px prefix leave 410 px, and a longer
  // path is cut in the middle.
  const int room =
      std::max(60, width() - 50 - QFontMetrics(lblFilename_->font()).horizontalAdvance(prefix));
  lblFilename_->setText(
      prefix + QFontMetrics(lblFilename_->font())
                   .elidedText(QString::fromStdString(file_.string()), Qt::ElideMiddle, room));
  // No size is computed when there is no file.
  lblInfoSize_->setText(
      Text("Taille actuelle : ") +
      QString::fromStdString(file_.empty() ? std::string() : FormatFileSize(file_, false)));
}

void TDlgSkinFormInfo::Prepare(const TSkinFileInfo& info, const std::filesystem::path& file) {
  file_ = file;
  formatVersion_ = info.FormatVersion;
  edtAuthor_->setText(QString::fromStdString(info.Author));
  edtFileVersion_->setText(QString::fromStdString(info.FileVersion));
  // An empty or unparseable date is invalid, which leaves the box unchecked and the picker
  // disabled, with today shown as a starting value.
  const QDate date = QDate::fromString(QString::fromStdString(info.Date), DateFormat());
  cbxDate_->setChecked(date.isValid());
  dtpDate_->setEnabled(date.isValid());
  dtpDate_->setDate(date.isValid() ? date : QDate::currentDate());
  const QTime time = QTime::fromString(QString::fromStdString(info.Time), TimeFormat());
  cbxTime_->setChecked(time.isValid());
  dtpTime_->setEnabled(time.isValid());
  dtpTime_->setTime(time.isValid() ? time : QTime::currentTime());
  memDesc_->setPlainText(QString::fromStdString(info.Description));
  // Levels above 3 show as the last item, "Maximum".
  cmbCompressionLevel_->setCurrentIndex(std::min<int>(info.CompressionLevel, 3));
  OnRetranslate();
}

void TDlgSkinFormInfo::Confirm(TSkinFileInfo& info) const {
  info.Author = edtAuthor_->text().toStdString();
  info.FileVersion = edtFileVersion_->text().toStdString();
  // An unchecked box stores an empty string, which Prepare reads back as invalid and therefore
  // unchecked.
  info.Date = cbxDate_->isChecked() ? dtpDate_->date().toString(DateFormat()).toStdString() : "";
  info.Time = cbxTime_->isChecked() ? dtpTime_->time().toString(TimeFormat()).toStdString() : "";
  info.Description = memDesc_->toPlainText().toStdString();
  // currentIndex is -1 when nothing is selected; the max turns that into level 0.
  info.CompressionLevel = static_cast<uint8_t>(std::max(0, cmbCompressionLevel_->currentIndex()));
}

bool TDlgSkinFormInfo::Execute(TSkinFileInfo& info, const std::filesystem::path& file) {
  Prepare(info, file);
  // On rejection or close, Confirm is skipped, so the caller's info stays unchanged and false is
  // returned.
  if (exec() != QDialog::Accepted) return false;
  Confirm(info);
  return true;
}

}  // namespace zova
