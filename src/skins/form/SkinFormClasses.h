#pragma once

namespace zova {

// Binds the window prototypes to their skin box classes in the registry
// (TSkbZoDesktopForm ← TfrmProtoDeskForm, TSkbZovaFormAutoAdjust ←
// TfrmProtoZovaFormAutoAdjust). Done once; the prototypes and the skin form
// call it, so any of them being used is enough.
void RegisterSkinFormClasses();

}  // namespace zova
