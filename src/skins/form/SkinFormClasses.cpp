/*
 * Binds two window prototypes to their skin box classes, each with a factory that makes a desk
 * form.
 */
#include "skins/form/SkinFormClasses.h"

#include "skins/box/SkbZoDesktopForm.h"
#include "skins/box/SkbZovaFormAutoAdjust.h"
#include "skins/box/SkinboxRegList.h"
#include "skins/form/ProtoDeskForm.h"
#include "skins/form/ProtoZovaFormAutoAdjust.h"

namespace zova {

void RegisterSkinFormClasses() {
  // The function-local static runs the lambda once, even with concurrent first calls, so repeated
  // calls never bind twice.
  static const bool registered = [] {
    TSkinboxRegList& list = TSkinboxRegList::Instance();
    list.BindControlClass(
        TSkbZoDesktopForm::StaticClass(), TfrmProtoDeskForm::staticMetaObject,
        [](QWidget*) -> QWidget* { return CreateDeskForm<TfrmProtoDeskForm>().release(); });
    list.BindControlClass(TSkbZovaFormAutoAdjust::StaticClass(),
                          TfrmProtoZovaFormAutoAdjust::staticMetaObject, [](QWidget*) -> QWidget* {
                            return CreateDeskForm<TfrmProtoZovaFormAutoAdjust>().release();
                          });
    return true;
  }();
  (void)registered;
}

}  // namespace zova
