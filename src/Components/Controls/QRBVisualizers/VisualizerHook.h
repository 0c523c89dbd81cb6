#pragma once
// The object through which a visualizer hears its control: its signals are connected with the
// hook as their context and its events pass the hook's filter, so that deleting the hook (the
// visualizer goes) cuts every tie to a control that stays.
#include <QEvent>
#include <QObject>
#include <functional>

namespace Qrbobjedit {

class TVisualizerHook : public QObject {
 public:
  // Filters the control's events (and those of the extra object, a viewport) while it lives.
  TVisualizerHook(QObject* control, std::function<bool(QObject*, QEvent*)> filter, QObject* extra = nullptr)
      : QObject(control), filter_(std::move(filter)) {
    if (control) control->installEventFilter(this);
    if (extra) extra->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    return filter_ ? filter_(watched, event) : false;
  }

 private:
  std::function<bool(QObject*, QEvent*)> filter_;
};

}  // namespace Qrbobjedit
