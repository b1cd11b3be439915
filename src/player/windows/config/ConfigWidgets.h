#pragma once

#include <QString>
#include <QWidget>
#include <utility>

#include "common/Translate.h"

namespace zova::config_widgets {

// The translation of a French text, for Qt.
inline QString TrQ(const char* text) {
  return QString::fromUtf8(Tr(text));
}

// A child widget carrying the control name the pages and tests address.
template <class T, class... Args>
T* Named(QWidget* parent, const char* name, Args&&... args) {
  auto* widget = new T(std::forward<Args>(args)..., parent);
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

}  // namespace zova::config_widgets
