/*
 * Edits the skin of a set of application windows. The dialog has a dark tool bar, a tab per window
 * over an editing panel, and a side panel listing the shown window's controls with their skin
 * boxes, a preview, position and size fields and anchor choices. The state lives in a
 * TSkinFormEditorModel that Start creates; the dialog shows it and forwards edits, always naming
 * the shown window (shown_) and the control selected in the list. Execute runs Start, exec and
 * Finish in that order: Start saves the windows' states and hides them, ShowTab reparents one
 * window into the editing panel, and Finish hides them again and restores their states. The flags
 * filling_ and reentry_ keep signals fired by the dialog's own updates from being taken as user
 * edits.
 */
#include "skins/editor/DlgSkinFormEditor.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/Translate.h"
#include "common/UserAsker.h"
#include "skins/box/Anchors.h"
#include "skins/box/BitmapCanvas.h"
#include "skins/box/SkinBox.h"
#include "skins/editor/DlgSkinFormInfo.h"
#include "skins/editor/FrmSkinBoxEditor.h"
#include "skins/editor/SkinColorSquare.h"
#include "skins/editor/SkinEditorFiles.h"
#include "skins/form/ProtoDeskForm.h"

namespace zova {

namespace {

// Passes a French source text through Tr and converts the result from UTF-8.
QString Text(const char* french) {
  return QString::fromUtf8(Tr(french));
}

// ColorToRGB first, then red from the low byte, green from the next and blue from the third:
// 8388608 (0x800000) gives (0, 0, 128).
QColor ToQColor(TColor color) {
  const TColor rgb = ColorToRGB(color);
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// Size of the skin box preview; the side panel below has a fixed width.
constexpr QSize kPreview(168, 112);
constexpr int kSideWidth = 420;
// Indexes of the four place fields in lblField_, edtField_ and trbField_. The constructor's group
// loop relies on the position group getting 0 and 1 and the size group 2 and 3.
enum { fLeft, fTop, fWidth, fHeight };

// The box's look on white, shrunk to an icon.
QIcon BoxIcon(const TSkinBoxBase* box) {
  // Only a TSkinBox draws its preview; any other box kind gives a plain white icon.
  const auto* placed = dynamic_cast<const TSkinBox*>(box);
  QImage icon(16, 16, QImage::Format_RGB32);
  icon.fill(Qt::white);
  if (placed) {
    TBitmapCanvas canvas(icon);
    placed->DrawPreview(0, canvas);
  }
  return QIcon(QPixmap::fromImage(icon));
}

// A grey empty square on transparency, marking a control that has no skin box.
QIcon NoBoxIcon() {
  QImage icon(16, 16, QImage::Format_ARGB32);
  icon.fill(Qt::transparent);
  QPainter p(&icon);
  p.setPen(QColor(150, 150, 150));
  p.drawRect(2, 2, 11, 11);
  return QIcon(QPixmap::fromImage(icon));
}

// Every rule is scoped to the widget named pnlToolBar, so only the tool bar and its buttons take
// this look.
const char* const kEditorStyle =
    "QWidget#pnlToolBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #3a4254, "
    "stop:1 #262c38); border-bottom: 1px solid #0b0d12; }"
    "QWidget#pnlToolBar QToolButton { color: #e4e8f0; background: qlineargradient(x1:0, y1:0, "
    "x2:0, y2:1, stop:0 #4a5468, stop:1 #323a4a); border: 1px solid #141820; border-radius: 4px; "
    "padding: 4px 10px; }"
    "QWidget#pnlToolBar QToolButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
    "stop:0 #5a6680, stop:1 #3c4659); }"
    "QWidget#pnlToolBar QToolButton:pressed { background: #252b37; }"
    "QWidget#pnlToolBar QToolButton:checked { background: qlineargradient(x1:0, y1:0, x2:0, "
    "y2:1, stop:0 #2aa6c4, stop:1 #1b7390); color: white; }"
    "QWidget#pnlToolBar QToolButton:disabled { color: #7a8396; }";

}  // namespace

TDlgSkinFormEditor::TDlgSkinFormEditor(TUserAsker& asker, TSkinEditorFiles& files, QWidget* parent)
    : QDialog(parent), asker_(asker), files_(files) {
  setObjectName("DlgSkinFormEditor");
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  setStyleSheet(kEditorStyle);

  // --- tool bar
  auto* bar = new QWidget;
  bar->setObjectName("pnlToolBar");
  // A plain QWidget paints a style sheet background only with this attribute set.
  bar->setAttribute(Qt::WA_StyledBackground);
  auto* tools = new QHBoxLayout(bar);
  tools->setContentsMargins(8, 6, 8, 6);
  tools->setSpacing(6);
  tbtLoadSkinForm_ = ToolButton("tbtLoadSkinForm");
  tbtSaveSkinForm_ = ToolButton("tbtSaveSkinForm");
  tbtSaveSkinFormAs_ = ToolButton("tbtSaveSkinFormAs");
  tbtDefaultSkin_ = ToolButton("tbtDefaultSkin");
  tbtInfo_ = ToolButton("tbtInfo");
  tbtApplyAll_ = ToolButton("tbtApplyAll");
  tbtModeModel_ = ToolButton("tbtModeModel");
  tbtModeModel_->setCheckable(true);
  tbtFullScreen_ = ToolButton("tbtFullScreen");
  tbtFullScreen_->setCheckable(true);
  speedButton2_ = ToolButton("SpeedButton2");
  btnCancel_ = ToolButton("btnCancel");
  speedButton1_ = ToolButton("SpeedButton1");
  for (QToolButton* b :
       {tbtLoadSkinForm_, tbtSaveSkinForm_, tbtSaveSkinFormAs_, tbtDefaultSkin_, tbtInfo_})
    tools->addWidget(b);
  tools->addSpacing(14);
  for (QToolButton* b : {tbtApplyAll_, tbtModeModel_, tbtFullScreen_}) tools->addWidget(b);
  tools->addStretch();
  for (QToolButton* b : {speedButton2_, btnCancel_, speedButton1_}) tools->addWidget(b);

  // --- editing area with its tabs
  tbcForms_ = new QTabBar;
  tbcForms_->setObjectName("tbcForms");
  tbcForms_->setExpanding(false);
  pnlEdit_ = new QWidget;
  pnlEdit_->setObjectName("pnlEdit");
  pnlEdit_->setAutoFillBackground(true);
  pnlEdit_->setMinimumSize(520, 360);
  // Right-clicking the editing area pops up the background colour menu, and the event filter
  // recentres the shown window when the area is resized.
  pnlEdit_->setContextMenuPolicy(Qt::CustomContextMenu);
  pnlEdit_->installEventFilter(this);
  mnuBackground_ = new QMenu(this);
  connect(pnlEdit_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { mnuBackground_->popup(pnlEdit_->mapToGlobal(at)); });
  auto* left = new QVBoxLayout;
  left->setSpacing(0);
  left->addWidget(tbcForms_);
  left->addWidget(pnlEdit_, 1);

  // --- the side panel
  pnlSide_ = new QWidget;
  pnlSide_->setObjectName("pnlSide");
  pnlSide_->setFixedWidth(kSideWidth);
  pnlSide_->setAutoFillBackground(true);
  auto* side = new QVBoxLayout(pnlSide_);
  lblNbSkinBox_ = new QLabel;
  lblNbSkinBox_->setObjectName("lblNbSkinBox");
  lblNbSkinBox_->setWordWrap(true);
  QFont bold = lblNbSkinBox_->font();
  bold.setBold(true);
  lblNbSkinBox_->setFont(bold);
  side->addWidget(lblNbSkinBox_);
  lsvComp_ = new QTreeWidget;
  lsvComp_->setObjectName("lsvComp");
  lsvComp_->setColumnCount(3);
  lsvComp_->setRootIsDecorated(false);
  lsvComp_->setUniformRowHeights(true);
  lsvComp_->setAlternatingRowColors(true);
  lsvComp_->setContextMenuPolicy(Qt::CustomContextMenu);
  lsvComp_->header()->setStretchLastSection(true);
  lsvComp_->setColumnWidth(0, 150);
  lsvComp_->setColumnWidth(1, 125);
  // The filter turns the space key on the list into an edit of the selected control's skin box.
  lsvComp_->installEventFilter(this);
  side->addWidget(lsvComp_, 1);
  mnuComp_ = new QMenu(this);
  connect(lsvComp_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { mnuComp_->popup(lsvComp_->viewport()->mapToGlobal(at)); });

  auto* previewRow = new QHBoxLayout;
  image1_ = new QLabel;
  image1_->setObjectName("Image1");
  image1_->setFixedSize(kPreview);
  image1_->setFrameShape(QFrame::StyledPanel);
  auto* previewSide = new QVBoxLayout;
  lblNoBox_ = new QLabel;
  lblNoBox_->setWordWrap(true);
  btnNewSkinbox_ = new QToolButton;
  btnNewSkinbox_->setObjectName("btnNewSkinbox");
  btnNewSkinbox_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  btnNewSkinbox_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  previewSide->addWidget(lblNoBox_);
  previewSide->addStretch();
  previewSide->addWidget(btnNewSkinbox_);
  previewRow->addWidget(image1_);
  previewRow->addLayout(previewSide, 1);
  side->addLayout(previewRow);

  grpPosition_ = new QGroupBox;
  grpSize_ = new QGroupBox;
  QGroupBox* groups[2] = {grpPosition_, grpSize_};
  for (int g = 0; g < 2; ++g) {
    auto* grid = new QGridLayout(groups[g]);
    for (int k = 0; k < 2; ++k) {
      // f = g × 2 + k, so the position group gets fLeft and fTop and the size group gets fWidth
      // and fHeight.
      const int f = g * 2 + k;
      lblField_[f] = new QLabel;
      edtField_[f] = new QSpinBox;
      edtField_[f]->setMinimumWidth(80);
      trbField_[f] = new QSlider(Qt::Horizontal);
      grid->addWidget(lblField_[f], k, 0);
      grid->addWidget(edtField_[f], k, 1);
      grid->addWidget(trbField_[f], k, 2);
      // Spin box changes become place edits. FieldChanged then moves the track bar with reentry_
      // raised, so the two widgets never bounce values back and forth.
      connect(edtField_[f], &QSpinBox::valueChanged, this, [this, f] { FieldChanged(f); });
      // A track bar move only drives its spin box, which makes the edit. While reentry_ is set,
      // because the spin box or ShowSelected is writing, the move is ignored.
      connect(trbField_[f], &QSlider::valueChanged, this, [this, f](int v) {
        if (!reentry_[f]) edtField_[f]->setValue(v);
      });
    }
    grid->setColumnStretch(2, 1);
    side->addWidget(groups[g]);
  }
  static const char* const names[4] = {"edtCmpLeft", "edtCmpTop", "edtCmpWidth", "edtCmpHeight"};
  for (int f = 0; f < 4; ++f) edtField_[f]->setObjectName(names[f]);
  // The track bars span the work area.
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  trbField_[fLeft]->setRange(area.left(), area.right());
  trbField_[fTop]->setRange(area.top(), area.bottom());
  trbField_[fWidth]->setRange(1, area.width());
  trbField_[fHeight]->setRange(1, area.height());
  edtField_[fLeft]->setRange(-TSkinBox::kMaxControlSide, TSkinBox::kMaxControlSide);
  edtField_[fTop]->setRange(-TSkinBox::kMaxControlSide, TSkinBox::kMaxControlSide);
  edtField_[fWidth]->setRange(1, TSkinBox::kMaxControlSide);
  edtField_[fHeight]->setRange(1, TSkinBox::kMaxControlSide);
  grpAttach_ = new QGroupBox;
  auto* attach = new QGridLayout(grpAttach_);
  lblAttachX_ = new QLabel;
  lblAttachY_ = new QLabel;
  cmbAttachX_ = new QComboBox;
  cmbAttachX_->setObjectName("cmbAttachX");
  cmbAttachY_ = new QComboBox;
  cmbAttachY_->setObjectName("cmbAttachY");
  // Four empty items each; OnRetranslate labels them. The item index is what goes to
  // SetAnchorCodes and what ShowSelected selects from AnchorHori and AnchorVerti.
  cmbAttachX_->addItems({QString(), QString(), QString(), QString()});
  cmbAttachY_->addItems({QString(), QString(), QString(), QString()});
  attach->addWidget(lblAttachX_, 0, 0);
  attach->addWidget(cmbAttachX_, 0, 1);
  attach->addWidget(lblAttachY_, 1, 0);
  attach->addWidget(cmbAttachY_, 1, 1);
  attach->setColumnStretch(1, 1);
  side->addWidget(grpAttach_);

  auto* middle = new QHBoxLayout;
  middle->setContentsMargins(0, 0, 0, 0);
  middle->setSpacing(0);
  middle->addLayout(left, 1);
  middle->addWidget(pnlSide_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(bar);
  layout->addLayout(middle, 1);

  // --- behaviours
  connect(tbtLoadSkinForm_, &QToolButton::clicked, this, [this] { Load(); });
  connect(tbtSaveSkinForm_, &QToolButton::clicked, this, [this] { Save(false); });
  connect(tbtSaveSkinFormAs_, &QToolButton::clicked, this, [this] { Save(true); });
  connect(tbtDefaultSkin_, &QToolButton::clicked, this, [this] { LoadDefault(); });
  connect(tbtInfo_, &QToolButton::clicked, this, [this] { ShowInfo(); });
  // Applies the model's skin to all windows, then recentres the shown window and refreshes the
  // side panel, since both may have changed size or look.
  connect(tbtApplyAll_, &QToolButton::clicked, this, [this] {
    if (!model_) return;
    model_->ApplyAll();
    CenterShown();
    ShowSelected();
  });
  connect(tbtModeModel_, &QToolButton::toggled, this, [this](bool on) { SetTemplateMode(on); });
  connect(tbtFullScreen_, &QToolButton::toggled, this, [this](bool on) { SetFullScreen(on); });
  // Minimises every visible top-level window, this dialog included.
  connect(speedButton2_, &QToolButton::clicked, this, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) w->showMinimized();
  });
  connect(btnCancel_, &QToolButton::clicked, this, [this] { CancelEditor(); });
  connect(speedButton1_, &QToolButton::clicked, this, [this] { CloseEditor(); });
  // filling_ is raised while the tabs are built or synchronised, so those index changes do not
  // show a tab again.
  connect(tbcForms_, &QTabBar::currentChanged, this, [this](int i) {
    if (!filling_) ShowTab(i);
  });
  connect(lsvComp_, &QTreeWidget::currentItemChanged, this, [this] {
    if (!filling_) ShowSelected();
  });
  connect(lsvComp_, &QTreeWidget::itemDoubleClicked, this, [this] { EditSelectedBox(); });
  // Only the first column's check box counts, and not in template mode. Outside template mode a
  // check also sets the control's visibility in the shown window.
  connect(lsvComp_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
    if (filling_ || column != 0 || !model_ || tbtModeModel_->isChecked()) return;
    auto* control = item->data(0, Qt::UserRole).value<QWidget*>();
    model_->SetControlVisible(shown_, control, item->checkState(0) == Qt::Checked);
  });
  connect(btnNewSkinbox_, &QToolButton::clicked, this, [this] { EditSelectedBox(); });
  // Either anchor list sends both current indexes, so the pair is always set together.
  connect(cmbAttachX_, &QComboBox::activated, this, [this] {
    if (!model_ || !SelectedControl()) return;
    model_->SetAnchorCodes(shown_, SelectedControl(), cmbAttachX_->currentIndex(),
                           cmbAttachY_->currentIndex());
  });
  connect(cmbAttachY_, &QComboBox::activated, this, [this] {
    if (!model_ || !SelectedControl()) return;
    model_->SetAnchorCodes(shown_, SelectedControl(), cmbAttachX_->currentIndex(),
                           cmbAttachY_->currentIndex());
  });
  OnRetranslate();
}

TDlgSkinFormEditor::~TDlgSkinFormEditor() = default;

// A text-only tool button with a pointing-hand cursor; the layout it is added to gives it its
// parent.
QToolButton* TDlgSkinFormEditor::ToolButton(const char* name) {
  auto* b = new QToolButton;
  b->setObjectName(name);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  b->setCursor(Qt::PointingHandCursor);
  return b;
}

// Sets every visible text in the current language. It also rebuilds both context menus, because
// their actions carry translated labels, and clears them first so a repeat call does not duplicate
// entries.
void TDlgSkinFormEditor::OnRetranslate() {
  tbtLoadSkinForm_->setText(Text("Charger"));
  tbtLoadSkinForm_->setToolTip(Text("Charger un skin à éditer"));
  tbtSaveSkinForm_->setText(Text("Sauver"));
  tbtSaveSkinForm_->setToolTip(Text("Sauvegarder le skin"));
  tbtSaveSkinFormAs_->setText(Text("Sauver sous"));
  tbtDefaultSkin_->setText(Text("Skin par défaut"));
  tbtInfo_->setText(Text("Informations"));
  tbtApplyAll_->setText(Text("Appliquer"));
  tbtApplyAll_->setToolTip(Text("Appliquer le skin (mise à jour des modifications)"));
  tbtModeModel_->setText(Text("Modèle"));
  tbtModeModel_->setToolTip(Text("Basculer en mode fichier/modèle"));
  tbtFullScreen_->setText(QStringLiteral("Full screen"));
  speedButton2_->setText(QStringLiteral("Minimize"));
  btnCancel_->setText(Text("Annuler"));
  speedButton1_->setText(Text("  Fermer"));
  lsvComp_->setHeaderLabels({Text("Composant"), Text("Type"), QStringLiteral("SkinBox")});
  image1_->setToolTip(Text("Aperçu du skin associé au composant"));
  lblNoBox_->setText(Text("Pas de skinbox associée à ce contrôle"));
  btnNewSkinbox_->setText(Text("Créer une nouvelle skinbox"));
  grpPosition_->setTitle(Text("Position"));
  lblField_[fLeft]->setText(Text("horizontale"));
  lblField_[fTop]->setText(Text("verticale"));
  grpSize_->setTitle(Text("Tailles"));
  lblField_[fWidth]->setText(Text("Largeur"));
  lblField_[fHeight]->setText(Text("Hauteur"));
  grpAttach_->setTitle(Text("Attaches"));
  lblAttachX_->setText(Text("horizontale"));
  lblAttachY_->setText(Text("verticale"));
  // The order matches the anchor codes 0 to 3 that ShowSelected maps to the list indexes.
  const char* xs[] = {"à gauche", "à droite", "proportionel", "défaut"};
  const char* ys[] = {"en haut", "en bas", "proportionel", "défaut"};
  for (int i = 0; i < 4; ++i) {
    cmbAttachX_->setItemText(i, Text(xs[i]));
    cmbAttachY_->setItemText(i, Text(ys[i]));
  }
  mnuComp_->clear();
  // Removes the selected control's skin box, then refreshes its row and the preview.
  mnuComp_->addAction(Text("Supprimer"), this, [this] {
    if (!model_ || !SelectedControl()) return;
    model_->RemoveBox(shown_, SelectedControl());
    RefreshRow(lsvComp_->currentItem());
    ShowSelected();
  });
  mnuComp_->addAction(Text("Mettre à jour le type"), this, [this] {
    if (!model_ || !SelectedControl()) return;
    model_->UpdateBoxType(shown_, SelectedControl());
    RefreshRow(lsvComp_->currentItem());
    ShowSelected();
  });
  mnuBackground_->clear();
  mnuBackground_->setTitle(Text("Couleur de fond"));
  struct TChoice {
    const char* label;
    TColor color;
  };
  // Each fixed colour is checked when it equals the area colour at the time the menu is built.
  for (const TChoice& c :
       {TChoice{"Noir", 0}, {"Blanc", 16777215}, {"Bleu", 8388608}, {"Gris", 12632256}}) {
    QAction* a =
        mnuBackground_->addAction(Text(c.label), this, [this, c] { SetAreaColor(c.color); });
    a->setCheckable(true);
    a->setChecked(areaColor_ == c.color);
  }
  // Any other colour goes through the skin colour chooser, starting from the current one; a
  // cancelled choice changes nothing.
  mnuBackground_->addAction(Text("Autre"), this, [this] {
    TColor color = areaColor_;
    if (ChooseSkinColor(this, color, Text("Couleur de fond"))) SetAreaColor(color);
  });
  RefreshTitle();
  // The box editor and the information dialog exist only after first use, so they are retranslated
  // only then.
  if (boxEditor_) boxEditor_->OnRetranslate();
  if (info_) info_->OnRetranslate();
}

// ---------------------------------------------------------------- entry

TDlgSkinFormEditor::TResult TDlgSkinFormEditor::Execute(const std::vector<QWidget*>& windows,
                                                        const std::filesystem::path& file,
                                                        const TSkinEditorSettings& settings) {
  // Start must run before exec and Finish after it, because Finish restores what Start saved.
  Start(windows, file, settings);
  exec();
  return Finish();
}

void TDlgSkinFormEditor::Start(const std::vector<QWidget*>& windows,
                               const std::filesystem::path& file,
                               const TSkinEditorSettings& settings) {
  // Each run gets a fresh model and drops the box editor, so BoxEditor builds a new one with these
  // settings.
  settings_ = settings;
  cancelled_ = false;
  boxEditor_.reset();
  model_ = std::make_unique<TSkinFormEditorModel>(asker_, files_, settings_);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  model_->Start(windows, file);
  SetAreaColor(settings_.BackgroundColor);
  if (settings_.FullScreen) tbtFullScreen_->setChecked(true);
  // States are saved before the windows are hidden, so Finish can put them back as they were
  // before the editor.
  model_->SaveWindowStates();
  for (QWidget* w : model_->Windows()) w->hide();
  // Unchecking fires toggled only if the button was checked, and that leaves template mode through
  // SetTemplateMode on the new model.
  tbtModeModel_->setChecked(false);
  // Cleared so that ShowTab reparents and shows the first window even when it was the one shown in
  // the last run.
  shown_ = nullptr;
  BuildTabs();
  ShowTab(0);
  QApplication::restoreOverrideCursor();
  OnRetranslate();
  // A windowed start is at most 1180 × 760, smaller on a smaller screen, and centred on the
  // primary screen.
  if (!fullScreen_) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    resize(std::min(screen.width(), 1180), std::min(screen.height(), 760));
    move(screen.center() - rect().center());
  }
}

TDlgSkinFormEditor::TResult TDlgSkinFormEditor::Finish() {
  TResult result;
  if (!model_) return result;
  // All windows are hidden, then brought back to the states Start saved.
  for (QWidget* w : model_->Windows()) w->hide();
  model_->RestoreWindowStates();
  result.Cancelled = cancelled_;
  result.SavedFile = model_->SavedFile();
  shown_ = nullptr;
  // Full screen is left so that the dialog gets its frame and bounds back before the next run.
  if (fullScreen_) tbtFullScreen_->setChecked(false);
  return result;
}

void TDlgSkinFormEditor::CancelEditor() {
  // Start clears this flag; only this button sets it, and the caller reads it from Finish's
  // result.
  cancelled_ = true;
  reject();
}

void TDlgSkinFormEditor::CloseEditor() {
  accept();
}

void TDlgSkinFormEditor::closeEvent(QCloseEvent* event) {
  QDialog::closeEvent(event);
}

// Without a model only a fixed title is shown; otherwise the model supplies the title and the box
// count text.
void TDlgSkinFormEditor::RefreshTitle() {
  if (!model_) {
    setWindowTitle(Text("Edition du Skin actif"));
    return;
  }
  setWindowTitle(QString::fromStdString(model_->Title()));
  lblNbSkinBox_->setText(QString::fromStdString(model_->BoxCountText()));
}

// ----------------------------------------------------------- the windows

void TDlgSkinFormEditor::BuildTabs() {
  // Raised so that removing and adding tabs does not call ShowTab for the intermediate current
  // indexes.
  filling_ = true;
  while (tbcForms_->count() > 0) tbcForms_->removeTab(0);
  for (QWidget* w : model_->Windows()) {
    // A window without a title is listed by its object name.
    const QString caption = w->windowTitle().isEmpty() ? w->objectName() : w->windowTitle();
    tbcForms_->addTab(caption);
  }
  filling_ = false;
}

void TDlgSkinFormEditor::ShowTab(int index) {
  if (!model_) return;
  const std::vector<QWidget*> windows = model_->Windows();
  // An index outside the windows keeps the shown window and only refills the list.
  if (index < 0 || index >= static_cast<int>(windows.size())) {
    FillList();
    return;
  }
  QWidget* window = windows[index];
  if (window != shown_) {
    // Every window is hidden so that only the new one appears in the editing panel.
    for (QWidget* w : windows) w->hide();
    shown_ = window;
    // setParent hides a widget, which is why show follows once the window is centred.
    if (window->parentWidget() != pnlEdit_) window->setParent(pnlEdit_);
    CenterShown();
    window->show();
    // Prototype desktop windows are told that their parent changed.
    if (auto* desk = qobject_cast<TfrmProtoDeskForm*>(window)) desk->OnDesktopParentChanged();
  }
  // The tab bar is synchronised with filling_ raised, so its currentChanged signal does not
  // re-enter ShowTab.
  if (tbcForms_->currentIndex() != index) {
    filling_ = true;
    tbcForms_->setCurrentIndex(index);
    filling_ = false;
  }
  FillList();
}

// Centres the shown window in the editing panel, pinning it to the left or top when it is at least
// as wide or tall as the panel: a 300 × 500 window in a 600 × 400 panel goes to (150, 0).
void TDlgSkinFormEditor::CenterShown() {
  if (!shown_) return;
  const QSize area = pnlEdit_->size();
  const int left = shown_->width() < area.width() ? (area.width() - shown_->width()) / 2 : 0;
  const int top = shown_->height() < area.height() ? (area.height() - shown_->height()) / 2 : 0;
  shown_->move(left, top);
}

void TDlgSkinFormEditor::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  CenterShown();
}

bool TDlgSkinFormEditor::eventFilter(QObject* watched, QEvent* event) {
  // A resize of the editing area recentres the window; the event still goes on to the base filter.
  if (watched == pnlEdit_ && event->type() == QEvent::Resize) CenterShown();
  // Space on the list edits the selected box and is consumed before the list sees it.
  if (watched == lsvComp_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
    EditSelectedBox();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TDlgSkinFormEditor::keyPressEvent(QKeyEvent* event) {
  // Escape does not leave the editor behind the user's back.
  if (event->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(event);
}

// ------------------------------------------------------------- the list

void TDlgSkinFormEditor::FillList() {
  filling_ = true;
  // The selection is remembered as a control pointer and restored on the rebuilt row for the same
  // control.
  QWidget* selected = SelectedControl();
  lsvComp_->clear();
  if (model_ && shown_) {
    const bool templates = tbtModeModel_->isChecked();
    for (const TSkinFormEditorModel::TRow& row : model_->Rows(shown_)) {
      auto* item = new QTreeWidgetItem(lsvComp_);
      item->setData(0, Qt::UserRole, QVariant::fromValue<QWidget*>(row.Control.data()));
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      // In template mode every row starts unchecked; otherwise the check shows whether the control
      // is visible.
      item->setCheckState(0, templates ? Qt::Unchecked : row.Visible ? Qt::Checked : Qt::Unchecked);
      RefreshRow(item);
      if (row.Control == selected) lsvComp_->setCurrentItem(item);
    }
  }
  // When no remembered control is found, the first row is selected.
  if (!lsvComp_->currentItem() && lsvComp_->topLevelItemCount() > 0)
    lsvComp_->setCurrentItem(lsvComp_->topLevelItem(0));
  // Selection changes during the rebuild were ignored, so ShowSelected below shows the final
  // selection once.
  filling_ = false;
  RefreshTitle();
  ShowSelected();
}

void TDlgSkinFormEditor::RefreshRow(QTreeWidgetItem* item) {
  if (!item || !model_) return;
  // Saved and restored because FillList calls this while already filling; setText and setIcon fire
  // itemChanged, which must not be taken as a visibility change.
  const bool wasFilling = filling_;
  filling_ = true;
  auto* control = item->data(0, Qt::UserRole).value<QWidget*>();
  // Finds the row by control among the model's rows for the shown window; a control no longer
  // among them leaves the item as it was.
  for (const TSkinFormEditorModel::TRow& row : model_->Rows(shown_)) {
    if (row.Control != control) continue;
    item->setText(0, row.Caption);
    item->setText(1, row.Kind);
    item->setText(2, row.BoxClass);
    item->setIcon(0, row.HasBox ? BoxIcon(model_->Form().GetBox(shown_, control)) : NoBoxIcon());
  }
  filling_ = wasFilling;
  RefreshTitle();
}

// The control pointer is stored in the first column's user role; no current item gives null.
QWidget* TDlgSkinFormEditor::SelectedControl() const {
  QTreeWidgetItem* item = lsvComp_->currentItem();
  return item ? item->data(0, Qt::UserRole).value<QWidget*>() : nullptr;
}

// A row beyond the list gives no item and changes nothing.
void TDlgSkinFormEditor::SelectRow(int row) {
  if (QTreeWidgetItem* item = lsvComp_->topLevelItem(row)) lsvComp_->setCurrentItem(item);
}

// Collects, in list order, the controls whose first-column box is checked; Save receives them.
std::vector<QWidget*> TDlgSkinFormEditor::CheckedControls() const {
  std::vector<QWidget*> checked;
  for (int i = 0; i < lsvComp_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = lsvComp_->topLevelItem(i);
    if (item->checkState(0) == Qt::Checked)
      checked.push_back(item->data(0, Qt::UserRole).value<QWidget*>());
  }
  return checked;
}

void TDlgSkinFormEditor::ShowSelected() {
  // Starts from the button colour and is replaced below by the box preview or a hatch.
  QImage preview(kPreview, QImage::Format_RGB32);
  preview.fill(palette().color(QPalette::Button));
  QWidget* control = SelectedControl();
  TSkinBoxBase* box = model_ && control ? model_->Form().GetBox(shown_, control) : nullptr;
  // reentry_ is raised on all four fields, so the setValue calls below reach neither FieldChanged
  // nor the track bar handlers.
  for (int f = 0; f < 4; ++f) reentry_[f] = true;
  if (!control) {
    for (int f = 0; f < 4; ++f) {
      edtField_[f]->setValue(0);
      trbField_[f]->setValue(0);
    }
    grpAttach_->hide();
  } else {
    model_->Form().TakePlace(shown_, control);
    const QRect r = control->geometry();
    const int values[4] = {r.x(), r.y(), r.width(), r.height()};
    for (int f = 0; f < 4; ++f) {
      edtField_[f]->setValue(values[f]);
      trbField_[f]->setValue(values[f]);
    }
    if (auto* placed = dynamic_cast<TSkinBox*>(box)) {
      grpAttach_->show();
      // Anchor codes above 3 select the last item.
      cmbAttachX_->setCurrentIndex(std::min<int>(placed->AnchorHori, 3));
      cmbAttachY_->setCurrentIndex(std::min<int>(placed->AnchorVerti, 3));
      TBitmapCanvas canvas(preview);
      placed->DrawPreview(0, canvas);
    } else {
      // A control with no box, or with a box that is not a TSkinBox, hides the anchors and shows a
      // white diagonal hatch.
      grpAttach_->hide();
      QPainter p(&preview);
      p.fillRect(preview.rect(), QBrush(Qt::white, Qt::DiagCrossPattern));
    }
  }
  for (int f = 0; f < 4; ++f) reentry_[f] = false;
  image1_->setPixmap(QPixmap::fromImage(preview));
  // The no-box note shows only for a selected control without any box; the new-box button needs
  // only a selected control.
  lblNoBox_->setVisible(control && !box);
  btnNewSkinbox_->setEnabled(control != nullptr);
}

// Changing one field keeps the others: a new left of 40 moves the rectangle and keeps its width,
// and a new width of 200 keeps its left.
void TDlgSkinFormEditor::FieldChanged(int field) {
  if (reentry_[field] || !model_) return;
  QWidget* control = SelectedControl();
  if (!control) return;
  // Raised so that setting the track bar below does not write back into the spin box.
  reentry_[field] = true;
  QRect r = control->geometry();
  const int v = edtField_[field]->value();
  if (field == fLeft) r.moveLeft(v);
  if (field == fTop) r.moveTop(v);
  if (field == fWidth) r.setWidth(v);
  if (field == fHeight) r.setHeight(v);
  // The model applies the new place to the control within the shown window.
  model_->SetPlace(shown_, control, r);
  trbField_[field]->setValue(v);
  // When the control is the shown window itself, it is recentred in the editing area.
  if (control == shown_) CenterShown();
  reentry_[field] = false;
}

bool TDlgSkinFormEditor::EditSelectedBox() {
  QWidget* control = SelectedControl();
  if (!model_ || !control) return false;
  // The model is handed a callback that runs the shared box editor; a true result refreshes the
  // row, the centring and the side panel.
  const bool done = model_->EditBox(shown_, control, [this](TSkinBoxBase& box, QWidget* c) {
    return BoxEditor().Execute(box, c);
  });
  if (done) {
    RefreshRow(lsvComp_->currentItem());
    if (control == shown_) CenterShown();
    ShowSelected();
  }
  return done;
}

TfrmSkinBoxEditor& TDlgSkinFormEditor::BoxEditor() {
  // Built on first use with the current settings and parented to this dialog.
  if (!boxEditor_)
    boxEditor_ = std::make_unique<TfrmSkinBoxEditor>(settings_, asker_, files_, this);
  return *boxEditor_;
}

// -------------------------------------------------------------- toolbar

void TDlgSkinFormEditor::Load() {
  // A load that does not succeed leaves the dialog unchanged.
  if (!model_ || !model_->Load()) return;
  RefreshTitle();
  // In template mode the shown window stays and only the list is rebuilt; otherwise the first
  // window is shown again from scratch.
  if (tbtModeModel_->isChecked()) {
    FillList();
    return;
  }
  shown_ = nullptr;
  ShowTab(0);
}

void TDlgSkinFormEditor::LoadDefault() {
  if (!model_ || !model_->LoadDefaultSkin()) return;
  // As with Load, the first window is shown again from scratch.
  shown_ = nullptr;
  ShowTab(0);
}

void TDlgSkinFormEditor::Save(bool as) {
  if (!model_) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Only the checked rows are passed to the save.
  const std::vector<QWidget*> checked = CheckedControls();
  QApplication::restoreOverrideCursor();
  if (as)
    model_->SaveAs(shown_, checked);
  else
    model_->Save(shown_, checked);
  // The title and the list are refreshed so that they show the model's state after saving.
  RefreshTitle();
  FillList();
}

void TDlgSkinFormEditor::ShowInfo() {
  if (!model_) return;
  // Created on first use; it shows the form's information together with the current file name.
  if (!info_) info_ = std::make_unique<TDlgSkinFormInfo>(this);
  info_->Execute(model_->Form().Info, model_->FileName());
}

void TDlgSkinFormEditor::SetTemplateMode(bool on) {
  if (model_) model_->SetTemplateMode(on);
  // Keeps the button in step when this is called directly. When called from the button's toggled
  // signal the state already matches, so no second toggle fires.
  if (tbtModeModel_->isChecked() != on) tbtModeModel_->setChecked(on);
  QPalette p = pnlSide_->palette();
  // Template mode greys the side panel; otherwise the panel takes the application palette's window
  // colour.
  p.setColor(QPalette::Window,
             on ? QColor(192, 192, 192) : QApplication::palette().color(QPalette::Window));
  pnlSide_->setPalette(p);
  FillList();
}

void TDlgSkinFormEditor::SetAreaColor(TColor color) {
  areaColor_ = color;
  QPalette p = pnlEdit_->palette();
  p.setColor(QPalette::Window, ToQColor(color));
  pnlEdit_->setPalette(p);
  for (QAction* a : mnuBackground_->actions()) a->setChecked(false);
}

void TDlgSkinFormEditor::SetFullScreen(bool on) {
  // Asking for the current mode does nothing, which also ends the round trip through the button's
  // toggled signal.
  if (on == fullScreen_) return;
  fullScreen_ = on;
  if (tbtFullScreen_->isChecked() != on) tbtFullScreen_->setChecked(on);
  const bool wasVisible = isVisible();
  if (on) {
    // The windowed bounds are kept to return to; the frameless dialog then covers the primary
    // screen's full geometry, not only its available area.
    normalBounds_ = geometry();
    setWindowFlag(Qt::FramelessWindowHint, true);
    setGeometry(QGuiApplication::primaryScreen()->geometry());
  } else {
    setWindowFlag(Qt::FramelessWindowHint, false);
    if (normalBounds_.isValid()) setGeometry(normalBounds_);
  }
  // Changing window flags hides a visible window, so it is shown again.
  if (wasVisible) show();
  CenterShown();
}

}  // namespace zova
