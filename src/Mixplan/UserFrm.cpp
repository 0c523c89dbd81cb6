/*
 * Rearranges the two list pages built by the base class, one of users and one of groups, into a
 * splitter with the user list on the left and an edit box on the right. The constructor moves the
 * pages' widgets into new group boxes, gives buttons and menu entries their captions, and hooks
 * the user controller so that selection changes and GUI updates both end in ShowSelection.
 * ShowSelection then enables or disables the edit box from the controller's current selection.
 */
#include "Mixplan/UserFrm.h"

#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/QRBEditorContainer.h"
#include "QRBData/EditObject.h"
#include "QRBMPData/Global/AdministrationIntf.h"
#include "QRBMPLogic/CtrlAdministration.h"
#include "QRBMPLogic/CtrlAuthGroup.h"

namespace Mixplan {

namespace {

constexpr int kUserFrmNumberWidth = 30;

// The menu item or button bound to the binder's action keeps the caption given and follows the
// action's enabled state; the binder's own link triggers the action.
void UserFixedCaption(Qrb_ctrls::TECActionBinder& binder, std::uint32_t actionID, QObject* target,
                      const QString& caption) {
  QAction* action = binder.ActionOf(actionID);
  if (!action || !target) return;
  // Drops every earlier connection from the action's changed signal to this target. Otherwise such
  // a link could overwrite the caption at the next change, and a second call for the same target
  // would connect twice.
  QObject::disconnect(action, &QAction::changed, target, nullptr);
  if (auto* item = qobject_cast<QAction*>(target)) {
    const auto follow = [item, action] { item->setEnabled(action->isEnabled()); };
    // The item is the connection's context object, so the link ends when the item is destroyed and
    // the lambda never runs on a dead pointer.
    QObject::connect(action, &QAction::changed, item, follow);
    item->setText(caption);
    // Run once by hand, because changed is emitted only for later changes and the item must start
    // with the action's present state.
    follow();
  } else if (auto* button = qobject_cast<QAbstractButton*>(target)) {
    const auto follow = [button, action] { button->setEnabled(action->isEnabled()); };
    QObject::connect(action, &QAction::changed, button, follow);
    button->setText(caption);
    follow();
  }
}

}  // namespace

TUserFrm::TUserFrm(QWidget* owner) : TSettingsListFrm(owner, L"TUserFrm") {
  setObjectName(QStringLiteral("UserFrm"));
  users_ = PageOfKind(Qrbobjedit::kCtrlTypeUser);
  groups_ = PageOfKind(Qrbobjedit::kCtrlTypeAuthGroup);
  auto* box = dynamic_cast<QVBoxLayout*>(layout());
  // Leaving here keeps the layout the base built. UserEditBox is then still null, which
  // ShowSelection tests for.
  if (!users_ || !groups_ || !users_->controller || !groups_->controller || !box) return;
  // Read before the list widget moves: adding it to the new layout below changes its parent, and
  // the old container could no longer be found through it.
  QWidget* besides = users_->widget->parentWidget();

  UserListBox = new QGroupBox(QStringLiteral("User List"), this);
  UserListBox->setObjectName(QStringLiteral("UserListBox"));
  auto* listLayout = new QVBoxLayout(UserListBox);
  listLayout->setContentsMargins(4, 4, 4, 4);
  listLayout->addWidget(users_->widget);
  users_->tree->setObjectName(QStringLiteral("VSTUsers"));
  users_->tree->header()->resizeSection(0, kUserFrmNumberWidth);

  UserEditBox = new QGroupBox(QStringLiteral("Edit User"), this);
  UserEditBox->setObjectName(QStringLiteral("UserEditBox"));
  auto* editLayout = new QVBoxLayout(UserEditBox);
  editLayout->setContentsMargins(4, 4, 4, 4);
  GroupBoxGroups = new QGroupBox(QStringLiteral("Member of Groups"), UserEditBox);
  GroupBoxGroups->setObjectName(QStringLiteral("GroupBoxGroups"));
  auto* groupsLayout = new QVBoxLayout(GroupBoxGroups);
  groupsLayout->setContentsMargins(4, 4, 4, 4);
  groupsLayout->addWidget(groups_->widget);
  groups_->tree->setObjectName(QStringLiteral("VSTAuthGroups"));
  editLayout->addWidget(GroupBoxGroups, 1);
  Panel4 = new QWidget(UserEditBox);
  Panel4->setObjectName(QStringLiteral("Panel4"));
  auto* panelLayout = new QVBoxLayout(Panel4);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  if (users_->editors) {
    users_->editors->SetGUIDefName(L"GUI_DEVICEUSER");
    if (QScrollArea* host = users_->editors->GetHostFrame()) panelLayout->addWidget(host);
  }
  editLayout->addWidget(Panel4, 1);

  auto* sides = new QSplitter(Qt::Horizontal, this);
  sides->setObjectName(QStringLiteral("UserFrmSides"));
  sides->addWidget(UserListBox);
  sides->addWidget(UserEditBox);
  sides->setStretchFactor(0, 1);
  sides->setStretchFactor(1, 1);
  // The old container is replaced only if it is a direct item of the frame's layout; otherwise the
  // splitter is appended. replaceWidget hands the old layout item to the caller, hence the delete,
  // while the container widget itself goes later from the event loop. The user list has already
  // moved out and does not go with it.
  if (besides && besides != this && box->indexOf(besides) >= 0) {
    delete box->replaceWidget(besides, sides);
    besides->deleteLater();
  } else {
    box->addWidget(sides);
  }
  // Qt hides a widget when its parent changes, so both lists are shown explicitly after the move.
  users_->widget->show();
  groups_->widget->show();

  // The buttons and the menu under the form's names: Add and Remove as buttons; the menu Add,
  // Remove, a separator, Copy and Paste, then what the page added of its own.
  for (std::size_t i = 0; i < users_->buttons.size() && i < users_->def.buttons.size(); ++i) {
    // The two lists run in parallel: entry i of def.buttons is the action ID of button i. The loop
    // ends with the shorter one.
    const std::uint32_t id = users_->def.buttons[i];
    if (id == 1) {
      users_->buttons[i]->setObjectName(QStringLiteral("btnAdd"));
      if (users_->binder) UserFixedCaption(*users_->binder, id, users_->buttons[i], QStringLiteral("Add User"));
    } else if (id == 7) {
      users_->buttons[i]->setObjectName(QStringLiteral("btnDel"));
      if (users_->binder) UserFixedCaption(*users_->binder, id, users_->buttons[i], QStringLiteral("Remove User"));
    } else {
      users_->buttons[i]->hide();
    }
  }
  PopupMenu = users_->popup;
  if (PopupMenu && users_->binder) {
    // Entries the page added itself are collected before the menu is emptied. ID 5 counts as bound
    // here but has no row in the table below, so its action leaves the menu.
    QList<QAction*> own;
    for (QAction* action : PopupMenu->actions()) {
      bool bound = false;
      for (std::uint32_t id : {1u, 7u, 3u, 4u, 5u}) bound = bound || action == users_->binder->ActionOf(id);
      if (!bound && !action->isSeparator()) own.push_back(action);
    }
    // removeAction only detaches an action, whereas clear() would delete those the menu owns, and
    // they are put back below. actions() returns a copy, so removing during the loop does not
    // disturb it.
    for (QAction* action : PopupMenu->actions()) PopupMenu->removeAction(action);
    // The row with a null name stands for the separator; its ID 0 is never looked up.
    const std::pair<std::uint32_t, const char*> items[] = {{1, "mnuAdd"}, {7, "mnuDel"}, {0, nullptr},
                                                           {3, "mnuCopy"}, {4, "mnuPaste"}};
    for (const auto& [id, name] : items) {
      if (!name) {
        PopupMenu->addSeparator();
        continue;
      }
      QAction* action = users_->binder->ActionOf(id);
      if (!action) continue;
      if (id == 1 || id == 7) {
        // Add and Remove show the form's captions: own items that follow the bound actions.
        QAction* item = PopupMenu->addAction(QString());
        item->setObjectName(QString::fromLatin1(name));
        // Binding comes first, because UserFixedCaption then cuts the changed links to the item
        // and sets the final text.
        users_->binder->BindActionToMenuItem(id, item);
        UserFixedCaption(*users_->binder, id, item, id == 1 ? QStringLiteral("Add User") : QStringLiteral("Remove User"));
        continue;
      }
      // Copy and Paste put the binder's own action in the menu, so text and enabled state need no
      // following.
      action->setObjectName(QString::fromLatin1(name));
      PopupMenu->addAction(action);
    }
    if (!own.isEmpty()) PopupMenu->addSeparator();
    for (QAction* action : own) PopupMenu->addAction(action);
  }

  Qrbobjedit::TQRBEditControllerBase* users = users_->controller;
  users->FOnMultiSelect = [this](const Bo_ns::TObjectsList&) { ShowSelection(); };
  // The handler already installed is kept and runs first, so hooking in here does not silence it.
  auto previous = std::move(users->OnBeforeGUIUpdate);
  users->OnBeforeGUIUpdate = [this, previous](Qrbobjedit::TQRBEditControllerBase* from) {
    if (previous) previous(from);
    ShowSelection();
  };
  // Sets the starting state, since neither hook has fired yet.
  ShowSelection();
}

TUserFrm::~TUserFrm() {
  if (users_ && users_->controller) users_->controller->FOnMultiSelect = nullptr;
}

void TUserFrm::ShowSelection() {
  if (!users_ || !users_->controller || !UserEditBox) return;
  Qrbobjedit::TQRBEditControllerBase* users = users_->controller;
  // With several elements selected the first one decides. An empty selection gives null, and so a
  // disabled box.
  Bo_ns::IQRBEditObject* first = users->GetSelectedCount() > 0 ? users->GetFirstSelected() : nullptr;
  SetControlsEnabled(UserEditBox, first && dynamic_cast<Mpd_ns::IDeviceUser*>(first));
}

void RegisterUserFrame() { RegisterFrameClass<TUserFrm>(L"TUserFrm"); }

}  // namespace Mixplan
