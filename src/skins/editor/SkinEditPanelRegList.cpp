/*
 * Maps each skin box class to the panel that edits it. A single list is built on first use by
 * registering classes with factories that create the panel widgets. PanelFor walks each candidate
 * class's ancestor chain and keeps the nearest match. TfrmSkinBoxEditor::Prepare calls it with a
 * box's class and creates the panel with the dialog as parent.
 */
#include "skins/editor/SkinEditPanelRegList.h"

#include "skins/box/SkbCheckbox.h"
#include "skins/box/SkbEdit.h"
#include "skins/box/SkbGroupbox.h"
#include "skins/box/SkbLabel.h"
#include "skins/box/SkbListView.h"
#include "skins/box/SkbPanel.h"
#include "skins/box/SkbRichEdit.h"
#include "skins/box/SkbZoButton.h"
#include "skins/box/SkbZoDesktopForm.h"
#include "skins/box/SkbZoForm.h"
#include "skins/box/SkbZoImageGL.h"
#include "skins/box/SkbZoQSlidebar.h"
#include "skins/box/SkbZovaFormAutoAdjust.h"
#include "skins/editor/FraEditDesktopForm.h"
#include "skins/editor/FraEditSkbButton.h"
#include "skins/editor/FraEditSkbForm.h"
#include "skins/editor/FraEditSkbLabel.h"
#include "skins/editor/FraEditSkbListView.h"
#include "skins/editor/FraEditSkbVCL.h"
#include "skins/editor/FraEditSkbZoImageGL.h"
#include "skins/editor/FraEditSlidebar.h"
#include "skins/editor/FraEditStandard.h"
#include "skins/editor/FraEditZovaFormAutoAdjust.h"

namespace zova {

namespace {

// Each factory creates a fresh panel of type T under the given parent widget.
template <class T>
TSkinEditPanelReg::TFactory Make() {
  return [](QWidget* parent) -> TfraSkinEdit* { return new T(parent); };
}

}  // namespace

TSkinEditPanelRegList& TSkinEditPanelRegList::Instance() {
  // A function-local static, built on the first call; C++ makes that first construction safe
  // across threads.
  static TSkinEditPanelRegList list;
  return list;
}

TSkinEditPanelRegList::TSkinEditPanelRegList() {
  Register(TSkinBox::StaticClass(), "SkinBox", Make<TfraEditStandard>());
  Register(TSkbZoForm::StaticClass(), "SkinBox Form", Make<TfraEditSkbForm>());
  Register(TSkbZovaFormAutoAdjust::StaticClass(), "SkinBox ZOVA Form auto adjust",
           Make<TfraEditZovaFormAutoAdjust>());
  Register(TSkbZoDesktopForm::StaticClass(), "SkinBox Desktop Form", Make<TfraEditDesktopForm>());
  // Has the same class, and so the same distance, as the entry above, which is registered first.
  Register(TSkbZoDesktopForm::StaticClass(), "SkinBox Desktop Form", Make<TfraEditStandard>());
  Register(TSkbZoQSlidebar::StaticClass(), "SkinBox slidebar", Make<TfraEditSlidebar>());
  Register(TSkbZoImageGL::StaticClass(), "SkinBox image GL", Make<TfraEditSkbZoImageGL>());
  Register(TSkbZoButton::StaticClass(), "SkinBox Button", Make<TfraEditSkbButton>());
  Register(TSkbListView::StaticClass(), "Listview", Make<TfraEditSkbListView>());
  Register(TSkbLabel::StaticClass(), "Label", Make<TfraEditSkbLabel>());
  Register(TSkbCheckbox::StaticClass(), "Checkbox", Make<TfraEditSkbVCL>());
  Register(TSkbGroupbox::StaticClass(), "Groupbox", Make<TfraEditSkbVCL>());
  Register(TSkbPanel::StaticClass(), "Panel", Make<TfraEditSkbVCL>());
  Register(TSkbEdit::StaticClass(), "Edit", Make<TfraEditSkbVCL>());
  Register(TSkbRichEdit::StaticClass(), "RichEdit", Make<TfraEditSkbVCL>());
}

void TSkinEditPanelRegList::Register(const TSkinBoxClass& boxClass, std::string text,
                                     TSkinEditPanelReg::TFactory factory) {
  entries_.push_back({&boxClass, std::move(text), std::move(factory)});
}

const TSkinEditPanelReg* TSkinEditPanelRegList::PanelFor(const TSkinBoxClass& boxClass) const {
  const TSkinEditPanelReg* best = nullptr;
  int bestDistance = 0;
  // Every entry is scanned; the strict "<" below keeps the earliest entry among equal distances.
  for (const TSkinEditPanelReg& entry : entries_) {
    int distance = 0;
    const TSkinBoxClass* c = &boxClass;
    // Distance counts parent steps from the asked class to the entry's class. If class C has
    // parent P, which has parent TSkinBox, an entry for P scores 1 and the TSkinBox entry 2, so
    // P's panel is chosen.
    while (c && c != entry.BoxClass) {
      c = c->Parent();
      ++distance;
    }
    // A null here means the chain ran out without meeting the entry's class, so the entry does not
    // apply.
    if (!c) continue;
    if (!best || distance < bestDistance) {
      best = &entry;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace zova
