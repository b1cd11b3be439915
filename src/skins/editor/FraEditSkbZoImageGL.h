#pragma once

#include "skins/editor/FraEditStandard.h"

class QLabel;
class QPushButton;
class QSlider;

namespace zova {

class TAudioFile;
class TSkinColorSquare;
struct TFontInfo;

// The panel of the OpenGL song screen: the "Texte" page (panel colours,
// their opacity, the small and big fonts) and a tool bar that plays the
// test screen's displays (load, previous, stop, play, pause, next).
class TfraEditSkbZoImageGL : public TfraEditStandard {
  Q_OBJECT

 public:
  explicit TfraEditSkbZoImageGL(QWidget* parent = nullptr);
  ~TfraEditSkbZoImageGL() override;
  void OnRetranslate() override;

 protected:
  void ShowBox() override;

 private:
  void Collect();
  void ChooseFont(bool big);
  void TestDisplay(int action);

  QLabel* lblPanel_;
  TSkinColorSquare* clrPanel_;
  QLabel* lblPanelBorder_;
  TSkinColorSquare* clrPanelBorder_;
  // The level meter: left channel, right channel, centre line.
  QLabel* lblMeter_[3];
  TSkinColorSquare* clrMeter_[3];
  QLabel* lblTransp_;
  QSlider* trbTransp_;
  QLabel* lblSmall_;
  QPushButton* btnSmall_;
  QLabel* lblBig_;
  QPushButton* btnBig_;
  QWidget* toolBar_;
  int testIndex_ = 0;
  std::unique_ptr<TAudioFile> testSong_;
};

// A font as the editors show it: name + ", taille " + size.
QString FontCaption(const TFontInfo& font);
// The font dialog on a skin font; true with the chosen font (the colour
// kept).
bool ChooseSkinFont(QWidget* parent, TFontInfo& font);

}  // namespace zova
