/*
 * The "Moteur audio" options page. It edits the audio groups and driver records of either the
 * player's own user or a user who logged in through the session box. The constructor probes the
 * driver families once. ApplySession or Login then opens the user; FillGroups lists its groups;
 * ShowGroup loads one group record; and MakeDriverRecords loads the driver record for that group's
 * driver family. The widget handlers change these records in memory, and SaveRecords writes the
 * changed ones when another group is picked, a group is added, or the dialog saves. The showing_
 * flag is raised while code fills widgets, so that their change handlers do not write the loaded
 * values back as edits.
 */
#include "player/windows/config/FraZoAEConfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>

#include "common/UserAsker.h"
#include "engine/backends/AEDll.h"
#include "engine/config/zoAudioGroup.h"
#include "engine/config/zoBassDriver.h"
#include "engine/config/zoFModDriver.h"
#include "engine/config/zoUser.h"
#include "player/windows/config/ConfigPageContext.h"
#include "player/windows/config/ConfigSessionBox.h"
#include "player/windows/config/ConfigUserRecords.h"
#include "player/windows/config/ConfigWidgets.h"

namespace zova {

using config_widgets::Named;
using config_widgets::TrQ;

namespace {

// The list offers these rates in this order. The mix-rate handler strips the trailing " Hz" to
// store the number, and selectRate appends " Hz" to find a stored number again.
const char* const kMixRates[] = {"48000 Hz", "44100 Hz", "22050 Hz", "11025 Hz", "8000 Hz"};

// Upper and Lower change ASCII letters only, independent of locale, for comparing stored values.
std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

const TZoConfigFrameClass& TFraZoAEConfig::Class() {
  // One class object that lives as long as the program; the registry refers to it.
  static const TZoConfigFrameClass kClass{
      "TFraZoAEConfig", [](QWidget* owner, TConfigPageContext& context) -> TZoConfigFrame* {
        return new TFraZoAEConfig(owner, context);
      }};
  return kClass;
}

TFraZoAEConfig::TFraZoAEConfig(QWidget* owner, TConfigPageContext& context)
    : TZoConfigFrame(owner, context) {
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(6);
  session_ = new TConfigSessionBox(this);
  page->addWidget(session_);

  auto* groups = new QHBoxLayout;
  lblGroups_ = Named<QLabel>(this, "LblAGLst");
  cbAGLst_ = Named<QComboBox>(this, "CBAGLst");
  cbAGLst_->setMinimumWidth(160);
  btnCreateAG_ = Named<QPushButton>(this, "BtnCreateAG");
  btnAGDel_ = Named<QPushButton>(this, "BtnAGDel");
  groups->addWidget(lblGroups_);
  groups->addWidget(cbAGLst_, 1);
  groups->addWidget(btnCreateAG_);
  groups->addWidget(btnAGDel_);
  page->addLayout(groups);

  gbAudioGroup_ = Named<QGroupBox>(this, "GBAudioGroup");
  auto* grid = new QGridLayout(gbAudioGroup_);
  grid->setContentsMargins(8, 6, 8, 6);
  cbAGActive_ = Named<QCheckBox>(gbAudioGroup_, "CBAGActive");
  cbAGMute_ = Named<QCheckBox>(gbAudioGroup_, "CBAGMute");
  grid->addWidget(cbAGActive_, 0, 0, 1, 2);
  grid->addWidget(cbAGMute_, 0, 2, 1, 2);
  lblVol_ = Named<QLabel>(gbAudioGroup_, "LblVol");
  tbVol_ = Named<QSlider>(gbAudioGroup_, "TBVol", Qt::Horizontal);
  // The volume runs from 0 to 255 and moves 16 per page step; the label beside the slider shows
  // the number.
  tbVol_->setRange(0, 255);
  tbVol_->setPageStep(16);
  lblVolValue_ = Named<QLabel>(gbAudioGroup_, "LblVolValue");
  lblVolValue_->setMinimumWidth(28);
  grid->addWidget(lblVol_, 1, 0);
  grid->addWidget(tbVol_, 1, 1, 1, 2);
  grid->addWidget(lblVolValue_, 1, 3);
  lblDrv_ = Named<QLabel>(gbAudioGroup_, "LblAudioDrv");
  cbAudioDrv_ = Named<QComboBox>(gbAudioGroup_, "CBAudioDrv");
  lblHw_ = Named<QLabel>(gbAudioGroup_, "LblHwIntfLst");
  cbHwIntfLst_ = Named<QComboBox>(gbAudioGroup_, "CBHwIntfLst");
  lblMix_ = Named<QLabel>(gbAudioGroup_, "LblMixFreq");
  cbMixFreq_ = Named<QComboBox>(gbAudioGroup_, "CBMixFreq");
  for (const char* rate : kMixRates) cbMixFreq_->addItem(QString::fromLatin1(rate));
  grid->addWidget(lblDrv_, 2, 0);
  grid->addWidget(cbAudioDrv_, 2, 1, 1, 3);
  grid->addWidget(lblHw_, 3, 0);
  grid->addWidget(cbHwIntfLst_, 3, 1, 1, 3);
  grid->addWidget(lblMix_, 4, 0);
  grid->addWidget(cbMixFreq_, 4, 1);
  grid->setColumnStretch(2, 1);

  bassPanel_ = Named<QGroupBox>(gbAudioGroup_, "BassPanel");
  auto* bass = new QGridLayout(bassPanel_);
  bass->setContentsMargins(8, 6, 8, 6);
  cbPBassIHR_ = Named<QCheckBox>(bassPanel_, "CBPBassIHR");
  lblRamp_ = Named<QLabel>(bassPanel_, "LblPBassTRamp");
  cbPBassTRamp_ = Named<QComboBox>(bassPanel_, "CBPBassTRamp");
  lblRead_ = Named<QLabel>(bassPanel_, "LblPBassTRead");
  cbPBassTRead_ = Named<QComboBox>(bassPanel_, "CBPBassTRead");
  lblSrnd_ = Named<QLabel>(bassPanel_, "LblPBassSrnd");
  cbPBassSrnd_ = Named<QComboBox>(bassPanel_, "CBPBassSrnd");
  // Each item's position is the index that DecodeModOption and EncodeModOption use. Index 0 leaves
  // both bits of that list clear; 1 and 2 each set one bit.
  cbPBassTRamp_->addItems({"Auto", "FastTracker II", "Sensitive"});
  cbPBassTRead_->addItems({"Auto", "FastTracker II", "Protraker"});
  cbPBassSrnd_->addItems({"Aucun", "XMPlay I", "XMPlay II"});
  bass->addWidget(cbPBassIHR_, 0, 0, 1, 2);
  bass->addWidget(lblRamp_, 1, 0);
  bass->addWidget(cbPBassTRamp_, 1, 1);
  bass->addWidget(lblRead_, 2, 0);
  bass->addWidget(cbPBassTRead_, 2, 1);
  bass->addWidget(lblSrnd_, 3, 0);
  bass->addWidget(cbPBassSrnd_, 3, 1);
  bass->setColumnStretch(2, 1);
  grid->addWidget(bassPanel_, 5, 0, 1, 4);

  fmodPanel_ = Named<QGroupBox>(gbAudioGroup_, "FModPanel");
  auto* fmod = new QVBoxLayout(fmodPanel_);
  fmod->setContentsMargins(8, 6, 8, 6);
  cbPFModIHR_ = Named<QCheckBox>(fmodPanel_, "CBPFModIHR");
  fmod->addWidget(cbPFModIHR_);
  grid->addWidget(fmodPanel_, 6, 0, 1, 4);
  page->addWidget(gbAudioGroup_);
  page->addStretch(1);
  // Both driver panels start hidden; MakeDriverRecords shows the one whose record exists.
  bassPanel_->hide();
  fmodPanel_->hide();

  // --- change handlers: the records change in memory until saved.
  connect(session_, &TConfigSessionBox::ModeChanged, this, [this] {
    // The user is opened or dropped for the new mode before deciding which widgets are usable.
    ApplySession();
    ApplyEnabling();
  });
  connect(session_, &TConfigSessionBox::LoginClicked, this, [this] { Login(); });
  connect(session_, &TConfigSessionBox::LogoutClicked, this, [this] { Logout(); });
  connect(btnCreateAG_, &QPushButton::clicked, this, [this] { AddAudioGroup(); });
  connect(cbAGLst_, &QComboBox::activated, this, [this](int) {
    // Ignored while code is filling the widgets. Unsaved edits to the group on screen are written
    // first, and the player is told only if something was actually written.
    if (showing_) return;
    // What was changed on the group on screen is kept before another shows.
    if (SaveRecords() && Context().EngineSettingsChanged) Context().EngineSettingsChanged();
    ShowGroup(cbAGLst_->currentText().toStdString());
  });
  connect(cbAGActive_, &QCheckBox::toggled, this, [this](bool on) {
    // The attributes are stored as the strings "true" and "false"; ShowGroup reads them back
    // ignoring case.
    if (!showing_ && group_) group_->SetAttribute("Active", on ? "true" : "false");
  });
  connect(cbAGMute_, &QCheckBox::toggled, this, [this](bool on) {
    if (!showing_ && group_) group_->SetAttribute("Mute", on ? "true" : "false");
  });
  connect(tbVol_, &QSlider::valueChanged, this, [this](int value) {
    // The number label follows the slider even while showing, but the record is written only for a
    // user's move.
    lblVolValue_->setText(QString::number(value));
    if (!showing_ && group_) group_->SetVolume(value);
  });
  connect(cbAudioDrv_, &QComboBox::currentIndexChanged, this, [this](int) {
    // The group record gets the new family's short name, and the driver records are then rebuilt
    // for that family. Unsaved edits to the previous family's record are lost, because
    // MakeDriverRecords replaces it. showing_ stops the filling of the device and rate lists from
    // being taken as edits.
    if (showing_ || !group_) return;
    if (TAEDll* probe = SelectedProbe()) group_->SetDriver(probe->ShortName());
    showing_ = true;
    MakeDriverRecords();
    showing_ = false;
  });
  connect(cbHwIntfLst_, &QComboBox::currentIndexChanged, this, [this](int index) {
    // Index -1 comes from clearing the list and is ignored. The interface is stored as the list
    // index, on whichever driver record exists; MakeDriverRecords keeps at most one.
    if (showing_ || index < 0) return;
    for (TCfgRoot* record :
         {static_cast<TCfgRoot*>(bass_.get()), static_cast<TCfgRoot*>(fmod_.get())})
      if (record != nullptr) record->SetAttribute("Interface", std::to_string(index));
  });
  connect(cbMixFreq_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (showing_ || index < 0) return;
    std::string rate = cbMixFreq_->currentText().toStdString();
    // Drops the last three characters: "44100 Hz" becomes "44100". Text of three characters or
    // fewer becomes empty.
    rate.resize(rate.size() > 3 ? rate.size() - 3 : 0);
    for (TCfgRoot* record :
         {static_cast<TCfgRoot*>(bass_.get()), static_cast<TCfgRoot*>(fmod_.get())})
      if (record != nullptr) record->SetProperty("MixRate", rate);
  });
  connect(cbPBassIHR_, &QCheckBox::toggled, this, [this](bool on) {
    if (!showing_ && bass_) bass_->SetHiPosRes(on);
  });
  // The three mod lists share one handler, which encodes all three choices into one stored value.
  for (QComboBox* list : {cbPBassTRamp_, cbPBassTRead_, cbPBassSrnd_})
    connect(list, &QComboBox::currentIndexChanged, this, [this](int) { OnModOptionChanged(); });
  connect(cbPFModIHR_, &QCheckBox::toggled, this, [this](bool on) {
    if (!showing_ && fmod_) fmod_->SetHiPosRes(on);
  });

  Retranslate();
  // Probing must come before ApplySession, because showing a group looks up the group's driver
  // among the probes.
  ProbeDrivers();
  ApplySession();
  ApplyEnabling();
}

TFraZoAEConfig::~TFraZoAEConfig() = default;

void TFraZoAEConfig::Retranslate() {
  session_->Retranslate();
  lblGroups_->setText(TrQ("AudioGroupes :"));
  btnCreateAG_->setText(TrQ("Ajouter"));
  btnAGDel_->setText(TrQ("Supprimer"));
  // The title keeps the shown group's name after a language change.
  gbAudioGroup_->setTitle(TrQ(" Propriété de l'AudioGroup ") +
                          (group_ ? QString::fromStdString(group_->Name()) : QString()));
  cbAGActive_->setText(TrQ("Activer l'AudioGroup ?"));
  cbAGMute_->setText(TrQ("Silence activé ?"));
  lblVol_->setText(TrQ("Volume Général :"));
  lblDrv_->setText(TrQ("Audio Drivers :"));
  lblHw_->setText(TrQ("Inteface Audio (HW) :"));
  lblMix_->setText(TrQ("Fréquence de mixage :"));
  bassPanel_->setTitle(TrQ(" Propriété du Driver Bass "));
  fmodPanel_->setTitle(TrQ(" Propriété du Driver FMod "));
  cbPBassIHR_->setText(TrQ("Activer la haute précision (chargement plus long)"));
  cbPFModIHR_->setText(TrQ("Activer la haute précision (chargement plus long)"));
  lblRamp_->setText(TrQ("Type de ramp pour les .mod :"));
  lblRead_->setText(TrQ("Option de lecture des  .mod :"));
  lblSrnd_->setText(TrQ("Effet Sourround :"));
}

void TFraZoAEConfig::ProbeDrivers() {
  if (!Context().MakeDriverProbes) return;
  // The probes come as a temporary vector. Those kept are moved into probes_; any probe that fails
  // or throws is destroyed with the vector when the loop ends.
  for (auto& probe : Context().MakeDriverProbes()) {
    if (!probe) continue;
    try {
      probe->Load("");
      // A probe is kept only if it loads without throwing and CheckVersion returns 0.
      if (probe->CheckVersion() != 0) continue;
    } catch (const std::exception&) {
      continue;  // the probe goes with its failure
    }
    // Items are added only for kept probes, in the same order, so each combo index equals its
    // probes_ index; SelectedProbe relies on this.
    cbAudioDrv_->addItem(QString::fromStdString(probe->Description()),
                         QString::fromStdString(probe->ShortName()));
    probes_.push_back(std::move(probe));
  }
  // No family is selected until a group shows. With group_ still null, the change handler returns
  // at once.
  cbAudioDrv_->setCurrentIndex(-1);
}

TAEDll* TFraZoAEConfig::SelectedProbe() const {
  const int i = cbAudioDrv_->currentIndex();
  // An index of -1 or one past the probes gives null.
  return i >= 0 && i < static_cast<int>(probes_.size()) ? probes_[static_cast<size_t>(i)].get()
                                                        : nullptr;
}

void TFraZoAEConfig::DropUser() {
  // The group and driver records go with the user, without being saved.
  user_.reset();
  group_.reset();
  bass_.reset();
  fmod_.reset();
  userFromLogin_ = false;
}

void TFraZoAEConfig::ApplySession() {
  const bool loginMode = session_->LoginMode();
  // sessionLoginMode_ remembers which mode the open user was opened in; a user opened in the other
  // mode is dropped.
  if (user_ && sessionLoginMode_ != loginMode) DropUser();
  if (!user_ && !loginMode) {
    sessionLoginMode_ = false;
    // user_ is set even when the file lacks the player's user, so later calls do not open it or
    // show the message again until the mode changes. The group box is usable only if the player's
    // user was found.
    const bool found = OpenPlayerConfigUser(user_, Context().Asker);
    gbAudioGroup_->setEnabled(found);
    if (found) FillGroups();
  } else if (!user_ && loginMode) {
    sessionLoginMode_ = true;
    // In login mode nothing opens until Login.
    gbAudioGroup_->setEnabled(false);
  }
}

void TFraZoAEConfig::ApplyEnabling() {
  const bool loginMode = session_->LoginMode();
  // Login is offered while no user is open, and Logout while one is.
  session_->SetButtons(!user_, user_ != nullptr);
  const bool enabled = gbAudioGroup_->isEnabled();
  for (QWidget* w : {static_cast<QWidget*>(cbAGLst_), static_cast<QWidget*>(btnCreateAG_),
                     static_cast<QWidget*>(btnAGDel_), static_cast<QWidget*>(cbAGActive_),
                     static_cast<QWidget*>(bassPanel_), static_cast<QWidget*>(fmodPanel_)})
    w->setEnabled(enabled);
  // "Ajouter" works on a user that logged in only.
  btnCreateAG_->setEnabled(enabled && loginMode);
  if (!enabled) {
    // With the box disabled, the lists are emptied under showing_, so clearing them writes
    // nothing.
    showing_ = true;
    cbAGLst_->clear();
    cbHwIntfLst_->clear();
    showing_ = false;
  }
}

void TFraZoAEConfig::FillGroups(const std::string& select) {
  showing_ = true;
  cbAGLst_->clear();
  std::vector<std::string> names;
  if (user_) user_->ListAudioGroups(false, &names);
  for (const auto& name : names) cbAGLst_->addItem(QString::fromStdString(name));
  showing_ = false;
  // With no groups, no records remain and both driver panels are hidden.
  if (names.empty()) {
    group_.reset();
    bass_.reset();
    fmod_.reset();
    bassPanel_->hide();
    fmodPanel_->hide();
    return;
  }
  // The requested group is selected if it is in the list, otherwise the first one; for example, an
  // empty `select` gives index 0.
  int index = 0;
  const auto it = std::find(names.begin(), names.end(), select);
  if (it != names.end()) index = static_cast<int>(it - names.begin());
  showing_ = true;
  cbAGLst_->setCurrentIndex(index);
  showing_ = false;
  ShowGroup(names[static_cast<size_t>(index)]);
}

void TFraZoAEConfig::ShowGroup(const std::string& name) {
  if (!user_) return;
  // The group record's path is the user's path plus zoAudioGroup[@name="NAME"]. The record is
  // rebuilt and loaded from the file each time a group shows.
  group_ =
      std::make_unique<zoAudioGroup>(user_->GetPath() + "/zoAudioGroup[@name=\"" + name + "\"]");
  group_->Load();
  showing_ = true;
  cbAGActive_->setChecked(Upper(group_->GetAttribute("Active")) == "TRUE");
  cbAGMute_->setChecked(Upper(group_->GetAttribute("Mute")) == "TRUE");
  tbVol_->setValue(group_->GetVolume());
  lblVolValue_->setText(QString::number(group_->GetVolume()));
  // The driver name is compared in lower case with the probes' short names. A driver that no probe
  // offers leaves the index at -1, which selects no family.
  const std::string driver = Lower(group_->GetDriver());
  int family = -1;
  for (size_t i = 0; i < probes_.size(); ++i)
    if (probes_[i]->ShortName() == driver) family = static_cast<int>(i);
  cbAudioDrv_->setCurrentIndex(family);
  gbAudioGroup_->setTitle(TrQ(" Propriété de l'AudioGroup ") + QString::fromStdString(name));
  // This runs while showing_ is raised, so the device and rate lists it fills are not taken as
  // edits.
  MakeDriverRecords();
  showing_ = false;
}

void TFraZoAEConfig::MakeDriverRecords() {
  bass_.reset();
  fmod_.reset();
  TAEDll* probe = SelectedProbe();
  const std::string family = probe ? probe->ShortName() : std::string();
  // Only the "bass" and "fmod" families get a driver record. Any other probe still fills the
  // device list, but no panel is shown and no rate is selected.
  if (group_ && family == "bass") {
    bass_ = std::make_unique<zoBassDriver>(group_->GetPath() + "/zoBassDriver[@name=\"bass\"]");
    bass_->Load();
  } else if (group_ && family == "fmod") {
    fmod_ = std::make_unique<zoFModDriver>(group_->GetPath() + "/zoFModDriver[@name=\"fmod\"]");
    fmod_->Load();
  }
  // The old showing_ value is saved and restored, because ShowGroup calls this already raised and
  // the driver handler raises it too.
  const bool wasShowing = showing_;
  showing_ = true;
  cbHwIntfLst_->clear();
  if (probe != nullptr) {
    std::vector<std::string> devices;
    const int count = probe->GetDevices(&devices);
    // A probe that reports no devices leaves the list empty and tells the user.
    if (count <= 0) {
      if (Context().Asker)
        Context().Asker->ShowMessage(Tr("Aucune interface de sortie détectée !"));
    } else {
      for (const auto& device : devices) cbHwIntfLst_->addItem(QString::fromStdString(device));
      const TCfgRoot* record = bass_ ? static_cast<TCfgRoot*>(bass_.get()) : fmod_.get();
      // The stored interface index is selected only if it is below the list's size. For example, a
      // stored 3 with two devices selects nothing; with no driver record the index is -1.
      const int device = bass_ ? bass_->GetInterface() : fmod_ ? fmod_->GetInterface() : -1;
      cbHwIntfLst_->setCurrentIndex(record != nullptr && device < cbHwIntfLst_->count() ? device
                                                                                        : -1);
    }
  }
  // Selects the item that reads "<rate> Hz". A rate that is not in kMixRates makes findText return
  // -1, so nothing is selected.
  auto selectRate = [this](int rate) {
    cbMixFreq_->setCurrentIndex(cbMixFreq_->findText(QString::number(rate) + " Hz"));
  };
  bassPanel_->setVisible(bass_ != nullptr);
  fmodPanel_->setVisible(fmod_ != nullptr);
  if (bass_) {
    cbPBassIHR_->setChecked(bass_->GetHiPosRes());
    int ramp = 0, read = 0, surround = 0;
    DecodeModOption(bass_->GetModOption(), ramp, read, surround);
    cbPBassTRamp_->setCurrentIndex(ramp);
    cbPBassTRead_->setCurrentIndex(read);
    cbPBassSrnd_->setCurrentIndex(surround);
    selectRate(bass_->GetMixRate());
  } else if (fmod_) {
    cbPFModIHR_->setChecked(fmod_->GetHiPosRes());
    selectRate(fmod_->GetMixRate());
  } else {
    cbMixFreq_->setCurrentIndex(-1);
  }
  showing_ = wasShowing;
}

void TFraZoAEConfig::DecodeModOption(int value, int& ramp, int& read, int& surround) {
  // Where both bits of one list are set, the second one's choice wins.
  ramp = (value & kRampSensitive) ? 2 : (value & kRampNormal) ? 1 : 0;
  read = (value & kReadProtracker) ? 2 : (value & kReadFt2) ? 1 : 0;
  surround = (value & kSurroundXmp2) ? 2 : (value & kSurroundXmp1) ? 1 : 0;
}

int TFraZoAEConfig::EncodeModOption(int ramp, int read, int surround, int previous) {
  const int ours =
      kRampNormal | kRampSensitive | kReadFt2 | kReadProtracker | kSurroundXmp1 | kSurroundXmp2;
  // Bits outside the six mod bits are carried over from `previous`, so the value's other options
  // survive. Index 0 of a list clears both of that list's bits.
  int value = previous & ~ours;
  if (ramp == 1) value |= kRampNormal;
  if (ramp == 2) value |= kRampSensitive;
  if (read == 1) value |= kReadFt2;
  if (read == 2) value |= kReadProtracker;
  if (surround == 1) value |= kSurroundXmp1;
  if (surround == 2) value |= kSurroundXmp2;
  return value;
}

void TFraZoAEConfig::OnModOptionChanged() {
  // Writes only for a user's edit, and only when a Bass record exists.
  if (showing_ || !bass_) return;
  bass_->SetModOption(EncodeModOption(cbPBassTRamp_->currentIndex(), cbPBassTRead_->currentIndex(),
                                      cbPBassSrnd_->currentIndex(), bass_->GetModOption()));
}

void TFraZoAEConfig::Login() {
  // Whatever user was open before is dropped with its unsaved edits.
  DropUser();
  user_ = LoginConfigUser(session_->UserName(), session_->Password(), Context().Asker);
  if (user_) {
    userFromLogin_ = true;
    sessionLoginMode_ = true;
  }
  gbAudioGroup_->setEnabled(user_ != nullptr);
  // With a failed login, FillGroups finds no user and empties the list and the records.
  FillGroups();
  // A successful login is in the mode it was opened in, so ApplySession keeps it. After a failure,
  // ApplySession leaves the group box disabled.
  ApplySession();
  ApplyEnabling();
}

void TFraZoAEConfig::Logout() {
  // Logout is ignored in the player's mode.
  if (!session_->LoginMode()) return;
  DropUser();
  ApplySession();
  ApplyEnabling();
}

void TFraZoAEConfig::AddAudioGroup() {
  // Adding a group needs a logged-in user, and an asker to prompt for the name.
  if (!session_->LoginMode() || !user_ || Context().Asker == nullptr) return;
  std::string name;
  // Asks again until the name is free and usable, or returns on cancel. A name already listed is
  // reported; an unusable name is simply asked for again.
  for (;;) {
    if (!Context().Asker->InputText(Tr("Nom de l'audiogroup"), Tr("Nom de l'audiogroup"), name))
      return;
    if (cbAGLst_->findText(QString::fromStdString(name), Qt::MatchExactly) >= 0) {
      Context().Asker->ShowMessage(Tr("Le nom est déjà utilisé !"));
      continue;
    }
    if (!IsConfigRecordName(name)) continue;  // a name the file's paths cannot hold
    break;
  }
  // Unsaved edits to the shown group are written first, because FillGroups replaces the records.
  SaveRecords();
  zoAudioGroup created(user_->GetPath() + "/zoAudioGroup[@name=\"" + name + "\"]");
  // The new group is written with its default values.
  created.Save();
  FillGroups(name);
  if (Context().EngineSettingsChanged) Context().EngineSettingsChanged();
}

bool TFraZoAEConfig::SaveRecords() {
  // Null records are skipped, so this works whether or not a group or driver record is open.
  return SaveChangedRecords({group_.get(), bass_.get(), fmod_.get()});
}

void TFraZoAEConfig::LoadSettings() {
  // Rereads the user from the file, then relists its groups and keeps the shown group if it is
  // still there.
  if (user_ && user_->Exists()) user_->Load();
  const std::string current = group_ ? group_->Name() : std::string();
  if (user_ && user_->Exists()) FillGroups(current);
  ApplySession();
  ApplyEnabling();
}

void TFraZoAEConfig::SaveSettings() {
  // The player is told only when some record was actually written.
  if (SaveRecords() && Context().EngineSettingsChanged) Context().EngineSettingsChanged();
}

}  // namespace zova
