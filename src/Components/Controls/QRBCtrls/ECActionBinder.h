#pragma once
// Binds a controller's action records to Qt actions on buttons, tool buttons and menu items,
// and runs the records' idle update. A record's caption, enabled and checked state show on its
// Qt action; triggering the Qt action executes the record.
#include <QAction>
#include <QIcon>
#include <QObject>
#include <QTimer>
#include <map>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"

class QAbstractButton;
class QWidget;

namespace Qrbobjedit {
class TQRBEditControllerBase;
}

namespace Qrb_ctrls {

class TECActionBinder : public QObject, public Qrbobjedit::IECImageList {
  Q_OBJECT

 public:
  // The idle update runs every interval (0: only when Update is called).
  TECActionBinder(Qrbobjedit::TQRBEditControllerBase* controller, QObject* parent,
                  int idleIntervalMs = 250);
  ~TECActionBinder() override;

  // False when no record has the id. A button's icon joins the images.
  bool BindActionToButton(std::uint32_t actionID, QAbstractButton* button);
  bool BindActionToControl(std::uint32_t actionID, QWidget* control);
  bool BindActionToMenuItem(std::uint32_t actionID, QAction* item);
  // The Qt action of a record, made on first use; null when no record has the id.
  QAction* ActionOf(std::uint32_t actionID);
  // The idle update of every record.
  void Update();
  Qrbobjedit::TQRBEditControllerBase* Controller() const { return controller_; }
  // The records are brought up to date before a key of the widget is taken as a shortcut, so a
  // key acts on the state of the moment, as a button clicked after the idle update does.
  void UpdateBeforeShortcuts(QWidget* widget);

  std::int32_t AddImage(const void* image) override;
  std::int32_t GetImageCount() override { return static_cast<std::int32_t>(images_.size()); }
  QIcon Image(std::int32_t index) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Show(Qrbobjedit::TQRBECAction* record, QAction* action);

  Qrbobjedit::TQRBEditControllerBase* controller_;
  std::map<std::uint32_t, QAction*> actions_;
  std::vector<QIcon> images_;
  QTimer idle_;
};

}  // namespace Qrb_ctrls
