/*
 * Defines TZoForm's constructor and destructor, which only pass on to QWidget.
 */
#include "skins/box/ZoForm.h"

namespace zova {

TZoForm::TZoForm(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

TZoForm::~TZoForm() = default;

}  // namespace zova
