/*
 * Switches a widget and all its child widgets on or off recursively, passing over those whose own
 * action governs their state.
 */
#include "Components/Controls/QRBCtrls/QRBConfigurableControl.h"

#include <QAction>
#include <QToolButton>

namespace Qrb_ctrls {

namespace {

bool ActionDecidesEnabled(QWidget* widget) {
  auto* button = qobject_cast<QToolButton*>(widget);
  if (!button || !button->defaultAction()) return false;
  // IQRBControlAction is a plain interface, hence dynamic_cast; an ordinary QAction gives null and
  // the button follows the caller.
  auto* action = dynamic_cast<IQRBControlAction*>(button->defaultAction());
  return action && action->HasUpdateHandler();
}

}  // namespace

void SetControlsEnabled(QObject* control, bool enabled) {
  auto* widget = qobject_cast<QWidget*>(control);
  if (!widget) return;
  if (!ActionDecidesEnabled(widget)) widget->setEnabled(enabled);
  const QObjectList children = widget->children();
  for (QObject* child : children)
    if (child->isWidgetType()) SetControlsEnabled(child, enabled);
}

}  // namespace Qrb_ctrls
