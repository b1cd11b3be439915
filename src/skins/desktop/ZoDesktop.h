#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "skins/desktop/DesktopInfo.h"
#include "skins/desktop/DesktopStore.h"
#include "skins/form/DeskFormHost.h"

namespace zova {

class TSkinForm;
class TfrmProtoDeskForm;

// The desktop manager, one per process: it knows every kind of window the
// player can show, creates windows when they are first shown, places and
// shows them as the current layout says (per-mille of the desktop area),
// records their places as the user moves and sizes them, sticks them to
// the edges of the area and to each other, applies the current skin
// through the skin form it owns, and can host every window inside the
// full-screen desktop window.
//
// The desktop area is the hosting panel of the desktop window while that
// window is visible, otherwise the primary screen's available geometry.
class TZoDesktop : public QObject, public TDeskFormHost {
  Q_OBJECT

 public:
  struct TSettings {
    int StickDistance = 6;              // "ScreenBorderStick"; -1: off
    bool FocusOnMouseMove = true;       // "FormFocusOnMouseMove"
    bool AdaptToDesktop = true;         // "AdaptFormToDesktop"
    std::filesystem::path SkinFormDir;  // where skins are looked up by name
    uint32_t DefaultColor = 0x8DC6C7;   // "DefaultColor": windows no skin covers
  };

  // Created on first use; FreeInstance at program end.
  static TZoDesktop& Instance();
  static void FreeInstance();
  static bool Exists();

  TZoDesktop();
  ~TZoDesktop() override;

  const TSettings& Settings() const { return settings_; }
  void SetSettings(const TSettings& settings) { settings_ = settings; }
  TDesktopStore& Store() { return store_; }
  void SetStore(TDesktopStore store) { store_ = std::move(store); }

  // Registers a window kind; raises std::invalid_argument ("TZoDesktop.
  // RegisterForm : FormClass est nil !") without a factory. Answers the
  // entry's index.
  int RegisterForm(TFormFactory formClass, const std::string& name, bool skinnable,
                   QWidget** reference = nullptr);
  // The kind of the desktop window, with the name of its hosting panel.
  int RegisterDesktopForm(TFormFactory formClass, const std::string& name,
                          const std::string& panelName, bool skinnable,
                          QWidget** reference = nullptr);

  void CreateForm(int index);
  // Shows or hides the window of an entry as the layout says (creating it
  // first); places and sizes it.
  void ShowForm(int index);
  void ShowFormIfNeeded(int index, bool onlyWhenVisible);
  void ToggleForm(QWidget* form);
  void ToggleFormRef(QWidget** reference);
  void SetFormVisible(QWidget** reference, bool visible);

  // Reads a layout (its entries matched to the registered windows by name)
  // and loads its skin, else `defaultSkin`. False when the layout does not
  // exist (the windows keep their places).
  bool LoadDesktop(const std::string& name, const std::string& defaultSkin);
  void LoadDesktopAndShow(bool load, const std::string& name, const std::string& defaultSkin);
  bool SwitchDesktop(const std::string& name);
  // The layout to start with: `configured` when it is stored, else the
  // first stored layout (a first run starts with the first shipped one);
  // empty when there is none.
  std::string StartLayoutName(const std::string& configured) const;

  // Resolves a skin file (the name as it is, then under the user's data
  // folder and the shipped one, then in the skin form folder) and loads it
  // when it is not the skin loaded already. False when it cannot be
  // resolved (the current skin file becomes empty, the windows keep their
  // look) or read (the current skin stays).
  bool LoadSkinFile(const std::string& fileName);
  // Where LoadSkinFile finds a name; empty when nowhere.
  std::filesystem::path ResolveSkinFile(const std::string& fileName) const;
  const std::string& CurrentSkinFile() const { return skinFile_; }
  // The installed skins: the names of the ".skn" files of the skin form
  // folder and of the shipped one, sorted, without extension.
  std::vector<std::string> ListSkinNames() const;
  // The file of an installed skin's name (the skin form folder's first).
  std::filesystem::path SkinFilePath(const std::string& name) const;
  bool SkinLoaded() const { return skinLoaded_; }

  QRect GetWorkArea() const;
  // A copy of the current layout; prototype windows that exist take set
  // position := movable and set size := sizable.
  TDesktopInfo SnapshotDesktop() const;
  std::vector<QWidget*> GetForms(bool skinnableOnly) const;
  void ShowAll(bool skinnableOnly);
  int CreatedFormCount() const;
  void ShowPlayerIfNone(QWidget** reference);

  // Offers a key to the prototype windows in four passes: the active
  // window's shortcuts, every window's shortcuts, the visible active
  // window's keys, every visible window's keys. True when one consumed it.
  bool DispatchKey(int key, Qt::KeyboardModifiers modifiers);

  // Hosts every created window in `panel` (none: they become top-level
  // windows again), re-placing them in the new area.
  void SetDesktopParent(QWidget* panel);
  QWidget* HostPanel() const { return hostPanel_; }
  // Moves hosted windows without activating them: those `which` selects.
  void MoveHostedForms(int dx, int dy, const std::function<bool(const QRect&)>& which);
  void RetranslateForms();

  // The current layout, the desktop window and its entry.
  const TDesktopInfo& Current() const { return current_; }
  const std::string& CurrentName() const { return current_.Name; }
  void SetCurrentName(const std::string& name) { current_.Name = name; }
  int DesktopFormIndex() const { return desktopIndex_; }
  QWidget* DesktopForm() const;
  QWidget* Form(const std::string& name) const;
  int IndexOfForm(const QWidget* form) const;
  bool IsLoading() const { return loading_ > 0; }
  TSkinForm& SkinForm() { return *skinForm_; }

  void SetSystemButtonPictures(std::vector<QImage> pictures) { buttons_ = std::move(pictures); }
  // Whether the desktop window is shown.
  bool DesktopVisible() const;
  // The skin editor is open (the desktop window's panels stay as they are).
  void SetSkinEditorOpen(bool open) { skinEditorOpen_ = open; }
  // While the skin editor holds the windows (in its editing area), their
  // moves are not recorded into the layout.
  void SuspendRecording(bool suspend) { loading_ += suspend ? 1 : -1; }
  // The current skin applied again to every window (what the skin editor
  // changed on them is undone), the windows placed as the layout says and
  // their places recorded as they are.
  void ReapplySkin();
  // Loads a skin file even when it is the one loaded already (the skin
  // editor wrote it).
  bool ReloadSkinFile(const std::string& fileName);
  bool SkinEditorOpen() const { return skinEditorOpen_; }

  // --- What the skinned windows ask (TDeskFormHost).
  QRect AdjustBounds(TfrmProtoDeskForm& form, const QRect& bounds, bool sizing,
                     TSizingEdges edges) override;
  void FormPlaceChanged(TfrmProtoDeskForm& form) override;
  void ToggleForm(TfrmProtoDeskForm& form) override;
  void MinimizeApplication(TfrmProtoDeskForm& form) override;
  QRect WorkArea(const TfrmProtoDeskForm& form) const override;
  bool DispatchKey(TfrmProtoDeskForm& form, int key, Qt::KeyboardModifiers modifiers) override;
  bool FocusOnMouseMove() const override { return settings_.FocusOnMouseMove; }
  uint32_t DefaultColor() const override { return settings_.DefaultColor; }
  std::vector<QImage> SystemButtonPictures() const override { return buttons_; }

 signals:
  // After a layout was shown (its name) and after a skin was loaded.
  void LayoutChanged(const QString& name);
  void SkinChanged(const QString& file);
  // The application is to be minimised (a window's minimise button).
  void MinimizeRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Suppresses recording while the manager itself moves windows; released
  // on every path out.
  class TLoadingGuard {
   public:
    explicit TLoadingGuard(TZoDesktop& desktop) : desktop_(desktop) { ++desktop_.loading_; }
    ~TLoadingGuard() { --desktop_.loading_; }
    TLoadingGuard(const TLoadingGuard&) = delete;
    TLoadingGuard& operator=(const TLoadingGuard&) = delete;

   private:
    TZoDesktop& desktop_;
  };

  void RecordPlace(int index);
  void ApplyPlace(int index);
  bool IsHosted(const QWidget* form) const;

  TSettings settings_;
  TDesktopStore store_;
  TDesktopInfo current_;
  std::vector<std::unique_ptr<QWidget>> owned_;
  int desktopIndex_ = -1;
  std::string panelName_;
  QPointer<QWidget> hostPanel_;
  std::unique_ptr<TSkinForm> skinForm_;
  std::string skinFile_;
  std::filesystem::path loadedSkin_;
  bool skinLoaded_ = false;
  int loading_ = 0;
  bool restoring_ = false;
  bool skinEditorOpen_ = false;
  std::vector<QImage> buttons_;
};

}  // namespace zova
