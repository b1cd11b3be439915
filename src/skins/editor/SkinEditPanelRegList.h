#pragma once

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace zova {

class TSkinBoxClass;
class TfraSkinEdit;

// One registration: the box class a panel edits, the registration's label
// and the panel's factory.
struct TSkinEditPanelReg {
  using TFactory = std::function<TfraSkinEdit*(QWidget* parent)>;
  const TSkinBoxClass* BoxClass = nullptr;
  std::string Text;
  TFactory Create;
};

// The editing panels of the skin box editor by box class, filled once in
// this order: TSkinBox "SkinBox" (standard), TSkbZoForm "SkinBox Form",
// TSkbZovaFormAutoAdjust "SkinBox ZOVA Form auto adjust", TSkbZoDesktopForm
// "SkinBox Desktop Form" (then again with the standard panel, which never
// wins), TSkbZoQSlidebar "SkinBox slidebar", TSkbZoImageGL "SkinBox image
// GL", TSkbZoButton "SkinBox Button", TSkbListView "Listview", TSkbLabel
// "Label", and "Checkbox", "Groupbox", "Panel", "Edit", "RichEdit".
class TSkinEditPanelRegList {
 public:
  static TSkinEditPanelRegList& Instance();

  void Register(const TSkinBoxClass& boxClass, std::string text,
                TSkinEditPanelReg::TFactory factory);
  // The panel for a box class: among the registrations of that class or
  // one of its ancestors the nearest, the first registered on a tie; none
  // when no registration fits.
  const TSkinEditPanelReg* PanelFor(const TSkinBoxClass& boxClass) const;
  const std::vector<TSkinEditPanelReg>& Entries() const { return entries_; }

 private:
  TSkinEditPanelRegList();
  std::vector<TSkinEditPanelReg> entries_;
};

}  // namespace zova
