/*
 * Tracks every registered window as an entry of current_, creates each one lazily from its
 * factory, owns it in owned_, and places it from the layout's per-mille values inside the right
 * area. That area is the screen's work area, or the desktop window's hosting panel while that
 * window is shown. An event filter writes each window's real place and visibility back into its
 * entry. The loading_ count, raised by TLoadingGuard, stops that write-back while this code moves
 * windows itself. Windows are registered first; LoadDesktopAndShow then reads a layout and skin
 * and shows the desktop window before the others.
 */
#include "skins/desktop/ZoDesktop.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <stdexcept>
#include <system_error>

#include "common/AppPaths.h"
#include "common/Translate.h"
#include "common/UserMessage.h"
#include "skins/desktop/DesktopPlacement.h"
#include "skins/form/DeskFormGeometry.h"
#include "skins/form/ProtoDeskForm.h"
#include "skins/form/SkinForm.h"

namespace zova {

namespace {

// A function-local static holds the single instance until FreeInstance resets it.
std::unique_ptr<TZoDesktop>& Singleton() {
  static std::unique_ptr<TZoDesktop> instance;
  return instance;
}

bool IsFile(const std::filesystem::path& path) {
  std::error_code ec;
  // The error_code overload makes a missing or unreadable path give false instead of throwing.
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// Window kinds stored with "\" separators on other systems.
std::string Slashes(std::string name) {
  for (char& c : name)
    if (c == '\\') c = '/';
  return name;
}

}  // namespace

TZoDesktop& TZoDesktop::Instance() {
  auto& instance = Singleton();
  // The instance is created on the first call; Exists checks for it without creating one.
  if (!instance) instance = std::make_unique<TZoDesktop>();
  return *instance;
}

void TZoDesktop::FreeInstance() {
  Singleton().reset();
}

bool TZoDesktop::Exists() {
  return Singleton() != nullptr;
}

TZoDesktop::TZoDesktop() : skinForm_(std::make_unique<TSkinForm>()) {
  // Installs itself as the desk-form host, so the windows' requests (AdjustBounds,
  // FormPlaceChanged, ToggleForm, WorkArea, DispatchKey) arrive here.
  TDeskFormHost::Install(this);
}

TZoDesktop::~TZoDesktop() {
  // Uninstalls only when still the current host, so a host installed later is not cleared.
  if (&TDeskFormHost::Current() == this) TDeskFormHost::Install(nullptr);
  // Hosted windows leave the desktop window first: each is freed once, by
  // its owner here.
  for (TFormDesktopInfo& e : current_.Entries) {
    // The filter is removed before the windows are freed, so their last events do not reach
    // RecordPlace. References are cleared so no outside pointer is left to a freed window.
    if (e.Form) e.Form->removeEventFilter(this);
    if (e.Reference) *e.Reference = nullptr;
  }
  // Windows are then freed in reverse creation order.
  for (auto& form : owned_)
    if (form && form->parentWidget()) form->setParent(nullptr);
  while (!owned_.empty()) owned_.pop_back();
}

// ------------------------------------------------------------ registration

int TZoDesktop::RegisterForm(TFormFactory formClass, const std::string& name, bool skinnable,
                             QWidget** reference) {
  // The returned index is the entry's place in Entries. Entries are only ever appended, so the
  // index stays valid.
  if (!formClass) throw std::invalid_argument("TZoDesktop.RegisterForm : FormClass est nil !");
  TFormDesktopInfo e;
  e.FormClass = std::move(formClass);
  e.Name = name;
  e.Skinnable = skinnable;
  e.Reference = reference;
  // A window no layout names keeps the place it takes itself.
  e.SetPos = false;
  e.SetSize = false;
  current_.Entries.push_back(std::move(e));
  return static_cast<int>(current_.Entries.size()) - 1;
}

int TZoDesktop::RegisterDesktopForm(TFormFactory formClass, const std::string& name,
                                    const std::string& panelName, bool skinnable,
                                    QWidget** reference) {
  const int index = RegisterForm(std::move(formClass), name, skinnable, reference);
  // The desktop window is an ordinary entry marked by desktopIndex_. panelName_ names its child
  // that hosts the other windows.
  desktopIndex_ = index;
  panelName_ = panelName;
  return index;
}

// ---------------------------------------------------------- the windows

QWidget* TZoDesktop::DesktopForm() const {
  return desktopIndex_ >= 0 ? current_.Entries[desktopIndex_].Form.data() : nullptr;
}

bool TZoDesktop::DesktopVisible() const {
  QWidget* desktop = DesktopForm();
  return desktop && desktop->isVisible();
}

QWidget* TZoDesktop::Form(const std::string& name) const {
  const int i = current_.IndexOf(name);
  return i >= 0 ? current_.Entries[i].Form.data() : nullptr;
}

int TZoDesktop::IndexOfForm(const QWidget* form) const {
  if (!form) return -1;
  for (size_t i = 0; i < current_.Entries.size(); ++i)
    if (current_.Entries[i].Form == form) return static_cast<int>(i);
  return -1;
}

bool TZoDesktop::IsHosted(const QWidget* form) const {
  // Hosted means a direct child of the hosting panel; nothing is hosted while hostPanel_ is null.
  return form && hostPanel_ && form->parentWidget() == hostPanel_;
}

void TZoDesktop::CreateForm(int index) {
  if (index < 0 || index >= static_cast<int>(current_.Entries.size())) return;
  // An out-of-range index, or a window already made, does nothing. A factory returning null leaves
  // the entry without a window.
  if (current_.Entries[index].Form) return;
  TLoadingGuard guard(*this);
  std::unique_ptr<QWidget> made = current_.Entries[index].FormClass();
  if (!made) return;
  QWidget* form = made.get();
  owned_.push_back(std::move(made));
  TFormDesktopInfo& e = current_.Entries[index];
  // A window without an object name takes the entry's name.
  if (form->objectName().isEmpty()) form->setObjectName(QString::fromStdString(e.Name));
  e.Form = form;
  if (e.Reference) *e.Reference = form;
  auto* proto = qobject_cast<TfrmProtoDeskForm*>(form);
  if (proto) proto->CompleteCreation();
  form->installEventFilter(this);
  // A window made while the desktop window is shown goes straight into the hosting panel. The
  // desktop window itself is never hosted.
  if (index != desktopIndex_ && DesktopVisible() && hostPanel_) form->setParent(hostPanel_);
  if (e.Skinnable) {
    skinForm_->RegisterForm(form);
    // A window the skin does not cover takes the default look.
    if (proto && (!skinLoaded_ || !skinForm_->GetBox(form, form))) proto->OnInitWithNoSkin();
    if (skinLoaded_) skinForm_->ApplySkin(form);
  }
}

void TZoDesktop::ApplyPlace(int index) {
  TFormDesktopInfo& e = current_.Entries[index];
  QWidget* form = e.Form;
  if (!form) return;
  const bool isDesktop = index == desktopIndex_;
  // The desktop window covers the primary screen's available geometry. A hosted window uses the
  // panel's rectangle, and any other window uses GetWorkArea.
  const QRect area = isDesktop ? QGuiApplication::primaryScreen()->availableGeometry()
                               : (IsHosted(form) ? hostPanel_->rect() : GetWorkArea());
  auto* proto = qobject_cast<TfrmProtoDeskForm*>(form);
  const bool sizable = !proto || proto->IsSizable();
  QSize size = form->size();
  if (e.SetSize && sizable) {
    const QSize wanted = placement::SizeFromLayout(e, area);
    // A layout width or height of 0 pixels leaves the window's current value.
    if (wanted.width() > 0) size.setWidth(wanted.width());
    if (wanted.height() > 0) size.setHeight(wanted.height());
  }
  QPoint position = form->pos();
  if (e.SetPos && (!proto || proto->IsMovable()))
    position = placement::PositionFromLayout(e, size, area);
  // A layout stored on a larger screen, or a window grown since: the
  // window comes whole inside the area (shrunk only when it can be sized).
  QRect bounds(position, size);
  // The desktop window is not clamped. Other windows that can be sized go through BringInside,
  // which may shrink them; the rest are only moved by PullInside.
  if (!isDesktop) {
    bounds = sizable ? placement::BringInside(bounds, area)
                     : QRect(placement::PullInside(bounds, area), size);
  }
  // resize and move are called only on a real change, so unchanged windows get no events.
  if (bounds.size() != form->size()) form->resize(bounds.size());
  if (bounds.topLeft() != form->pos()) form->move(bounds.topLeft());
}

void TZoDesktop::ShowForm(int index) {
  if (index < 0 || index >= static_cast<int>(current_.Entries.size())) return;
  if (!current_.Entries[index].Form) CreateForm(index);
  QWidget* form = current_.Entries[index].Form;
  if (!form) return;
  {
    TLoadingGuard guard(*this);
    // Hiding the desktop window also unhosts every other window through SetDesktopParent(nullptr).
    if (!current_.Entries[index].Visible) {
      form->hide();
      if (index == desktopIndex_) SetDesktopParent(nullptr);
      return;
    }
    ApplyPlace(index);
    form->show();
    if (index == desktopIndex_) {
      // The host is the named child of the desktop window, or the desktop window itself when
      // panelName_ is empty or no such child exists.
      QWidget* panel =
          panelName_.empty() ? form : form->findChild<QWidget*>(QString::fromStdString(panelName_));
      SetDesktopParent(panel ? panel : form);
    }
  }
  // Recorded after the guard ends, so the final place and visibility are stored once.
  RecordPlace(index);
}

void TZoDesktop::ShowFormIfNeeded(int index, bool onlyWhenVisible) {
  if (index < 0 || index >= static_cast<int>(current_.Entries.size())) return;
  const TFormDesktopInfo& e = current_.Entries[index];
  // With onlyWhenVisible, an uncreated hidden entry is not created. A created window always passes
  // through ShowForm, which also hides it when its flag is off.
  if (!e.Form && !e.Visible && onlyWhenVisible) return;
  if (!e.Form) CreateForm(index);
  ShowForm(index);
}

void TZoDesktop::ToggleForm(QWidget* form) {
  const int i = IndexOfForm(form);
  if (i < 0) return;
  // Only the stored flag flips; ShowForm then shows or hides the window to match. An unknown
  // window is ignored.
  current_.Entries[i].Visible = !current_.Entries[i].Visible;
  ShowForm(i);
}

void TZoDesktop::ToggleFormRef(QWidget** reference) {
  for (size_t i = 0; i < current_.Entries.size(); ++i) {
    if (current_.Entries[i].Reference != reference) continue;
    // A window not yet made is created and shown rather than toggled.
    if (!current_.Entries[i].Form) {
      current_.Entries[i].Visible = true;
      ShowFormIfNeeded(static_cast<int>(i), false);
    } else {
      ToggleForm(current_.Entries[i].Form);
    }
    return;
  }
}

void TZoDesktop::SetFormVisible(QWidget** reference, bool visible) {
  for (size_t i = 0; i < current_.Entries.size(); ++i) {
    if (current_.Entries[i].Reference != reference) continue;
    // Only the first entry with this reference is changed; with no match nothing happens.
    current_.Entries[i].Visible = visible;
    ShowFormIfNeeded(static_cast<int>(i), false);
    return;
  }
}

void TZoDesktop::RecordPlace(int index) {
  // Skipped while the code itself moves windows. Also skipped for index -1, which IndexOfForm
  // gives for widgets that are not entries.
  if (loading_ > 0 || index < 0 || index >= static_cast<int>(current_.Entries.size())) return;
  TFormDesktopInfo& e = current_.Entries[index];
  QWidget* form = e.Form;
  if (!form) return;
  e.Visible = form->isVisible();
  // Only the visibility of the desktop window is recorded.
  if (index == desktopIndex_) return;  // it covers the screen by itself
  const QRect area = IsHosted(form) ? hostPanel_->rect() : GetWorkArea();
  placement::RecordBounds(e, QRect(form->pos(), form->size()), area);
}

bool TZoDesktop::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
      // Minimized windows are skipped, so minimizing does not overwrite their stored place.
      if (auto* w = qobject_cast<QWidget*>(watched); w && !w->isMinimized())
        RecordPlace(IndexOfForm(w));
      break;
    default:
      break;
  }
  // The base result is returned, so the watched window still gets the event.
  return QObject::eventFilter(watched, event);
}

// ----------------------------------------------------------------- layouts

bool TZoDesktop::LoadDesktop(const std::string& name, const std::string& defaultSkin) {
  std::string skin = defaultSkin;
  bool found = false;
  if (!name.empty()) {
    TDesktopInfo read;
    // The return value tells whether the layout was found. The skin is still loaded, from
    // defaultSkin, when it is not found.
    found = store_.LoadDesktopInfo(name, read);
    if (found) {
      current_.Name = read.Name;
      // Entries are matched to the registered windows by name; an entry
      // without a registered window is ignored, and registered windows the
      // layout does not name are left as they are.
      for (TFormDesktopInfo& e : current_.Entries) {
        e.SetPos = false;
        e.SetSize = false;
        e.Visible = e.Form ? e.Form->isVisible() : false;
      }
      for (const TFormDesktopInfo& r : read.Entries) {
        const int i = current_.IndexOf(r.Name);
        if (i < 0) continue;
        TFormDesktopInfo& e = current_.Entries[i];
        // Only placement, visibility and anchor fields are copied. The entry's window, factory and
        // reference stay as registered.
        e.Visible = r.Visible;
        e.SetPos = r.SetPos;
        e.Top = r.Top;
        e.Left = r.Left;
        e.SetSize = r.SetSize;
        e.Width = r.Width;
        e.Height = r.Height;
        e.AnchorType = r.AnchorType;
        e.AnchorFormId = r.AnchorFormId;
      }
      // The layout's own skin wins over defaultSkin. current_.SkinFile follows the layout even
      // when the layout names no skin.
      if (!read.SkinFile.empty()) skin = read.SkinFile;
      current_.SkinFile = read.SkinFile;
    }
  }
  if (!skin.empty()) LoadSkinFile(skin);
  return found;
}

void TZoDesktop::LoadDesktopAndShow(bool load, const std::string& name,
                                    const std::string& defaultSkin) {
  if (load) LoadDesktop(name, defaultSkin);
  // The desktop window first: the others are then placed in its area.
  if (desktopIndex_ >= 0) ShowFormIfNeeded(desktopIndex_, true);
  // Hidden windows not yet made stay uncreated.
  for (size_t i = 0; i < current_.Entries.size(); ++i)
    if (static_cast<int>(i) != desktopIndex_) ShowFormIfNeeded(static_cast<int>(i), true);
  // Emitted only after every window has been shown.
  emit LayoutChanged(QString::fromStdString(current_.Name));
}

bool TZoDesktop::SwitchDesktop(const std::string& name) {
  // restoring_ stays set for the whole switch and is reset by the destructor on every return.
  // While it is set, SetDesktopParent neither snapshots nor moves windows proportionally, so the
  // new layout's places stand.
  restoring_ = true;
  struct TReset {
    bool& flag;
    ~TReset() { flag = false; }
  } reset{restoring_};
  // An unknown name returns false and leaves the current layout as it is.
  if (!store_.DesktopExists(name)) return false;
  LoadDesktop(name, "");
  LoadDesktopAndShow(false, name, "");
  return true;
}

std::string TZoDesktop::StartLayoutName(const std::string& configured) const {
  // Falls back to the first stored layout, or to an empty name when none is stored.
  if (!configured.empty() && store_.DesktopExists(configured)) return configured;
  const auto names = store_.ListDesktops();
  return names.empty() ? std::string() : names.front();
}

TDesktopInfo TZoDesktop::SnapshotDesktop() const {
  TDesktopInfo copy = current_;
  for (TFormDesktopInfo& e : copy.Entries) {
    // Every created window is marked as placed and sized (as far as it can move and resize), so
    // the copy fixes the places recorded now. Uncreated entries keep their stored flags.
    if (auto* proto = qobject_cast<TfrmProtoDeskForm*>(e.Form.data())) {
      e.SetPos = proto->IsMovable();
      e.SetSize = proto->IsSizable();
    } else if (e.Form) {
      e.SetPos = true;
      e.SetSize = true;
    }
  }
  return copy;
}

std::vector<QWidget*> TZoDesktop::GetForms(bool skinnableOnly) const {
  std::vector<QWidget*> forms;
  for (const TFormDesktopInfo& e : current_.Entries)
    if (e.Form && (!skinnableOnly || e.Skinnable)) forms.push_back(e.Form);
  return forms;
}

void TZoDesktop::ShowAll(bool skinnableOnly) {
  for (size_t i = 0; i < current_.Entries.size(); ++i) {
    TFormDesktopInfo& e = current_.Entries[i];
    if (skinnableOnly && !e.Skinnable) continue;
    // The desktop window is left out; only the windows it hosts are shown.
    if (static_cast<int>(i) == desktopIndex_) continue;
    e.Visible = true;
    ShowFormIfNeeded(static_cast<int>(i), false);
  }
}

int TZoDesktop::CreatedFormCount() const {
  int count = 0;
  for (const TFormDesktopInfo& e : current_.Entries)
    if (e.Form) ++count;
  return count;
}

void TZoDesktop::ShowPlayerIfNone(QWidget** reference) {
  // Acts only when no window at all has been made yet.
  if (CreatedFormCount() == 0) ToggleFormRef(reference);
}

// -------------------------------------------------------------------- skins

std::filesystem::path TZoDesktop::ResolveSkinFile(const std::string& fileName) const {
  if (fileName.empty()) return {};
  // Search order: the name as given, then relative to the user's data folder and the shipped data
  // folder, then its file name in SkinFormDir, then in the shipped Skins/SkinForm folder. An empty
  // path means not found.
  const std::filesystem::path name(Slashes(fileName));
  if (IsFile(name)) return name;
  if (name.is_relative()) {
    // Relative to the program's folders: the user's data, then the shipped.
    for (const auto& base : {AppPaths::DataDir(), AppPaths::ShippedDataDir()})
      if (IsFile(base / name)) return (base / name).lexically_normal();
  }
  if (!settings_.SkinFormDir.empty() && IsFile(settings_.SkinFormDir / name.filename()))
    return settings_.SkinFormDir / name.filename();
  const auto shipped = AppPaths::ShippedDataDir() / "Skins" / "SkinForm" / name.filename();
  if (IsFile(shipped)) return shipped;
  return {};
}

void TZoDesktop::ReapplySkin() {
  {
    TLoadingGuard guard(*this);
    // The skin may show or hide windows, so visibility is noted first and restored afterwards.
    std::vector<bool> shown;
    for (const TFormDesktopInfo& e : current_.Entries) shown.push_back(e.Form && e.Form->isVisible());
    skinForm_->ApplySkin();
    for (size_t i = 0; i < current_.Entries.size(); ++i) {
      const TFormDesktopInfo& e = current_.Entries[i];
      if (!e.Form || !e.Skinnable) continue;
      ApplyPlace(static_cast<int>(i));
      if (e.Form->isVisible() != shown[i]) e.Form->setVisible(shown[i]);
    }
  }
  // Recorded after the guard, so the places the skin and layout produced are stored.
  for (size_t i = 0; i < current_.Entries.size(); ++i) RecordPlace(static_cast<int>(i));
}

bool TZoDesktop::ReloadSkinFile(const std::string& fileName) {
  // Clearing loadedSkin_ makes LoadSkinFile read the file again, even when it is the same file.
  loadedSkin_.clear();
  const bool loaded = LoadSkinFile(fileName);
  // On failure the skin already in memory is applied again, so the windows get back their previous
  // look.
  if (!loaded) ReapplySkin();
  for (size_t i = 0; i < current_.Entries.size(); ++i) RecordPlace(static_cast<int>(i));
  return loaded;
}

bool TZoDesktop::LoadSkinFile(const std::string& fileName) {
  const std::filesystem::path file = ResolveSkinFile(fileName);
  // An unresolved name returns false and leaves skinLoaded_ as it was.
  if (file.empty()) {
    skinFile_.clear();
    return false;
  }
  // The same file as the loaded one is not read again, but skinFile_ and skinLoaded_ are still
  // set.
  if (file != loadedSkin_) {
    std::string error;
    {
      TLoadingGuard guard(*this);
      std::vector<bool> shown;
      for (const TFormDesktopInfo& e : current_.Entries)
        shown.push_back(e.Form && e.Form->isVisible());
      if (!skinForm_->LoadAndApply(file, &error)) {
        TUserMessage::Show(error.empty() ? file.string() : error, Tr("Skin"));
        // Returning here still releases the guard; loadedSkin_ keeps the previous file.
        return false;
      }
      // The skin places (and may show) windows as it was made; the layout's
      // places and the windows' visibility win.
      for (size_t i = 0; i < current_.Entries.size(); ++i) {
        const TFormDesktopInfo& e = current_.Entries[i];
        if (!e.Form || !e.Skinnable) continue;
        ApplyPlace(static_cast<int>(i));
        if (e.Form->isVisible() != shown[i]) e.Form->setVisible(shown[i]);
      }
    }
    loadedSkin_ = file;
    emit SkinChanged(QString::fromStdString(file.string()));
  }
  skinFile_ = file.string();
  skinLoaded_ = true;
  return true;
}

std::vector<std::string> TZoDesktop::ListSkinNames() const {
  std::vector<std::string> names;
  for (const auto& folder :
       {settings_.SkinFormDir, AppPaths::ShippedDataDir() / "Skins" / "SkinForm"}) {
    std::error_code ec;
    // A folder that does not exist is skipped through ec rather than throwing.
    if (folder.empty()) continue;
    for (const auto& item : std::filesystem::directory_iterator(folder, ec))
      if (item.path().extension() == ".skn" && IsFile(item.path()))
        names.push_back(item.path().stem().string());
  }
  // Sorting then unique lists a skin found in both folders only once.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

std::filesystem::path TZoDesktop::SkinFilePath(const std::string& name) const {
  const std::string file = name + ".skn";
  // The user's folder wins. Otherwise the shipped path is returned even when no such file exists.
  if (!settings_.SkinFormDir.empty() && IsFile(settings_.SkinFormDir / file))
    return settings_.SkinFormDir / file;
  return AppPaths::ShippedDataDir() / "Skins" / "SkinForm" / file;
}

// ------------------------------------------------------------- the area

QRect TZoDesktop::GetWorkArea() const {
  // While the desktop window is shown, windows live in its panel. Without any screen a 1024 by 768
  // area is assumed.
  if (DesktopVisible() && hostPanel_) return hostPanel_->rect();
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void TZoDesktop::SetDesktopParent(QWidget* panel) {
  TDesktopInfo snapshot;
  if (!restoring_) {
    // The snapshot is taken before hostPanel_ changes, so its per-mille values still refer to the
    // old area.
    snapshot = SnapshotDesktop();
    if (desktopIndex_ >= 0) snapshot.Entries[desktopIndex_].Visible = panel != nullptr;
  }
  hostPanel_ = panel;
  for (size_t i = 0; i < current_.Entries.size(); ++i) {
    if (static_cast<int>(i) == desktopIndex_) continue;
    QWidget* form = current_.Entries[i].Form;
    if (!form) continue;
    {
      TLoadingGuard guard(*this);
      const bool visible = form->isVisible();
      // The window keeps its place on screen while it changes hands.
      const QPoint global = form->mapToGlobal(QPoint(0, 0));
      if (panel) {
        if (form->parentWidget() != panel) {
          // setParent hides a widget, so a window that was visible is shown again below, and its
          // place on screen is kept through the global point.
          form->setParent(panel);
          form->move(panel->mapFromGlobal(global));
        }
      } else if (form->parentWidget()) {
        form->setParent(nullptr);
        form->move(global);
      }
      if (visible) form->show();
    }
    if (!restoring_) {
      if (settings_.AdaptToDesktop) {
        // Proportionally in the new area.
        const TFormDesktopInfo& s = snapshot.Entries[i];
        TFormDesktopInfo& e = current_.Entries[i];
        e.Left = s.Left;
        e.Top = s.Top;
        e.Width = s.Width;
        e.Height = s.Height;
        e.SetPos = s.SetPos;
        e.SetSize = s.SetSize;
        e.Visible = s.Visible;
        // With the snapshot's flags set, ShowForm and ApplyPlace rebuild each window from its
        // per-mille values in the new area.
        ShowFormIfNeeded(static_cast<int>(i), true);
      } else {
        {
          TLoadingGuard guard(*this);
          const QRect area = panel ? panel->rect() : GetWorkArea();
          // Without adapting, a window only moves as far as needed to fit the new area, and that
          // place is then recorded.
          form->move(placement::PullInside(QRect(form->pos(), form->size()), area));
        }
        RecordPlace(static_cast<int>(i));
      }
    }
    if (auto* proto = qobject_cast<TfrmProtoDeskForm*>(form)) proto->OnDesktopParentChanged();
  }
}

void TZoDesktop::MoveHostedForms(int dx, int dy, const std::function<bool(const QRect&)>& which) {
  for (size_t i = 0; i < current_.Entries.size(); ++i) {
    QWidget* form = current_.Entries[i].Form;
    // The desktop window and unhosted windows never move. A null `which` moves every hosted
    // window, and the guard keeps these moves from being recorded.
    if (!form || static_cast<int>(i) == desktopIndex_ || !IsHosted(form)) continue;
    const QRect bounds(form->pos(), form->size());
    if (which && !which(bounds)) continue;
    {
      TLoadingGuard guard(*this);
      form->move(bounds.topLeft() + QPoint(dx, dy));
    }
  }
}

void TZoDesktop::RetranslateForms() {
  for (const TFormDesktopInfo& e : current_.Entries)
    if (auto* proto = qobject_cast<TfrmProtoDeskForm*>(e.Form.data())) proto->OnRetranslate();
}

// -------------------------------------------------------------------- keys

bool TZoDesktop::DispatchKey(int key, Qt::KeyboardModifiers modifiers) {
  std::vector<TfrmProtoDeskForm*> forms;
  for (const TFormDesktopInfo& e : current_.Entries)
    if (auto* proto = qobject_cast<TfrmProtoDeskForm*>(e.Form.data())) forms.push_back(proto);
  // Four passes, and the first handler returning true stops the search. Shortcuts go first to the
  // active window, then to any window, including hidden ones. Plain keys go to the visible active
  // window, then to any visible window.
  for (auto* f : forms)
    if (f->isActiveWindow() && f->HandleShortcut(key, modifiers)) return true;
  for (auto* f : forms)
    if (f->HandleShortcut(key, modifiers)) return true;
  for (auto* f : forms)
    if (f->isVisible() && f->isActiveWindow() && f->HandleKey(key, modifiers)) return true;
  for (auto* f : forms)
    if (f->isVisible() && f->HandleKey(key, modifiers)) return true;
  return false;
}

// ------------------------------------------------- what the windows ask

QRect TZoDesktop::AdjustBounds(TfrmProtoDeskForm& form, const QRect& bounds, bool sizing,
                               TSizingEdges edges) {
  const int index = IndexOfForm(&form);
  // No snapping while loading, for the desktop window, or when StickDistance is negative.
  if (loading_ > 0 || index == desktopIndex_ || settings_.StickDistance < 0) return bounds;
  const QRect area = IsHosted(&form) ? hostPanel_->rect() : GetWorkArea();
  // While sizing, only the area's edges attract.
  if (sizing) return StickSizedToArea(area, bounds, edges, settings_.StickDistance);
  const QPoint toArea =
      placement::StickToArea(bounds.topLeft(), bounds.size(), area, settings_.StickDistance);
  // Then to the other windows beside it, on an axis the area left alone.
  std::vector<QRect> others;
  for (size_t i = 0; i < current_.Entries.size(); ++i) {
    QWidget* other = current_.Entries[i].Form;
    // Only visible windows with the same parent as the moving window count, so hosted and free
    // windows never snap to each other.
    if (!other || other == &form || static_cast<int>(i) == desktopIndex_ || !other->isVisible() ||
        other->parentWidget() != form.parentWidget())
      continue;
    others.emplace_back(other->pos(), other->size());
  }
  const QPoint toWindows =
      placement::StickToWindows(bounds.topLeft(), bounds.size(), others, settings_.StickDistance);
  // If toArea moved x from 12 to 0 but left y, the result takes x 0 and y from toWindows.
  QPoint p = toArea;
  if (toArea.x() == bounds.x()) p.setX(toWindows.x());
  if (toArea.y() == bounds.y()) p.setY(toWindows.y());
  return QRect(p, bounds.size());
}

void TZoDesktop::FormPlaceChanged(TfrmProtoDeskForm& form) {
  RecordPlace(IndexOfForm(&form));
}

void TZoDesktop::ToggleForm(TfrmProtoDeskForm& form) {
  if (IndexOfForm(&form) < 0) {
    // A window that is not an entry is simply hidden.
    form.hide();
    return;
  }
  ToggleForm(static_cast<QWidget*>(&form));
}

void TZoDesktop::MinimizeApplication(TfrmProtoDeskForm&) {
  emit MinimizeRequested();
  // The signal goes out first. Only top-level visible windows are minimized, since hosted windows
  // are children of the desktop window.
  for (const TFormDesktopInfo& e : current_.Entries)
    if (e.Form && e.Form->isWindow() && e.Form->isVisible()) e.Form->showMinimized();
}

QRect TZoDesktop::WorkArea(const TfrmProtoDeskForm& form) const {
  // The same choice of area as RecordPlace and ApplyPlace use for a window that is not the desktop
  // window.
  return IsHosted(&form) ? hostPanel_->rect() : GetWorkArea();
}

bool TZoDesktop::DispatchKey(TfrmProtoDeskForm&, int key, Qt::KeyboardModifiers modifiers) {
  // The asking window plays no part: every window is searched.
  return DispatchKey(key, modifiers);
}

}  // namespace zova
