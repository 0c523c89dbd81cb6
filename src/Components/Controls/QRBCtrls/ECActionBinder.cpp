/*
 * Mirrors a controller's action records in QActions and lets widgets follow those actions.
 * ActionOf makes one QAction per id and caches it, so widgets bound to the same id share it. State
 * runs from the record through OnChanged and Show to the QAction, whose changed signal refreshes
 * the bound widgets; a click runs back through trigger to the record's Execute, followed by an
 * update of the records. The controller is held by plain pointer and must outlive the binder,
 * whose destructor still reaches into the action list.
 */
#include "Components/Controls/QRBCtrls/ECActionBinder.h"

#include <QAbstractButton>
#include <QEvent>
#include <QWidget>
#include <QToolButton>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"

namespace Qrb_ctrls {

TECActionBinder::TECActionBinder(Qrbobjedit::TQRBEditControllerBase* controller, QObject* parent,
                                 int idleIntervalMs)
    : QObject(parent), controller_(controller) {
  if (controller_) controller_->GetActionList()->SetImages(this);
  if (idleIntervalMs > 0) {
    connect(&idle_, &QTimer::timeout, this, [this] { Update(); });
    idle_.start(idleIntervalMs);
  }
}

TECActionBinder::~TECActionBinder() {
  idle_.stop();
  if (!controller_) return;
  Qrbobjedit::TQRBECActionList* list = controller_->GetActionList();
  if (list->GetImages() == this) list->SetImages(nullptr);
  // The handlers capture this binder and its QActions, which are about to go, so a later change of
  // a record must not call them.
  for (std::size_t i = 0; i < list->Count(); ++i) list->At(i)->OnChanged = nullptr;
}

QAction* TECActionBinder::ActionOf(std::uint32_t actionID) {
  auto found = actions_.find(actionID);
  if (found != actions_.end()) return found->second;
  Qrbobjedit::TQRBECAction* record =
      controller_ ? controller_->GetActionList()->Find(actionID) : nullptr;
  if (!record) return nullptr;
  auto* action = new QAction(this);
  action->setObjectName(QString::fromStdWString(record->Name));
  if (!record->ShortCut.empty())
    action->setShortcut(QKeySequence(QString::fromStdWString(record->ShortCut)));
  connect(action, &QAction::triggered, this, [this, actionID, action] {
    // Looked up again by id instead of capturing the record, so a trigger after the record has
    // left the list does nothing.
    if (Qrbobjedit::TQRBECAction* current = controller_->GetActionList()->Find(actionID)) {
      // A checking record takes the state its action was switched to before it runs.
      if (current->AutoCheck) current->SetChecked(action->isChecked());
      current->Execute();
      Update();
    }
  });
  record->OnChanged = [this, action](Qrbobjedit::TQRBECAction* changed) { Show(changed, action); };
  Show(record, action);
  actions_[actionID] = action;
  return action;
}

void TECActionBinder::Show(Qrbobjedit::TQRBECAction* record, QAction* action) {
  action->setText(QString::fromStdWString(record->Caption));
  action->setEnabled(record->Enabled);
  action->setVisible(record->Visible);
  // Set before the check mark, because Qt ignores setChecked on an action that is not checkable. A
  // record with Checked but without AutoCheck is therefore made checkable too.
  action->setCheckable(record->AutoCheck || record->Checked);
  action->setChecked(record->Checked);
  if (record->ImageIndex >= 0) action->setIcon(Image(record->ImageIndex));
}

bool TECActionBinder::BindActionToButton(std::uint32_t actionID, QAbstractButton* button) {
  QAction* action = button ? ActionOf(actionID) : nullptr;
  if (!action) return false;
  Qrbobjedit::TQRBECAction* record = controller_->GetActionList()->Find(actionID);
  if (!button->icon().isNull()) {
    images_.push_back(button->icon());
    // The index of the icon just added: the first one makes the size 1 and gets 0.
    record->ImageIndex = static_cast<std::int32_t>(images_.size()) - 1;
  }
  if (button->isCheckable()) {
    record->AutoCheck = true;
    record->Checked = button->isChecked();
  }
  Show(record, action);
  if (auto* tool = qobject_cast<QToolButton*>(button)) {
    // The default action brings text, icon, state and the click with it; with the connection below
    // as well, one click would trigger the action twice.
    tool->setDefaultAction(action);
    return true;
  }
  // A plain button follows the action's text and state and triggers it.
  auto follow = [button, action] {
    button->setText(action->text());
    button->setEnabled(action->isEnabled());
  };
  follow();
  connect(action, &QAction::changed, button, follow);
  connect(button, &QAbstractButton::clicked, action, &QAction::trigger);
  return true;
}

// Unlike BindActionToButton, this leaves the record alone: neither the icon nor the check state is
// taken over.
bool TECActionBinder::BindActionToControl(std::uint32_t actionID, QWidget* control) {
  QAction* action = control ? ActionOf(actionID) : nullptr;
  if (!action) return false;
  if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    // A button with a picture shows the picture alone.
    const bool pictureOnly = !button->icon().isNull();
    auto follow = [button, action, pictureOnly] {
      button->setText(pictureOnly ? QString() : action->text());
      button->setEnabled(action->isEnabled());
    };
    follow();
    connect(action, &QAction::changed, button, follow);
    connect(button, &QAbstractButton::clicked, action, &QAction::trigger);
  } else
    control->addAction(action);
  return true;
}

bool TECActionBinder::BindActionToMenuItem(std::uint32_t actionID, QAction* item) {
  QAction* action = item ? ActionOf(actionID) : nullptr;
  if (!action) return false;
  Qrbobjedit::TQRBECAction* record = controller_->GetActionList()->Find(actionID);
  record->AutoCheck = item->isCheckable();
  record->Checked = item->isChecked();
  auto follow = [item, action] {
    item->setText(action->text());
    item->setEnabled(action->isEnabled());
    if (item->isCheckable()) item->setChecked(action->isChecked());
  };
  Show(record, action);
  follow();
  connect(action, &QAction::changed, item, follow);
  // Both ends toggle for themselves: with a checkable item and its action both off, a click turns
  // the item on, trigger turns the action on, and the record takes that state. The setChecked in
  // follow emits no triggered, so no loop arises.
  connect(item, &QAction::triggered, action, &QAction::trigger);
  return true;
}

void TECActionBinder::Update() {
  if (controller_) controller_->GetActionList()->Update();
}

void TECActionBinder::UpdateBeforeShortcuts(QWidget* widget) {
  if (widget) widget->installEventFilter(this);
}

bool TECActionBinder::eventFilter(QObject* watched, QEvent* event) {
  // Qt sends ShortcutOverride before it matches shortcuts, so the match already sees the refreshed
  // enabled states. The event itself is passed on.
  if (event->type() == QEvent::ShortcutOverride) Update();
  return QObject::eventFilter(watched, event);
}

std::int32_t TECActionBinder::AddImage(const void* image) {
  // The pointer must be to a QIcon. Null still takes a slot, with an empty icon, so the returned
  // index is valid.
  images_.push_back(image ? *static_cast<const QIcon*>(image) : QIcon());
  return static_cast<std::int32_t>(images_.size()) - 1;
}

QIcon TECActionBinder::Image(std::int32_t index) const {
  return index >= 0 && static_cast<std::size_t>(index) < images_.size() ? images_[index] : QIcon();
}

}  // namespace Qrb_ctrls
