#pragma once

#include <string>

#include "skins/form/ProtoZovaForm.h"

namespace zova {

class TMetaSkinForm;

// A skinned window made from a skin's boxes alone, standing in for a window
// whose own class is not at hand (snapshots of a skin, previews): each box
// named NAME.CONTROL gives a control named CONTROL of the class registered
// for the box's class, placed as the box says. The player window's controls
// get what that window gives them (check buttons, bar ranges, hints, the
// song screen's renderer). The boxes of the system buttons choose which
// system buttons the window has (the close button always).
class TfrmSkinStandIn : public TfrmProtoZovaForm {
  Q_OBJECT

 public:
  TfrmSkinStandIn(const std::string& name, const TMetaSkinForm& skin, QWidget* parent = nullptr);
  ~TfrmSkinStandIn() override;

  // The number of controls made from boxes.
  int StandInControlCount() const { return controlCount_; }

  // The default look; the player's buttons show their symbols on classic
  // raised faces.
  void OnInitWithNoSkin() override;

 protected:
  void BeforeSystemButtons() override;

 private:
  TSystemButtons wantedButtons_ = SystemButtonBit(sbClose);
  int controlCount_ = 0;
};

}  // namespace zova
