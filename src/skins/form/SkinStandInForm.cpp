#include "skins/form/SkinStandInForm.h"

#include "common/Translate.h"
#include "render/controls/QProgressBar.h"
#include "render/controls/ZoButton.h"
#include "render/controls/ZoScreenSong.h"
#include "skins/box/SkinBox.h"
#include "skins/box/SkinboxRegList.h"
#include "skins/form/MetaSkinForm.h"
#include "skins/form/PlayerGlyphs.h"

namespace zova {

namespace {

// What the player window says of its controls.
struct TPlayerControl {
  const char* name;
  const char* hint;
};

// Hints are stored untranslated and go through Tr when set.
const TPlayerControl kPlayerControls[] = {
    {"btnPreviousSong", "Morceau précédent"},
    {"btnStopSong", "Arreter le morceau"},
    {"btnPlaySong", "Jouer le morceau"},
    {"btnPauseSong", "Pause"},
    {"btnNextSong", "Morceau suivant"},
    {"btnLoadSong", "Charge les morceaux sélectionnés (click droit pour plus d'options)"},
    {"btnShowPlayList", "Afficher ou masquer la fenetre playlist"},
    {"btnLoop", "Jouer les morceaux en boucle"},
    {"btnPlayPreview", "Mode aperçu (click droit pour définir la durée)"},
    {"btnShowDesktop", "Afficher ou masquer le bureau"},
};

// Unknown window names answer null, and the constructor then shows the raw name.
const char* WindowCaption(const std::string& name) {
  if (name == "frmPlayer") return "Player";
  if (name == "frmPlayList") return "Playlist";
  if (name == "frmAudioFileInfoTag") return "Info morceau";
  return nullptr;
}

void SetUpControl(QWidget* control) {
  const std::string name = control->objectName().toStdString();
  for (const TPlayerControl& known : kPlayerControls)
    if (name == known.name) control->setToolTip(QString::fromUtf8(Tr(known.hint)));
  if (auto* button = qobject_cast<TZoButton*>(control)) {
    // Only the loop and preview buttons become check buttons; every other TZoButton is explicitly
    // set as a plain button.
    button->SetCheckButton(name == "btnLoop" || name == "btnPlayPreview");
  } else if (auto* bar = qobject_cast<TQProgressBar*>(control)) {
    if (name == "slbVolume") {
      // Volume runs from 0 to 255 along a vertical bar; panning runs from 0 to 255 and starts at
      // 128.
      bar->SetRange(0, 255);
      bar->SetOrientation(TQProgressBar::poVertical);
    } else if (name == "pgbPanning") {
      bar->SetRange(0, 255);
      bar->SetPosition(128);
    }
  } else if (auto* screen = qobject_cast<TZoScreenSong*>(control)) {
    // A song screen that already has a renderer keeps it.
    if (!screen->Renderer()) screen->SetGLRenderType(TZoImageGL::glrBasic);
  }
}

const TSkinboxReg* RegistrationOf(const TSkinBoxBase& box) {
  for (const TSkinboxReg& entry : TSkinboxRegList::Instance().Entries())
    if (entry.BoxClass == &box.ClassType() && entry.CreateControl) return &entry;
  return nullptr;
}

}  // namespace

TfrmSkinStandIn::TfrmSkinStandIn(const std::string& name, const TMetaSkinForm& skin,
                                 QWidget* parent)
    : TfrmProtoZovaForm(parent) {
  setObjectName(QString::fromStdString(name));
  const char* caption = WindowCaption(name);
  setWindowTitle(QString::fromUtf8(caption ? Tr(caption) : name.c_str()));
  // Example: for "frmPlayer", box "frmPlayer.btnLoop" gives control "btnLoop", and box
  // "frmPlayer.frmPlayer" is the window's own box.
  const std::string prefix = name + ".";
  for (const auto& box : skin.Boxes()) {
    if (box->Name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string control = box->Name.substr(prefix.size());
    const auto* place = dynamic_cast<const TSkinBox*>(box.get());
    if (control == name) {
      // The window's own box sets its size, at least 1x1 pixel.
      if (place) resize(std::max(1, place->CtrlWidth), std::max(1, place->CtrlHeight));
      continue;
    }
    bool systemButton = false;
    // A box named after a system button adds that button's bit instead of making a control.
    for (int i = 0; i < kSystemButtonCount; ++i) {
      const auto which = static_cast<TSystemButton>(i);
      if (control == SystemButtonInfo(which).name) {
        wantedButtons_ |= SystemButtonBit(which);
        systemButton = true;
      }
    }
    // Boxes with an empty control name ("frmPlayer.") are skipped. So is a name an existing child
    // already has, which means the first box of a name wins.
    if (systemButton || control.empty() || findChild<QWidget*>(QString::fromStdString(control)))
      continue;
    const TSkinboxReg* reg = RegistrationOf(*box);
    if (!reg) continue;
    QWidget* widget = reg->CreateControl(this);
    if (!widget) continue;
    if (widget->parentWidget() != this) {  // a window class: not a control of this window
      delete widget;
      continue;
    }
    widget->setObjectName(QString::fromStdString(control));
    if (place)
      widget->setGeometry(place->CtrlLeft, place->CtrlTop, std::max(0, place->CtrlWidth),
                          std::max(0, place->CtrlHeight));
    SetUpControl(widget);
    widget->show();
    // Only controls actually created and kept are counted.
    ++controlCount_;
  }
}

TfrmSkinStandIn::~TfrmSkinStandIn() = default;

void TfrmSkinStandIn::BeforeSystemButtons() {
  TfrmProtoZovaForm::BeforeSystemButtons();
  // The set starts with the close button and gains a bit for each system-button box seen in the
  // constructor.
  SetSystemButtons(wantedButtons_);
}

void TfrmSkinStandIn::OnInitWithNoSkin() {
  TfrmProtoZovaForm::OnInitWithNoSkin();
  // Only direct children are painted, and each face is drawn at the button's current size, so the
  // buttons must be placed before this runs.
  for (TZoButton* button : findChildren<TZoButton*>(Qt::FindDirectChildrenOnly)) {
    const std::string name = button->objectName().toStdString();
    if (!HasPlayerGlyph(name)) continue;
    const int w = button->width(), h = button->height();
    TZoPicture picture(DrawClassicButtonFace(name, w, h, 0));
    picture.SetTransparentColor(0x0000FF);
    button->SetPicture(picture);
    // States 0, 2, 3 and 4 give the normal, down, selected and checked faces, all with the same
    // transparent colour.
    const auto look = [&](int state) {
      TZoPicture p(DrawClassicButtonFace(name, w, h, state));
      p.SetTransparentColor(0x0000FF);
      return p;
    };
    button->SetPictureDown(look(2));
    button->SetPictureSelected(look(3));
    button->SetPictureChecked(look(4));
  }
}

}  // namespace zova
