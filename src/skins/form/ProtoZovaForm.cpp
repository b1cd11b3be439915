/*
 * Gives the player windows their look without a skin and empty command-layer hooks for them to
 * override. OnInitWithNoSkin paints the host's default colour and adds one raised bevel;
 * RemoveDefaultLook deletes that bevel before a skin applies. AfterCreation sends a refresh of the
 * song list and then a song selection, so each window starts in step.
 */
#include "skins/form/ProtoZovaForm.h"

#include <QPalette>

#include "common/SystemColors.h"
#include "render/controls/ZoImage.h"
#include "skins/form/Bevel.h"
#include "skins/form/DeskFormHost.h"

namespace zova {

namespace {

// TfrmProtoDeskForm::LayOutAlignedChildren finds the bevel by this same name to keep it
// client-sized.
constexpr const char* kBevelName = "_bvRoundWindow";

}  // namespace

TfrmProtoZovaForm::TfrmProtoZovaForm(QWidget* parent) : TfrmProtoDeskForm(parent) {}

TfrmProtoZovaForm::~TfrmProtoZovaForm() = default;

void TfrmProtoZovaForm::AfterCreation() {
  TfrmProtoDeskForm::AfterCreation();
  // slRefresh with an empty index list.
  OnUpdateSongList(slRefresh, {});
  OnSelectSong();
}

void TfrmProtoZovaForm::OnInitWithNoSkin() {
  TfrmProtoDeskForm::OnInitWithNoSkin();
  const TColor rgb = ColorToRGB(TDeskFormHost::Current().DefaultColor());
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)));
  setPalette(palette);
  setAutoFillBackground(true);
  // No bevel is added without a background picture control, or when a bevel of this name already
  // exists, so repeated calls add at most one.
  if (!CtrlImgBg() || findChild<TBevel*>(QString::fromLatin1(kBevelName))) return;
  auto* bevel = new TBevel(this, TBevel::bsRaised);
  bevel->setObjectName(QString::fromLatin1(kBevelName));
  bevel->setGeometry(rect());
  bevel->lower();
  bevel->show();
}

void TfrmProtoZovaForm::RemoveDefaultLook() {
  TfrmProtoDeskForm::RemoveDefaultLook();
  // Deleting a null result does nothing when there is no bevel.
  delete findChild<TBevel*>(QString::fromLatin1(kBevelName), Qt::FindDirectChildrenOnly);
}

void TfrmProtoZovaForm::OnUpdateSongList(int, const std::vector<int>&) {}
void TfrmProtoZovaForm::OnSelectingSong() {}
void TfrmProtoZovaForm::OnSelectSong() {}
void TfrmProtoZovaForm::OnSelectSongFailed() {}
void TfrmProtoZovaForm::OnPlaySong() {}
void TfrmProtoZovaForm::OnStopSong() {}
void TfrmProtoZovaForm::OnPauseSong() {}
void TfrmProtoZovaForm::OnVolumeChange() {}
void TfrmProtoZovaForm::OnPositionChange() {}
void TfrmProtoZovaForm::OnPanningChange() {}
void TfrmProtoZovaForm::OnSongTitleChange() {}
void TfrmProtoZovaForm::OnStdCon(TAudioSession*, const std::string&, int32_t) {}

}  // namespace zova
