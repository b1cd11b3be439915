// The options dialog offscreen: the page registry, the dialog's page life
// (created when chosen, saved when left or confirmed, "Annuler" skipping the
// page on screen only) and every page's load and save against temporary
// settings, layouts, XDG folders and engine configuration files, with faked
// driver probes and the fake Last.fm service.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolBox>
#include <QTreeWidget>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FakeLastFmService.h"
#include "GuiTestSupport.h"
#include "TestSupport.h"
#include "common/AppPaths.h"
#include "common/FunLib.h"
#include "common/UserAsker.h"
#include "common/UserMessage.h"
#include "engine/backends/AEDll.h"
#include "engine/config/XMLCfgFile.h"
#include "engine/config/zoAudioGroup.h"
#include "engine/config/zoLastFM.h"
#include "player/ZoConfig.h"
#include "player/windows/config/ConfigFrame.h"
#include "player/windows/config/ConfigFrameRegList.h"
#include "player/windows/config/ConfigPageContext.h"
#include "player/windows/config/ConfigPages.h"
#include "player/windows/config/FraConfigAudioFile.h"
#include "player/windows/config/FraZoAEConfig.h"
#include "player/windows/config/FraZoConfigPlayer.h"
#include "player/windows/config/FraZoLastFMConfig.h"
#include "player/windows/config/FrmConfigDialogOtlk.h"
#include "player/xdg/XdgAssociations.h"
#include "player/xdg/XdgAutostart.h"

namespace zova {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

// Stands in for the user's dialogs: every message or error is recorded in said, every confirmation
// is accepted, and InputText plays back scripted answers.
class TScriptedAsker : public TUserAsker {
 public:
  std::vector<std::string> said;
  std::vector<std::string> answers;  // input box answers; "" cancels
  int inputs = 0;
  void ShowMessage(const std::string& text) override { said.push_back(text); }
  void ShowError(const std::string& text) override { said.push_back(text); }
  bool Confirm(const std::string&) override { return true; }
  // Answers are used up from the front, so {"AG1", "AG7"} gives AG1 to the first prompt and AG7 to
  // the second. Once the list is empty, InputText returns false as a cancel, and value is left
  // untouched.
  bool InputText(const std::string&, const std::string&, std::string& value) override {
    ++inputs;
    if (answers.empty() || answers.front().empty()) return false;
    value = answers.front();
    answers.erase(answers.begin());
    return true;
  }
};

// A driver family probe that needs no library.
class TFakeProbe : public TAEDll {
 public:
  // The library name passed to the base class is a placeholder. Only the short name and the
  // display name "Fake " plus the short name reach the pages, for example "Fake bass".
  TFakeProbe(const char* shortName, std::vector<std::string> devices, int version = 0,
             bool throws = false)
      : TAEDll("libfake.so", std::string("Fake ") + shortName, shortName),
        devices_(std::move(devices)),
        version_(version),
        throws_(throws) {}
  // A throwing probe lets the engine page show what it does when a family fails to load: that
  // family is dropped from the driver list.
  bool Load(const std::string&) override {
    if (throws_) throw EAssertionFailed("Failed to find BASS_Init in fake");
    return true;
  }
  // Copies the scripted device names into the caller's list and returns how many there are. An
  // empty list stands for a family with no output device.
  int GetDevices(std::vector<std::string>* list) override {
    *list = devices_;
    return static_cast<int>(devices_.size());
  }
  // The fixture gives "old" the version 16 and every other probe 0, so the page's version check
  // rejects "old" alone.
  int CheckVersion() override { return version_; }

 private:
  std::vector<std::string> devices_;
  int version_;
  bool throws_;
};

// The engine configuration written before each test. User player has groups AG1, with both a bass
// record and an fmod record, and AG2, with no driver record. Bob has an empty password and one
// group, and alice has a password but no group.
const char* const kEngineFile =
    "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n"
    "<zoRoot>\r\n"
    "  <zoUsers name=\"main\">\r\n"
    "    <zoUser name=\"player\" pwd=\"####\">\r\n"
    "      <zoAudioGroup name=\"AG1\" active=\"true\" Driver=\"bass\" Mute=\"false\">\r\n"
    "        <zoBassDriver name=\"bass\" Interface=\"1\">\r\n"
    "          <zoProperty name=\"MixRate\" value=\"44100\"/>\r\n"
    "          <zoProperty name=\"ModOption\" value=\"1536\"/>\r\n"
    "          <zoProperty name=\"HiPosRes\" value=\"false\"/>\r\n"
    "        </zoBassDriver>\r\n"
    "        <zoFModDriver name=\"fmod\" Interface=\"0\">\r\n"
    "          <zoProperty name=\"MixRate\" value=\"48000\"/>\r\n"
    "          <zoProperty name=\"HiPosRes\" value=\"true\"/>\r\n"
    "        </zoFModDriver>\r\n"
    "        <zoProperty name=\"Volume\" value=\"200\"/>\r\n"
    "      </zoAudioGroup>\r\n"
    "      <zoAudioGroup name=\"AG2\" active=\"false\" Driver=\"fmod\" Mute=\"TRUE\">\r\n"
    "      </zoAudioGroup>\r\n"
    "    </zoUser>\r\n"
    "    <zoUser name=\"bob\" pwd=\"\">\r\n"
    "      <zoAudioGroup name=\"AG1\" active=\"true\" Driver=\"bass\"/>\r\n"
    "    </zoUser>\r\n"
    "    <zoUser name=\"alice\" pwd=\"secret\">\r\n"
    "    </zoUser>\r\n"
    "  </zoUsers>\r\n"
    "</zoRoot>\r\n";

// Builds a fresh world for each test: the page registry, the engine file, an unsaved player
// settings object, XDG helpers pointed into a temporary folder, and a page context whose callbacks
// are all faked.
class ConfigDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Messages shown through TUserMessage are captured here, for example the registry's refusal of
    // a duplicate section, and are never shown on screen.
    TUserMessage::SetHandler(
        [this](const std::string& text, const std::string&) { messages_.push_back(text); });
    // The registry is a singleton. Freeing it and registering again keeps each test from seeing
    // pages another test registered or removed.
    TZoConfigFrameRegList::FreeInstance();
    RegisterConfigPages();
    // Any engine file loaded by an earlier test is dropped before this test's copy is written and
    // named, so GetConfigFile reads kEngineFile.
    FreeConfigFile();
    WriteFile(engineFile_, kEngineFile);
    ::chmod(engineFile_.c_str(), 0600);
    // The engine file is made readable by its owner alone just before this. The engine tests check
    // that saving keeps that 0600 mode.
    ASSERT_TRUE(SetConfigFileName(engineFile_));
    // zoConfig.ini does not exist at this point. LoadAll therefore leaves the defaults, and the
    // dialog test relies on the file still being absent after a cancel.
    config_ = std::make_unique<TZoConfig>(dir_ / "zoConfig.ini");
    config_->LoadAll();
    autostart_ = std::make_unique<TXdgAutostart>("/usr/bin/zova");
    associations_ = std::make_unique<TXdgAssociations>(
        "/usr/bin/zova",
        std::vector<TXdgAssociations::TFileType>{
            {"wav", "WAV files"}, {"mp3", "MP3 files"}, {"xm", "Fast Tracker II file"}});
    // The association helper's external tool becomes a no-op, so associating rows changes nothing
    // outside the test.
    associations_->RunTool = [](const std::vector<std::string>&) {};
    context_.Config = config_.get();
    context_.Asker = &asker_;
    context_.ListLayouts = [] { return std::vector<std::string>{"Player seul", "Tout"}; };
    context_.ListLanguages = [this] { return languages_; };
    context_.CurrentLanguage = [] { return std::string("fr"); };
    context_.Autostart = autostart_.get();
    context_.Associations = associations_.get();
    // Each call builds four new probes: two usable families, bass and fmod, and two that the page
    // must leave out. fmod reads fmodDevices_ at call time, so a test can clear it before the page
    // is created.
    context_.MakeDriverProbes = [this] {
      std::vector<std::unique_ptr<TAEDll>> probes;
      probes.push_back(std::make_unique<TFakeProbe>(
          "bass", std::vector<std::string>{"No sound", "Default output", "WAV file"}));
      probes.push_back(std::make_unique<TFakeProbe>("fmod", fmodDevices_));
      probes.push_back(std::make_unique<TFakeProbe>("old", std::vector<std::string>{"x"}, 16));
      probes.push_back(std::make_unique<TFakeProbe>("broken", std::vector<std::string>{}, 0, true));
      return probes;
    };
    // Counts how often a page reports changed engine settings. The tests check that a save without
    // a real change leaves the count alone.
    context_.EngineSettingsChanged = [this] { ++engineChanges_; };
  }
  // The dialog goes first, while the registry and the engine file it may still use exist. The
  // message handler is reset last so later code does not push into a destroyed fixture.
  void TearDown() override {
    dialog_.reset();
    FreeConfigFile();
    TZoConfigFrameRegList::FreeInstance();
    TUserMessage::SetHandler({});
  }

  // A page of `section` alone in a panel, loaded.
  template <class T>
  T* Page(const std::string& section) {
    // Replacing panel_ destroys the previous panel along with the page it parented, so each call
    // leaves exactly one live page.
    panel_ = std::make_unique<QWidget>();
    auto* frame = TZoConfigFrameRegList::Instance().CreateConfigFrame("Section", section,
                                                                      panel_.get(), context_);
    // Yields nullptr when no page is registered for the section, or when the page is of another
    // class.
    return dynamic_cast<T*>(frame);
  }
  // Goes through the registry, the same path the dialog uses for a page it leaves or confirms.
  void Save(TZoConfigFrame* page) { TZoConfigFrameRegList::Instance().SaveFrame(*page, context_); }
  template <class T>
  static T* Child(QWidget* page, const char* name) {
    auto* w = page->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // Saves the engine file first and then reads it back, so the text includes any change still held
  // in memory. The save error is not checked.
  std::string EngineText() {
    std::string error;
    GetConfigFile().Save(&error);
    return ReadFile(engineFile_);
  }

  test::TempDir dirHolder_;
  // Members are built in declaration order, so dirHolder_ already exists when dir_ and the
  // environment overrides below read its path.
  fs::path dir_ = dirHolder_.path();
  fs::path engineFile_ = dir_ / "zoAudioEngine.xml";
  // The four XDG variables are set when the fixture is constructed, before SetUp, and they point
  // autostart entries and associations into the temporary folder.
  test::ScopedEnv config_env_{"XDG_CONFIG_HOME", (dirHolder_.path() / "xdgconfig").string()};
  test::ScopedEnv data_env_{"XDG_DATA_HOME", (dirHolder_.path() / "xdgdata").string()};
  test::ScopedEnv configDirs_{"XDG_CONFIG_DIRS", (dirHolder_.path() / "etc").string()};
  test::ScopedEnv dataDirs_{"XDG_DATA_DIRS", (dirHolder_.path() / "usr").string()};
  std::unique_ptr<TZoConfig> config_;
  std::unique_ptr<TXdgAutostart> autostart_;
  std::unique_ptr<TXdgAssociations> associations_;
  TScriptedAsker asker_;
  TConfigPageContext context_;
  std::vector<std::string> languages_;
  // The fmod family's devices. One test clears this to show a group whose driver has no output.
  std::vector<std::string> fmodDevices_{"No sound", "Default output"};
  std::vector<std::string> messages_;
  int engineChanges_ = 0;
  std::unique_ptr<QWidget> panel_;
  std::unique_ptr<TfrmConfigDialogOtlk> dialog_;
};

// Six pages are registered under the one group "Section". Each item maps to a section name, an
// image index and a page class, and each section may have one class only.
TEST_F(ConfigDialogTest, RegistryKeepsOrderRefusesDuplicatesAndNamesPages) {
  TZoConfigFrameRegList& list = TZoConfigFrameRegList::Instance();
  EXPECT_EQ(list.ListGroups(), std::vector<std::string>{"Section"});
  EXPECT_EQ(list.ListItems("Section"),
            (std::vector<std::string>{"Apparence", "Arret/Démarrage", "Associations",
                                      "Moteur audio", "LastFM", "Editeur de Skins"}));
  // Item text and section name differ: the dialog lists "Editeur de Skins", while pages are
  // created and named from "Librairie de skin".
  EXPECT_EQ(list.FindSection("Section", "Editeur de Skins"), "Librairie de skin");
  EXPECT_EQ(list.FindSection("Other", "Apparence"), "");
  EXPECT_EQ(list.GetImageIndex("Section", "LastFM"), 10);
  EXPECT_EQ(list.GetImageIndex("Section", "Nothing"), -1);
  // IndexOfSection gives the section's place in registration order: AudioFile is the third item,
  // at index 2.
  EXPECT_EQ(list.IndexOfSection("Section", "AudioFile"), 2);
  EXPECT_EQ(list.SectionOfClass(TFraZoAEConfig::Class()), "AudioEngine");

  // "Player" already belongs to TfraZoConfigPlayer, so this registration is refused through
  // TUserMessage and the record count stays at six.
  EXPECT_FALSE(list.RegisterConfigFrame("Player", "Autre", "Encore", 1, TFraZoAEConfig::Class()));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(
      messages_[0],
      "Config frame registry [TFraZoAEConfig]: la section Player est déja associée à la frame "
      "TfraZoConfigPlayer");
  EXPECT_EQ(list.Records().size(), 6u);

  // Registering again (a change of language) keeps the order.
  UnregisterConfigPages();
  // Unregistering empties the list. The next RegisterConfigPages must then rebuild it in the same
  // order.
  EXPECT_TRUE(list.Records().empty());
  RegisterConfigPages();
  EXPECT_EQ(list.ListItems("Section").front(), "Apparence");

  // The object name is "fra" followed by the section name with its spaces replaced by underscores:
  // "Librairie de skin" becomes "fraLibrairie_de_skin".
  EXPECT_EQ(TZoConfigFrameRegList::FrameObjectName("Librairie de skin"), "fraLibrairie_de_skin");
  auto* page = Page<TZoConfigFrame>("Librairie de skin");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->objectName(), "fraLibrairie_de_skin");
  EXPECT_EQ(page->parentWidget(), panel_.get());
  // Loading made the page's section current.
  EXPECT_EQ(config_->Section(), "Librairie de skin");
  panel_.reset();
  QWidget panel;
  // An unknown section gets no page and returns nullptr.
  EXPECT_EQ(list.CreateConfigFrame("Section", "Nothing", &panel, context_), nullptr);
}

// The dialog saves a page whenever the user leaves it. Finish(false) drops only the page on
// screen, and pages saved earlier keep their changes in memory.
TEST_F(ConfigDialogTest, LeftPagesAreSavedAndCancelSkipsOnlyThePageOnScreen) {
  dialog_ = std::make_unique<TfrmConfigDialogOtlk>(context_);
  EXPECT_EQ(dialog_->windowTitle(), "Options");
  ASSERT_EQ(dialog_->Bar()->count(), 1);
  EXPECT_EQ(dialog_->Bar()->itemText(0), "Section");
  // Prepare opens the first registered item, whose page is fraPlayer.
  dialog_->Prepare();
  ASSERT_NE(dialog_->CurrentPage(), nullptr);
  EXPECT_EQ(dialog_->CurrentPage()->objectName(), "fraPlayer");

  const bool focus = config_->Player().FormFocusOnMouseMove;
  Child<QCheckBox>(dialog_->CurrentPage(), "cbxFormFocusOnMouseMove")->setChecked(!focus);
  // SelectItem saves the page being left before it creates the next one. That is why the toggled
  // focus setting is already in config_ on the following line.
  ASSERT_TRUE(dialog_->SelectItem("Associations"));
  EXPECT_EQ(dialog_->CurrentPage()->objectName(), "fraAudioFile");
  EXPECT_EQ(config_->Player().FormFocusOnMouseMove, !focus);  // saved when left

  const bool foreground = config_->Player().AlwaysSetForeground;
  Child<QCheckBox>(dialog_->CurrentPage(), "cbxAlwaysSetForeground")->setChecked(!foreground);
  // Finish(false) returns false and destroys the page without saving it, so the foreground toggle
  // made on the Associations page is lost.
  EXPECT_FALSE(dialog_->Finish(false));
  EXPECT_EQ(dialog_->CurrentPage(), nullptr);
  EXPECT_EQ(config_->Player().AlwaysSetForeground, foreground);  // "Annuler": not saved
  EXPECT_EQ(config_->Player().FormFocusOnMouseMove, !focus);     // kept in memory
  // Nothing reached the settings file: that is the confirmation's work.
  EXPECT_FALSE(fs::exists(dir_ / "zoConfig.ini"));

  // The dialog can be prepared again after a finish. Finish(true) saves the page on screen and
  // returns true.
  dialog_->Prepare();
  Child<QCheckBox>(dialog_->CurrentPage(), "cbxFormFocusOnMouseMove")->setChecked(focus);
  EXPECT_TRUE(dialog_->Finish(true));
  EXPECT_EQ(config_->Player().FormFocusOnMouseMove, focus);
}

// The appearance page reads the border, layout, skin, auto-hide and language settings and writes
// them back. The spin box for the border counts only while sticking is checked.
TEST_F(ConfigDialogTest, AppearanceLoadsAndSavesItsSettings) {
  const fs::path skins = dir_ / "skins";
  WriteFile(skins / "Bleu.skn", "x");
  WriteFile(skins / "Vert.skn", "x");
  config_->Skin().FormEditor.DirSkinForm = skins.string();
  TConfigPlayer& player = config_->Player();
  // A negative ScreenBorderStick means sticking is off. The page then unchecks the box, disables
  // the spin box and shows 6 in it.
  player.ScreenBorderStick = -1;
  player.DefaultDesktop = "Tout";
  player.DefaultSkinFile = "";
  player.AutoHidePanels = false;
  player.PlayerLangage = "";

  auto* page = Page<TfraZoConfigPlayer>("Player");
  ASSERT_NE(page, nullptr);
  auto* stick = Child<QCheckBox>(page, "cbxStickDesktop");
  auto* border = Child<QSpinBox>(page, "edtScreenBorder");
  EXPECT_FALSE(stick->isChecked());
  EXPECT_EQ(border->value(), 6);
  EXPECT_FALSE(border->isEnabled());
  auto* desktops = Child<QComboBox>(page, "cmbDesktop");
  // Three entries: the two layouts from ListLayouts and then "< Aucun >".
  EXPECT_EQ(desktops->count(), 3);
  EXPECT_EQ(desktops->currentText(), "Tout");
  EXPECT_EQ(desktops->itemText(2), "< Aucun >");
  auto* skinList = Child<QComboBox>(page, "cmbActiveSkin");
  ASSERT_EQ(skinList->count(), 3);
  // The skin list holds the two .skn files from DirSkinForm, then a last entry for no skin.
  EXPECT_EQ(skinList->currentIndex(), 2);  // no skin: the last entry
  EXPECT_TRUE(Child<QSpinBox>(page, "edtAutoHideDelay")->isHidden());
  Child<QCheckBox>(page, "cbxAutoHidePanels")->setChecked(true);
  EXPECT_FALSE(Child<QSpinBox>(page, "edtAutoHideDelay")->isHidden());
  // No catalogue: the system's language only.
  EXPECT_TRUE(Child<QRadioButton>(page, "rbtLangDefault")->isChecked());
  EXPECT_FALSE(Child<QRadioButton>(page, "rbtLangCust")->isEnabled());

  border->setValue(25);  // ignored while sticking is off
  // Index 1 is Vert.skn, and saving stores its full path under the skins folder.
  skinList->setCurrentIndex(1);
  Save(page);
  EXPECT_EQ(player.ScreenBorderStick, -1);
  EXPECT_EQ(player.DefaultSkinFile, (skins / "Vert.skn").string());
  EXPECT_TRUE(player.AutoHidePanels);

  stick->setChecked(true);
  border->setValue(12);
  // Index 2 of each list is its "none" entry, so both settings are saved as empty strings.
  desktops->setCurrentIndex(2);
  skinList->setCurrentIndex(2);
  Save(page);
  EXPECT_EQ(player.ScreenBorderStick, 12);
  EXPECT_EQ(player.DefaultDesktop, "");
  EXPECT_EQ(player.DefaultSkinFile, "");

  // Language rules: a stored language offered by the catalogues is chosen;
  // any other one falls back to the system's.
  languages_ = {"en", "fr"};
  struct Case {
    std::string stored;
    bool custom;
    std::string shown;
  };
  // Language cases: "en" is offered by the catalogue, so it is chosen and kept. "" and "de" fall
  // back to the system's "fr" and are saved as "".
  for (const Case& c : {Case{"en", true, "en"}, Case{"", false, "fr"}, Case{"de", false, "fr"}}) {
    player.PlayerLangage = c.stored;
    page = Page<TfraZoConfigPlayer>("Player");
    EXPECT_EQ(Child<QRadioButton>(page, "rbtLangCust")->isChecked(), c.custom) << c.stored;
    EXPECT_EQ(Child<QComboBox>(page, "cmbLang")->currentText().toStdString(), c.shown) << c.stored;
    Save(page);
    EXPECT_EQ(player.PlayerLangage, c.custom ? c.stored : "") << c.stored;
  }
}

// "Disposition" shows the layout a start loads: the stored one, or the
// first one while none is stored (a first run) or the stored one is gone.
// Left as shown, the setting stays as it was; another choice is stored.
TEST_F(ConfigDialogTest, DispositionShowsTheLayoutAStartLoads) {
  // Worked cases. "Parti" is not a layout, so the page shows the first one, "Player seul". Left
  // unchanged, the stored "Parti" is kept. Choosing index 2, which is "< Aucun >", stores "".
  TConfigPlayer& player = config_->Player();
  struct Case {
    std::string stored, shown;
    int choose;  // -1: left as shown
    std::string saved;
  };
  for (const Case& c :
       {Case{"", "Player seul", -1, ""}, Case{"Tout", "Tout", -1, "Tout"},
        Case{"Parti", "Player seul", -1, "Parti"}, Case{"", "Player seul", 1, "Tout"},
        Case{"", "Player seul", 2, ""}, Case{"Tout", "Tout", 0, "Player seul"}}) {
    SCOPED_TRACE(c.stored + " " + std::to_string(c.choose));
    player.DefaultDesktop = c.stored;
    auto* page = Page<TfraZoConfigPlayer>("Player");
    auto* desktops = Child<QComboBox>(page, "cmbDesktop");
    EXPECT_EQ(desktops->currentText().toStdString(), c.shown);
    if (c.choose >= 0) desktops->setCurrentIndex(c.choose);
    Save(page);
    EXPECT_EQ(player.DefaultDesktop, c.saved);
  }
  // Without any stored layout the list holds "< Aucun >" alone.
  context_.ListLayouts = [] { return std::vector<std::string>{}; };
  player.DefaultDesktop = "";
  auto* page = Page<TfraZoConfigPlayer>("Player");
  EXPECT_EQ(Child<QComboBox>(page, "cmbDesktop")->currentText(), "< Aucun >");
}

// The autostart entry is written or removed only when the box changes. A failed write is reported
// while the page's other settings are still saved.
TEST_F(ConfigDialogTest, StartPageWritesTheAutostartEntryOnlyWhenChanged) {
  auto* page = Page<TZoConfigFrame>("Player2");
  auto* box = Child<QCheckBox>(page, "cbxAutoStart");
  EXPECT_FALSE(box->isChecked());
  EXPECT_EQ(box->text(), "Lancer le player au démarrage de Windows");
  Child<QCheckBox>(page, "cbxConfirmExit")->setChecked(false);
  // Checking the box creates the entry, and the next page loads it as checked. Unchecking it
  // removes the entry file again.
  box->setChecked(true);
  Save(page);
  EXPECT_FALSE(config_->Player().ConfirmExit);
  EXPECT_TRUE(autostart_->IsEnabled());
  page = Page<TZoConfigFrame>("Player2");
  EXPECT_TRUE(Child<QCheckBox>(page, "cbxAutoStart")->isChecked());
  Child<QCheckBox>(page, "cbxAutoStart")->setChecked(false);
  Save(page);
  EXPECT_FALSE(fs::exists(TXdgAutostart::EntryFileName()));

  // A folder that cannot be written: the message, the other settings stored.
  fs::remove_all(dir_ / "xdgconfig");
  // A plain file now sits where the XDG config folder should be, so creating the autostart entry
  // fails.
  WriteFile(dir_ / "xdgconfig", "not a folder");
  page = Page<TZoConfigFrame>("Player2");
  Child<QCheckBox>(page, "cbxAutoStart")->setChecked(true);
  Child<QCheckBox>(page, "cbxConfirmExit")->setChecked(true);
  Save(page);
  ASSERT_EQ(asker_.said.size(), 1u);
  // rfind with position 0 checks that the message starts with this text, whatever details follow
  // it.
  EXPECT_EQ(asker_.said[0].rfind(
                "Demarrage automatique : echec d'écriture dans la base de registre !", 0),
            0u);
  EXPECT_TRUE(config_->Player().ConfirmExit);
}

// The associations page lists the configured file types. Rows are checked from WinExtLink, and
// saving stores the checked extensions in row order, or "" when restoring at start is off.
TEST_F(ConfigDialogTest, AssociationsPageListsLinksAndStoresRestoredExtensions) {
  config_->Player().WinExtLink = ".mp3 .xm";
  auto* page = Page<TfraConfigAudioFile>("AudioFile");
  auto* rows = Child<QTreeWidget>(page, "lsvAudioFileTypes");
  ASSERT_EQ(rows->topLevelItemCount(), 3);
  EXPECT_EQ(rows->headerItem()->text(2), "Lien actuel");
  EXPECT_EQ(rows->topLevelItem(1)->text(0), "MP3 files");
  EXPECT_EQ(rows->topLevelItem(1)->text(1), ".mp3");
  // WinExtLink is ".mp3 .xm", so rows 1 and 2 start checked and the wav row does not.
  EXPECT_EQ(rows->topLevelItem(0)->checkState(0), Qt::Unchecked);
  EXPECT_EQ(rows->topLevelItem(1)->checkState(0), Qt::Checked);
  EXPECT_EQ(rows->topLevelItem(2)->checkState(0), Qt::Checked);
  EXPECT_TRUE(Child<QCheckBox>(page, "cbxWinExtLink")->isChecked());

  rows->topLevelItem(0)->setCheckState(0, Qt::Checked);
  Save(page);
  // Row order gives ".wav .mp3 .xm", not the order in which the rows were checked.
  EXPECT_EQ(config_->Player().WinExtLink, ".wav .mp3 .xm");

  // "Associer à ZOVA player": the checked rows now open with the player.
  page->SetAllChecked(false);
  rows->topLevelItem(0)->setCheckState(0, Qt::Checked);
  page->AssociateChecked();
  EXPECT_EQ(rows->topLevelItem(0)->text(2), "zova.desktop");
  EXPECT_EQ(rows->topLevelItem(0)->text(3), "\"/usr/bin/zova\" %F");
  // Only the checked row is associated. It shows the desktop file and the command line, and its
  // UserRole value differs from the untouched row's.
  EXPECT_EQ(rows->topLevelItem(0)->data(0, Qt::UserRole).toInt(), 0);
  EXPECT_EQ(rows->topLevelItem(1)->text(2), "");
  EXPECT_EQ(rows->topLevelItem(1)->data(0, Qt::UserRole).toInt(), 1);

  // Not restored at start: empty whatever rows are checked.
  page->SetAllChecked(true);
  // With the restore box off, saving stores "" even though every row is checked.
  Child<QCheckBox>(page, "cbxWinExtLink")->setChecked(false);
  Save(page);
  EXPECT_EQ(config_->Player().WinExtLink, "");
}

// Skin box folders under the data folder are shown relative to it and joined back to it on save.
// The drawing program is taken from the combo box's edit text.
TEST_F(ConfigDialogTest, SkinEditorPageShowsRelativeFoldersAndTheDrawingProgram) {
  config_->Skin().BoxEditor.DirSkinBox = (AppPaths::DataDir() / "Mes skins").string();
  config_->Skin().BoxEditor.CmdImgEdit = "xdg-open";
  auto* page = Page<TZoConfigFrame>("Librairie de skin");
  auto* programs = Child<QComboBox>(page, "cmbLstDrawAppl");
  ASSERT_GE(programs->count(), 1);
  EXPECT_EQ(programs->itemText(0), "xdg-open");
  EXPECT_EQ(programs->currentIndex(), 0);
  auto* folder = Child<QLineEdit>(page, "edtDirSkinBox");
  EXPECT_EQ(folder->text(), "Mes skins");
  folder->setText("Autres");
  // A typed program that is no entry of the list is stored as typed.
  programs->setEditText("/opt/paint/bin/paint");
  Save(page);
  // "Autres" is saved as the data folder plus "Autres", the reverse of how "Mes skins" was shown.
  EXPECT_EQ(config_->Skin().BoxEditor.DirSkinBox, (AppPaths::DataDir() / "Autres").string());
  EXPECT_EQ(config_->Skin().BoxEditor.CmdImgEdit, "/opt/paint/bin/paint");
}

// Each case gives a ModOption value and the indexes expected in the ramp, read and surround lists.
// Both 0x200 and 0x600 decode as ramp choices, for example.
TEST(ModOptionTest, ListsDecodeAndEncodeTheModuleBits) {
  struct Case {
    int value, ramp, read, surround;
  };
  for (const Case& c : {Case{0, 0, 0, 0}, Case{0x200, 1, 0, 0}, Case{0x600, 2, 0, 0},
                        Case{0x2000, 0, 1, 0}, Case{0x6000, 0, 2, 0}, Case{0x800, 0, 0, 1},
                        Case{0x1800, 0, 0, 2}, Case{0x4A00, 1, 2, 1}}) {
    int ramp = -1, read = -1, surround = -1;
    // The outputs start at -1, so the test also fails if a value leaves any of them unset.
    TFraZoAEConfig::DecodeModOption(c.value, ramp, read, surround);
    EXPECT_EQ(ramp, c.ramp) << c.value;
    EXPECT_EQ(read, c.read) << c.value;
    EXPECT_EQ(surround, c.surround) << c.value;
  }
  // Encoding ramp 2, read 1 and surround 2 over the old value 0x600 clears that value's 0x200 bit.
  // The result holds only 0x400, 0x2000 and 0x1000.
  EXPECT_EQ(TFraZoAEConfig::EncodeModOption(2, 1, 2, 0x600), 0x400 | 0x2000 | 0x1000);
  // Bits of no list stay as they were.
  EXPECT_EQ(TFraZoAEConfig::EncodeModOption(0, 0, 0, 0x10001), 0x10001);
}

// The engine page works on one audio group of the logged-in user, or of player by default. Saving
// writes the engine file at once and reports a change only when something differs.
TEST_F(ConfigDialogTest, EnginePageEditsTheGroupAndWritesTheFileAtOnce) {
  auto* page = Page<TFraZoAEConfig>("AudioEngine");
  ASSERT_NE(page, nullptr);
  auto* drivers = Child<QComboBox>(page, "CBAudioDrv");
  // Families whose library is of another version or fails to load are left out.
  ASSERT_EQ(drivers->count(), 2);
  EXPECT_EQ(drivers->itemText(0), "Fake bass");
  auto* groups = Child<QComboBox>(page, "CBAGLst");
  ASSERT_EQ(groups->count(), 2);
  ASSERT_NE(page->Group(), nullptr);
  groups->setCurrentIndex(groups->findText("AG1"));
  // setCurrentIndex does not emit QComboBox::activated, so the signal is emitted by hand to make
  // the page switch to AG1.
  emit groups->activated(groups->currentIndex());
  EXPECT_EQ(page->Group()->Name(), "AG1");
  // AG2 had no FMOD element: its record, made from the defaults, was written.
  engineChanges_ = 0;
  // Changes counted while the first group was loaded are set aside, so the count below reflects
  // this test's save alone.
  EXPECT_EQ(Child<QGroupBox>(page, "GBAudioGroup")->title(), " Propriété de l'AudioGroup AG1");
  EXPECT_TRUE(Child<QCheckBox>(page, "CBAGActive")->isChecked());
  EXPECT_EQ(Child<QSlider>(page, "TBVol")->value(), 200);
  EXPECT_EQ(drivers->currentIndex(), 0);
  auto* devices = Child<QComboBox>(page, "CBHwIntfLst");
  ASSERT_EQ(devices->count(), 3);
  // AG1's bass record has Interface 1, so "Default output", the second of the three bass devices,
  // is selected.
  EXPECT_EQ(devices->currentIndex(), 1);
  EXPECT_EQ(Child<QComboBox>(page, "CBMixFreq")->currentText(), "44100 Hz");
  EXPECT_FALSE(Child<QGroupBox>(page, "BassPanel")->isHidden());
  EXPECT_TRUE(Child<QGroupBox>(page, "FModPanel")->isHidden());
  // ModOption 0x600 holds both ramp bits: the second one's choice shows.
  EXPECT_EQ(Child<QComboBox>(page, "CBPBassTRamp")->currentText(), "Sensitive");
  // "Ajouter" needs a login.
  EXPECT_FALSE(Child<QPushButton>(page, "BtnCreateAG")->isEnabled());
  page->AddAudioGroup();
  EXPECT_EQ(asker_.inputs, 0);

  // Device 2, a rate of 22050 and surround choice 2 are picked below. With ramp 2 still set from
  // 0x600, ModOption becomes 0x400 | 0x1000 = 0x1400, which is 5120.
  devices->setCurrentIndex(2);
  Child<QComboBox>(page, "CBMixFreq")->setCurrentText("22050 Hz");
  Child<QComboBox>(page, "CBPBassSrnd")->setCurrentIndex(2);
  Child<QCheckBox>(page, "CBAGMute")->setChecked(true);
  // The save changed the group, so the page reports one change and the file already holds the new
  // values.
  Save(page);
  EXPECT_EQ(engineChanges_, 1);
  const std::string text = ReadFile(engineFile_);
  EXPECT_NE(text.find("<zoBassDriver name=\"bass\" Interface=\"2\">"), std::string::npos) << text;
  EXPECT_NE(text.find("<zoProperty name=\"MixRate\" value=\"22050\"/>"), std::string::npos);
  EXPECT_NE(text.find("<zoProperty name=\"ModOption\" value=\"5120\"/>"), std::string::npos);
  EXPECT_NE(text.find("Mute=\"true\""), std::string::npos);
  // The FMOD record of the group was not on screen: untouched.
  EXPECT_NE(text.find("<zoProperty name=\"MixRate\" value=\"48000\"/>"), std::string::npos);
  struct stat st {};
  ASSERT_EQ(::stat(engineFile_.c_str(), &st), 0);
  // Saving rewrote the file but kept the owner-only 0600 mode set in SetUp.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // Saving again without a change is not a change.
  Save(page);
  EXPECT_EQ(engineChanges_, 1);

  // Another family: its record, its devices, its panel; the rate follows.
  drivers->setCurrentIndex(1);
  // Switching to fmod swaps the driver record. The group's Driver becomes "fmod", only the fmod
  // pointer is set, and the fmod record's stored rate of 48000 and HiPosRes true show.
  ASSERT_NE(page->FModDriver(), nullptr);
  EXPECT_EQ(page->BassDriver(), nullptr);
  EXPECT_EQ(page->Group()->GetDriver(), "fmod");
  EXPECT_EQ(devices->count(), 2);
  EXPECT_EQ(devices->currentIndex(), 0);
  EXPECT_EQ(Child<QComboBox>(page, "CBMixFreq")->currentText(), "48000 Hz");
  EXPECT_TRUE(Child<QCheckBox>(page, "CBPFModIHR")->isChecked());
  EXPECT_TRUE(Child<QGroupBox>(page, "BassPanel")->isHidden());
}

// In login mode the page waits for a user before it enables the group box. Adding a group asks for
// a name and refuses one that already exists.
TEST_F(ConfigDialogTest, EnginePageLoginAndAddingGroups) {
  auto* page = Page<TFraZoAEConfig>("AudioEngine");
  Child<QRadioButton>(page, "RBSessionLogin")->setChecked(true);
  EXPECT_EQ(page->User(), nullptr);
  EXPECT_TRUE(Child<QPushButton>(page, "BtnLogin")->isEnabled());
  EXPECT_FALSE(Child<QPushButton>(page, "BtnLogout")->isEnabled());
  EXPECT_FALSE(Child<QGroupBox>(page, "GBAudioGroup")->isEnabled());

  struct Case {
    std::string user, password;
    bool accepted;
  };
  // Refused: a wrong password, an unknown user and a name containing a quote. Accepted: alice with
  // her password, and bob with "anything" because his stored password is empty.
  for (const Case& c :
       {Case{"alice", "wrong", false}, Case{"nobody", "", false}, Case{"a\"b", "", false},
        Case{"alice", "secret", true}, Case{"bob", "anything", true}}) {
    asker_.said.clear();
    Child<QLineEdit>(page, "EdUser")->setText(QString::fromStdString(c.user));
    Child<QLineEdit>(page, "EdPwd")->setText(QString::fromStdString(c.password));
    page->Login();
    EXPECT_EQ(page->User() != nullptr, c.accepted) << c.user;
    EXPECT_EQ(asker_.said.empty(), c.accepted) << c.user;
    if (!c.accepted) {
      EXPECT_EQ(asker_.said.front(), "Login/password invalide !");
    }
  }
  EXPECT_EQ(Child<QLineEdit>(page, "EdPwd")->echoMode(), QLineEdit::Password);
  auto* groups = Child<QComboBox>(page, "CBAGLst");
  // Bob, the last user to log in, has AG1 alone.
  ASSERT_EQ(groups->count(), 1);
  EXPECT_TRUE(Child<QPushButton>(page, "BtnCreateAG")->isEnabled());
  asker_.said.clear();
  // The first answer repeats AG1 and is refused with a message. The page then asks again, and AG7
  // is added, selected and written to the file at once.
  asker_.answers = {"AG1", "AG7"};
  page->AddAudioGroup();
  EXPECT_EQ(asker_.said, std::vector<std::string>{"Le nom est déjà utilisé !"});
  EXPECT_EQ(groups->count(), 2);
  EXPECT_EQ(groups->currentText(), "AG7");
  EXPECT_NE(ReadFile(engineFile_).find("<zoAudioGroup name=\"AG7\""), std::string::npos);

  // Logging out clears the user and empties the group list.
  page->Logout();
  EXPECT_EQ(page->User(), nullptr);
  EXPECT_EQ(groups->count(), 0);
}

// A file without the player user gives the default-configuration message. A group whose driver has
// no devices gives the no-output message and an empty device list.
TEST_F(ConfigDialogTest, EnginePageSaysWhatIsMissing) {
  fmodDevices_.clear();
  FreeConfigFile();
  // Bob's only group uses fmod, and fmodDevices_ was emptied above, so the fmod probe reports no
  // devices.
  WriteFile(
      engineFile_,
      "<?xml version=\"1.0\"?>\r\n<zoRoot>\r\n  <zoUsers name=\"main\">\r\n"
      "    <zoUser name=\"bob\" pwd=\"\">\r\n      <zoAudioGroup name=\"AG1\" Driver=\"fmod\"/>\r\n"
      "    </zoUser>\r\n  </zoUsers>\r\n</zoRoot>\r\n");
  ASSERT_TRUE(SetConfigFileName(engineFile_));
  auto* page = Page<TFraZoAEConfig>("AudioEngine");
  EXPECT_EQ(asker_.said, std::vector<std::string>{"Configuration par défaut inexistante !"});
  EXPECT_FALSE(Child<QGroupBox>(page, "GBAudioGroup")->isEnabled());
  Child<QRadioButton>(page, "RBSessionLogin")->setChecked(true);
  Child<QLineEdit>(page, "EdUser")->setText("bob");
  asker_.said.clear();
  // The password field stays empty. It matches bob's empty stored password, so the login succeeds
  // and the device problem shows.
  page->Login();
  EXPECT_EQ(asker_.said, std::vector<std::string>{"Aucune interface de sortie détectée !"});
  EXPECT_EQ(Child<QComboBox>(page, "CBHwIntfLst")->count(), 0);
}

// The Last.fm page stores an account only after a test against the fake service succeeds. A later
// failed test does not replace the account that was accepted.
TEST_F(ConfigDialogTest, LastFmTestStoresOnlyAnAccountTheServiceAccepted) {
  test::FakeLastFmService service;
  // The password has a space, which checks that it is stored and read back intact.
  service.AddAccount("rj", "pa ss");
  context_.LastFmHost = service.Host();
  auto* page = Page<TFraZoLastFMConfig>("LastFM");
  ASSERT_NE(page->Account(), nullptr);
  auto* user = Child<QLineEdit>(page, "EdLFMUser");
  auto* password = Child<QLineEdit>(page, "EdLFMPwd");
  EXPECT_EQ(password->echoMode(), QLineEdit::Password);
  // The file has no account yet: the record's defaults show.
  EXPECT_EQ(user->text(), "unknown_user");
  EXPECT_FALSE(Child<QPushButton>(page, "BtnLogin")->isEnabled());

  user->setText("rj");
  password->setText("wrong");
  EXPECT_FALSE(page->Test());
  EXPECT_EQ(page->IndicatorColor(), TFraZoLastFMConfig::kRed);
  Save(page);
  // The test failed, so saving writes no zoLastFM element.
  EXPECT_EQ(ReadFile(engineFile_).find("zoLastFM"), std::string::npos);

  password->setText("pa ss");
  EXPECT_TRUE(page->Test());
  EXPECT_EQ(page->IndicatorColor(), TFraZoLastFMConfig::kGreen);
  // A failed test afterwards leaves the account the service accepted.
  password->setText("typo");
  // This failed test follows a success. Saving stores "rj" and "pa ss", not "typo".
  EXPECT_FALSE(page->Test());
  Save(page);
  const std::string text = ReadFile(engineFile_);
  EXPECT_NE(text.find("<zoLastFM "), std::string::npos) << text;
  EXPECT_NE(text.find("Login=\"rj\""), std::string::npos);
  EXPECT_NE(text.find("Pwd=\"pa ss\""), std::string::npos);
  struct stat st {};
  ASSERT_EQ(::stat(engineFile_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // Shown again: the stored account, the password masked.
  page = Page<TFraZoLastFMConfig>("LastFM");
  EXPECT_EQ(Child<QLineEdit>(page, "EdLFMUser")->text(), "rj");
  EXPECT_EQ(Child<QLineEdit>(page, "EdLFMPwd")->text(), "pa ss");
  EXPECT_EQ(Child<QLineEdit>(page, "EdLFMPwd")->echoMode(), QLineEdit::Password);

  // Login mode: nothing until a user logs in.
  Child<QRadioButton>(page, "RBSessionLogin")->setChecked(true);
  // Choosing session login clears the account and disables the fields. Test() fails until Login
  // sets an account.
  EXPECT_EQ(page->Account(), nullptr);
  EXPECT_FALSE(Child<QLineEdit>(page, "EdLFMUser")->isEnabled());
  EXPECT_FALSE(page->Test());
  EXPECT_TRUE(Child<QPushButton>(page, "BtnLogin")->isEnabled());
  Child<QLineEdit>(page, "EdUser")->setText("bob");
  // Bob is accepted without a password, as on the engine page.
  page->Login();
  ASSERT_NE(page->Account(), nullptr);
  EXPECT_TRUE(Child<QLineEdit>(page, "EdLFMUser")->isEnabled());
  EXPECT_TRUE(Child<QPushButton>(page, "BtnLogout")->isEnabled());
}

// A configuration file as the engine wrote it (its generated header, the
// Latin-1 comment, CRLF lines): both pages find the player's user and a
// logged-in user the same way, refuse a wrong password alike, and showing
// and saving them without a change writes nothing.
TEST_F(ConfigDialogTest, BothPagesReadAStoredFileAlikeAndLeaveItAsItWas) {
  // A file as the engine writes it. Both pages must read it unchanged and save it back byte for
  // byte, CRLF lines and comments included.
  const std::string stored =
      "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n"
      "<!-- File Autogenerated by ZOVA Server on 01/02/2024 10:00:00 -->\r\n"
      "<zoRoot>\r\n"
      "  <!-- Liste des utilisateurs du syst\xE8me -->\r\n"
      "  <zoUsers name=\"main\">\r\n"
      "    <zoUser name=\"player\" pwd=\"####\">\r\n"
      "      <zoAudioGroup name=\"AG1\" active=\"true\" Driver=\"bass\" Mute=\"false\">\r\n"
      "        <zoBassDriver name=\"bass\" Interface=\"2\">\r\n"
      "          <zoProperty name=\"MixRate\" value=\"22050\"/>\r\n"
      "          <zoProperty name=\"ModOption\" value=\"0\"/>\r\n"
      "          <zoProperty name=\"HiPosRes\" value=\"false\"/>\r\n"
      "        </zoBassDriver>\r\n"
      "        <zoProperty name=\"Volume\" value=\"180\"/>\r\n"
      "      </zoAudioGroup>\r\n"
      "      <zoLastFM name=\"None\" Login=\"rj\" Pwd=\"pa ss\"/>\r\n"
      "    </zoUser>\r\n"
      "    <zoUser name=\"alice\" pwd=\"secret\">\r\n"
      "      <zoAudioGroup name=\"Salon\" active=\"true\" Driver=\"bass\" Mute=\"true\">\r\n"
      "        <zoBassDriver name=\"bass\" Interface=\"0\">\r\n"
      "          <zoProperty name=\"MixRate\" value=\"48000\"/>\r\n"
      "          <zoProperty name=\"ModOption\" value=\"0\"/>\r\n"
      "          <zoProperty name=\"HiPosRes\" value=\"true\"/>\r\n"
      "        </zoBassDriver>\r\n"
      "        <zoProperty name=\"Volume\" value=\"90\"/>\r\n"
      "      </zoAudioGroup>\r\n"
      "      <zoLastFM name=\"None\" Login=\"al\" Pwd=\"x y\"/>\r\n"
      "    </zoUser>\r\n"
      "  </zoUsers>\r\n"
      "</zoRoot>\r\n";
  FreeConfigFile();
  WriteFile(engineFile_, stored);
  ASSERT_TRUE(SetConfigFileName(engineFile_));
  // Switches the page to session login and fills both fields. The caller then calls Login.
  auto login = [](QWidget* page, const char* user, const char* password) {
    Child<QRadioButton>(page, "RBSessionLogin")->setChecked(true);
    Child<QLineEdit>(page, "EdUser")->setText(QString::fromLatin1(user));
    Child<QLineEdit>(page, "EdPwd")->setText(QString::fromLatin1(password));
  };

  auto* engine = Page<TFraZoAEConfig>("AudioEngine");
  ASSERT_NE(engine->User(), nullptr);
  EXPECT_EQ(engine->Group()->Name(), "AG1");
  EXPECT_EQ(Child<QSlider>(engine, "TBVol")->value(), 180);
  EXPECT_EQ(Child<QComboBox>(engine, "CBHwIntfLst")->currentIndex(), 2);
  EXPECT_EQ(Child<QComboBox>(engine, "CBMixFreq")->currentText(), "22050 Hz");
  Save(engine);
  // The wrong password for alice is refused and clears the user. The right one loads her "Salon"
  // group with volume 90 and mute on.
  login(engine, "alice", "wrong");
  engine->Login();
  EXPECT_EQ(engine->User(), nullptr);
  login(engine, "alice", "secret");
  engine->Login();
  ASSERT_NE(engine->User(), nullptr);
  EXPECT_EQ(engine->Group()->Name(), "Salon");
  EXPECT_EQ(Child<QSlider>(engine, "TBVol")->value(), 90);
  EXPECT_TRUE(Child<QCheckBox>(engine, "CBAGMute")->isChecked());
  Save(engine);

  auto* lastfm = Page<TFraZoLastFMConfig>("LastFM");
  EXPECT_EQ(Child<QLineEdit>(lastfm, "EdLFMUser")->text(), "rj");
  EXPECT_EQ(Child<QLineEdit>(lastfm, "EdLFMPwd")->text(), "pa ss");
  Save(lastfm);
  login(lastfm, "alice", "wrong");
  lastfm->Login();
  EXPECT_EQ(lastfm->Account(), nullptr);
  login(lastfm, "alice", "secret");
  lastfm->Login();
  ASSERT_NE(lastfm->Account(), nullptr);
  EXPECT_EQ(Child<QLineEdit>(lastfm, "EdLFMUser")->text(), "al");
  EXPECT_EQ(Child<QLineEdit>(lastfm, "EdLFMPwd")->text(), "x y");
  Save(lastfm);

  EXPECT_EQ(asker_.said,
            (std::vector<std::string>{"Login/password invalide !", "Login/password invalide !"}));
  EXPECT_EQ(engineChanges_, 0);
  // Two refusals, no change reported, and the saved text equals the stored text exactly.
  EXPECT_EQ(EngineText(), stored);
}

// Every page in the dialog as the user sees it (for review: written to
// $ZOVA_SHOTS_DIR when set); each page is created, shown and saved in turn.
TEST_F(ConfigDialogTest, EveryPageShowsInTheDialog) {
  // Offers languages, so the language radio buttons are enabled, and one extension, so the
  // associations page shows a checked row.
  languages_ = {"en", "fr"};
  config_->Player().WinExtLink = ".mp3";
  dialog_ = std::make_unique<TfrmConfigDialogOtlk>(context_);
  dialog_->Prepare();
  dialog_->show();
  test::ProcessEvents();
  const auto items = TZoConfigFrameRegList::Instance().ListItems("Section");
  // One file name for each page, in the registry's item order.
  const char* const names[] = {"apparence",    "arret-demarrage", "associations",
                               "moteur-audio", "lastfm",          "editeur-de-skins"};
  // Each page is selected, which saves the previous one, then drawn after pending events run,
  // grabbed and handed to SaveShot.
  for (size_t i = 0; i < items.size(); ++i) {
    ASSERT_TRUE(dialog_->SelectItem(items[i])) << items[i];
    test::ProcessEvents();
    const QImage shot = dialog_->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    test::SaveShot(shot, std::string("options-") + names[i]);
  }
  EXPECT_TRUE(dialog_->Finish(true));
  dialog_->hide();
}

}  // namespace
}  // namespace zova
