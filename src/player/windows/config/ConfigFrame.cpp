/*
 * Provides the base of the option pages, holding their owner and context. MakeHeading returns a
 * QLabel with no text, marked with the "heading" property and styled as a section title; the
 * caller sets its text.
 */
#include "player/windows/config/ConfigFrame.h"

#include <QLabel>

namespace zova {

TZoConfigFrame::TZoConfigFrame(QWidget* owner, TConfigPageContext& context)
    : QWidget(owner), owner_(owner), context_(context) {}

TZoConfigFrame::~TZoConfigFrame() = default;

QWidget* TZoConfigFrame::MakeHeading(QWidget* parent, const char* objectName) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(objectName));
  label->setProperty("heading", true);
  label->setStyleSheet(
      QStringLiteral("QLabel { font-weight: bold; color: #1f3f74; background: #dfe6f2;"
                     " border-bottom: 1px solid #9fb0cc; padding: 3px 0px; }"));
  return label;
}

}  // namespace zova
