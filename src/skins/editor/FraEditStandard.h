#pragma once

#include <QImage>
#include <filesystem>
#include <string>

#include "skins/editor/FraSkinEdit.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

namespace zova {

class TSkinColorSquare;
class TColorStrip;
class TFillInfo;
struct TGradientInfo;

// The standard panel: the transparent colour and size ("Général"), the
// border ("Cadre": lines, width, colours, shadows, rounded corners) and the
// fill ("Fond": colour with a brush, gradient, picture, or none), with a
// preview ("Apperçu") and a test control of the box's kind dressed after
// every change.
class TfraEditStandard : public TfraSkinEdit {
  Q_OBJECT

 public:
  // The fill pages, in the order of the fill styles.
  enum TFillPage { fpColor = 0, fpGradient = 1, fpPicture = 2, fpNone = 3 };

  explicit TfraEditStandard(QWidget* parent = nullptr);
  ~TfraEditStandard() override;

  void OnRetranslate() override;

  QTabWidget* Pages() const { return pages_; }
  QTabWidget* FillPages() const { return fillPages_; }
  QWidget* TestControl() const { return testControl_; }
  // The preview as shown.
  QImage PreviewPicture() const;

  // --- What the fields and menus do (also for tests).
  void SelectFillPage(int page);
  // "Aucun", the percentages 5 to 75, "100%", then the custom entry.
  void SetCornerPreset(int index);
  static int CornerPresetCount();
  void SetShadows(bool on);
  void SwapShadowColors();
  // "Personnalisé", "Noir à blanc", "Noir à jaune", "Noir à vert", "Noir à rouge".
  void SetGradientPreset(int index);
  void SwapGradientColors();
  // The colour sequence dialog on the line (false) or shadow (true) colours.
  void EditLineColors(bool shadow);
  // The gradient dialog, and what its "OK" does.
  void EditGradient();
  void SetGradient(const TGradientInfo& gradient);
  // Picture page: a file becomes the fill's picture.
  bool LoadPicture(const std::filesystem::path& file);
  bool RefreshPicture();
  void CopyPicture();
  bool PastePicture();
  // Opens the picture's file in a program (the settings' "CmdImgEdit" when
  // `program` is empty) and reads it again when the program ends.
  bool EditPictureWith(const std::string& program);
  bool SavePictureAs();
  void UsePictureTransparency();
  void AdaptSizeToPicture();
  std::string PictureKeyInfo() const;
  QString PictureInfo() const;
  // The pictures of "DirFillBmp" offered in "Fichier".
  void RefreshPictureList();

 protected:
  void ShowBox() override;
  void BoxChanged() override;
  // The fill the "Fond" pages edit (the main fill; a button's state fill).
  virtual TFillInfo& EditedFill();
  // The display state the preview and test control show.
  virtual int PreviewState() const { return 0; }
  // Fill pages the edited fill may use (all by default).
  virtual bool FillPageAllowed(int page) const;
  // The edited fill into the "Fond" pages.
  void ShowFill();
  // A page of the panel's own after the standard ones.
  void AddPage(QWidget* page, const QString& title);
  // A bar of the panel's own above the pages.
  void AddTopBar(QWidget* bar);
  void UpdateViews();
  void SetTestControlChecked(bool checkButton);

 private:
  QWidget* BuildGeneralPage();
  QWidget* BuildBorderPage();
  QWidget* BuildFillPages();
  QWidget* BuildColorPage();
  QWidget* BuildGradientPage();
  QWidget* BuildPicturePage();
  QWidget* BuildNonePage();
  void MakeTestControl();
  void PlaceTestControl();
  void ShowPicturePage();
  bool NeedFile();
  void Message(const std::string& text) const;

  QVBoxLayout* left_;
  QTabWidget* pages_;
  QTabWidget* fillPages_;
  // Général
  QLabel* lblTransparent_;
  TSkinColorSquare* clrTransparent_;
  QLabel* lblSize_;
  QSpinBox* edtWidth_;
  QSpinBox* edtHeight_;
  // Cadre
  QLabel* lblBorderStyle_;
  QComboBox* cmbBorderStyle_;
  QLabel* lblLines_;
  QSpinBox* edtLines_;
  QLabel* lblLineWidth_;
  QSpinBox* edtLineWidth_;
  QCheckBox* cbxInterBorder_;
  QLabel* lblColors_;
  TColorStrip* strColors_;
  QCheckBox* cbxShadows_;
  TColorStrip* strShadows_;
  QPushButton* btnInvShadows_;
  QGroupBox* grpRound_;
  QLabel* lblRoundW_;
  QSpinBox* edtRoundW_;
  QLabel* lblRoundH_;
  QSpinBox* edtRoundH_;
  QComboBox* cmbRound_;
  // Fond → Couleur
  QLabel* lblBrush_;
  QComboBox* cmbBrush_;
  QLabel* lblBgColor_;
  TSkinColorSquare* clrBg_;
  // Fond → Gradient
  QLabel* lblGradBegin_;
  TSkinColorSquare* clrGradBegin_;
  QLabel* lblGradEnd_;
  TSkinColorSquare* clrGradEnd_;
  QPushButton* btnGradInv_;
  QLabel* lblGradType_;
  QComboBox* cmbGradType_;
  QSpinBox* udGradType_;
  QComboBox* cmbGradPreset_;
  QPushButton* btnGradDialog_;
  QLabel* lblGradSize_;
  QSpinBox* edtGradW_;
  QSpinBox* edtGradH_;
  // Fond → Image
  QLabel* lblFile_;
  QComboBox* cmbFile_;
  QSpinBox* udFile_;
  QLabel* lblMethod_;
  QComboBox* cmbMethod_;
  QLabel* lblFormat_;
  QComboBox* cmbFormat_;
  QPushButton* btnPictureTransp_;
  QPushButton* btnAdaptSize_;
  QToolButton* btnPictureMenu_;
  QMenu* mnuPicture_;
  QMenu* mnuEditWith_;
  QLabel* lblPictureInfo_;
  // Fond → Rien
  QLabel* lblNone_;
  // Preview and test control
  QGroupBox* grpPreview_;
  QLabel* imgPreview_;
  QCheckBox* cbxPreviewTransp_;
  QGroupBox* grpTest_;
  QWidget* testArea_;
  QWidget* testControl_ = nullptr;
  bool testIsStandIn_ = false;
  bool testChecked_ = false;
};

}  // namespace zova
