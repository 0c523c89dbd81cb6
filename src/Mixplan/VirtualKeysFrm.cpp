/*
 * Rearranges the two list pages built by the base frame into a splitter: the list of virtual keys
 * on the left, the editors of both pages stacked on the right. The constructor finds the pages by
 * controller kind, moves their widgets and hooks two callbacks of the list's controller, so that a
 * new selection or a coming GUI update ends in ShowSelection. That method keeps the two editor
 * containers active or inactive together, and InitFrame and SelectObject finish with it after the
 * base class has done its part. ExitFrame empties both containers.
 */
#include "Mixplan/VirtualKeysFrm.h"

#include <QAction>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/QRBEditorContainer.h"
#include "QRBMPLogic/CtrlKeys.h"
#include "QRBMPLogic/CtrlVirtualKey.h"

namespace Mixplan {

TVirtualKeysFrm::TVirtualKeysFrm(QWidget* owner) : TListPagesFrm(owner, L"TVirtualKeysFrm") {
  setObjectName(QStringLiteral("VirtualKeysFrm"));
  virtualKeys_ = PageOfKind(Qrbobjedit::kCtrlTypeVirtualKey);
  keys_ = PageOfKind(Qrbobjedit::kCtrlTypeKeys);
  QTabWidget* tabs = Tabs();
  // If a page, a controller or the tab widget is missing, the base layout stays as it is: the
  // three public panel pointers remain null and no callback is hooked, so code using them has to
  // allow for null.
  if (!virtualKeys_ || !keys_ || !virtualKeys_->controller || !keys_->controller || !tabs) return;
  while (tabs->count() > 0) tabs->removeTab(0);

  auto* sides = new QSplitter(Qt::Horizontal, tabs);
  sides->setObjectName(QStringLiteral("VirtualKeysSides"));
  GroupBoxKeys = new QGroupBox(QStringLiteral(" Virtual Keys "), sides);
  GroupBoxKeys->setObjectName(QStringLiteral("GroupBoxKeys"));
  auto* keysLayout = new QVBoxLayout(GroupBoxKeys);
  keysLayout->setContentsMargins(4, 4, 4, 4);
  // Taking a tab out does not delete its widget, so the page lives on and is given its new parent
  // here.
  keysLayout->addWidget(virtualKeys_->widget);
  virtualKeys_->tree->setObjectName(QStringLiteral("VSTKeys"));

  GroupBoxOptions = new QGroupBox(QStringLiteral(" Key Options "), sides);
  GroupBoxOptions->setObjectName(QStringLiteral("GroupBoxOptions"));
  auto* optionsLayout = new QVBoxLayout(GroupBoxOptions);
  optionsLayout->setContentsMargins(4, 4, 4, 4);
  // The two editor hosts scroll on their own: the options panel stacks them, the virtual key's
  // at the top, the key's filling the rest.
  pnVirtualKeyOptions = new QWidget(GroupBoxOptions);
  pnVirtualKeyOptions->setObjectName(QStringLiteral("pnVirtualKeyOptions"));
  auto* panelLayout = new QVBoxLayout(pnVirtualKeyOptions);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  if (QScrollArea* host = virtualKeys_->editors ? virtualKeys_->editors->GetHostFrame() : nullptr)
    panelLayout->addWidget(host, 1);
  // With stretch 1 for the host above and 2 for this one, spare height is shared one to two. A
  // page without editors adds no host.
  if (QScrollArea* host = keys_->editors ? keys_->editors->GetHostFrame() : nullptr) panelLayout->addWidget(host, 2);
  optionsLayout->addWidget(pnVirtualKeyOptions, 1);
  // The key's list stays the key controller's own, out of sight: the key shown is the one of
  // the virtual key chosen.
  keys_->widget->setParent(GroupBoxOptions);
  // The explicit hide matters: a child that was merely reparented would appear together with its
  // group box.
  keys_->widget->hide();
  sides->addWidget(GroupBoxKeys);
  sides->addWidget(GroupBoxOptions);
  // The options need room for their editors' captions and values beside the list.
  GroupBoxOptions->setMinimumWidth(380);
  sides->setStretchFactor(0, 1);
  sides->setStretchFactor(1, 1);
  sides->setSizes({400, 500});
  tabs->addTab(sides, QStringLiteral("Virtual Keys"));
  // Qt leaves a widget hidden after it has been taken out of a tab stack, so the list has to be
  // shown again.
  virtualKeys_->widget->show();

  // Buttons and ids are matched by position, hence the bound on both sizes. With the ids {1, 7}
  // the first button becomes AddKeyButton and the second RemoveKeyButton.
  for (std::size_t i = 0; i < virtualKeys_->buttons.size() && i < virtualKeys_->def.buttons.size(); ++i) {
    const std::uint32_t id = virtualKeys_->def.buttons[i];
    if (id == 1) virtualKeys_->buttons[i]->setObjectName(QStringLiteral("AddKeyButton"));
    else if (id == 7) virtualKeys_->buttons[i]->setObjectName(QStringLiteral("RemoveKeyButton"));
  }
  if (QMenu* popup = virtualKeys_->popup; popup && virtualKeys_->binder) {
    // The loop walks a list returned by value, so removing actions from the menu does not disturb
    // it.
    for (QAction* action : popup->actions()) popup->removeAction(action);
    // The menu is refilled in this order. A null name stands for a separator, and an id for which
    // the binder has no action is left out.
    const std::pair<std::uint32_t, const char*> items[] = {{1, "mnuAdd"}, {7, "mnuRemove"}, {0, nullptr},
                                                           {5, "mnuCut"}, {3, "mnuCopy"},   {4, "mnuPaste"}};
    for (const auto& [id, name] : items) {
      if (!name) {
        popup->addSeparator();
        continue;
      }
      if (QAction* action = virtualKeys_->binder->ActionOf(id)) {
        action->setObjectName(QString::fromLatin1(name));
        popup->addAction(action);
      }
    }
  }

  Qrbobjedit::TQRBEditControllerBase* list = virtualKeys_->controller;
  list->FOnMultiSelect = [this](const Bo_ns::TObjectsList&) { ShowSelection(); };
  // The handler already installed is kept and called first; assigning a new one without it would
  // drop the base frame's own update work.
  auto previous = std::move(list->OnBeforeGUIUpdate);
  list->OnBeforeGUIUpdate = [this, previous](Qrbobjedit::TQRBEditControllerBase* from) {
    if (previous) previous(from);
    ShowSelection();
  };
}

TVirtualKeysFrm::~TVirtualKeysFrm() {
  // The handler holds a pointer to this frame, and the controller must not call it once the frame
  // is going away.
  if (virtualKeys_ && virtualKeys_->controller) virtualKeys_->controller->FOnMultiSelect = nullptr;
}

Qrbobjedit::TQRBEditorContainer* TVirtualKeysFrm::VirtualKeyEditors() const {
  return virtualKeys_ ? virtualKeys_->editors.get() : nullptr;
}

Qrbobjedit::TQRBEditorContainer* TVirtualKeysFrm::KeyEditors() const {
  return keys_ ? keys_->editors.get() : nullptr;
}

void TVirtualKeysFrm::ShowSelection() {
  Qrbobjedit::TQRBEditControllerBase* list = virtualKeys_ ? virtualKeys_->controller : nullptr;
  // A disabled frame leaves both containers in the state they had; InitFrame calls this method
  // again.
  if (!list || !IsFrameEnabled()) return;
  const bool selected = list->GetSelectedCount() > 0;
  // SetActive is called just where the state differs, so repeated notifications with an unchanged
  // selection state cost nothing in the editors.
  for (Qrbobjedit::TQRBEditorContainer* editors : {VirtualKeyEditors(), KeyEditors()})
    if (editors && editors->IsActive() != selected) editors->SetActive(selected);
}

void TVirtualKeysFrm::InitFrame() {
  TListPagesFrm::InitFrame();
  SetFrameCaption(GetFrameCaption());
  ShowSelection();
}

void TVirtualKeysFrm::ExitFrame() {
  TListPagesFrm::ExitFrame();
  for (Qrbobjedit::TQRBEditorContainer* editors : {VirtualKeyEditors(), KeyEditors()})
    if (editors) editors->Clear();
}

void TVirtualKeysFrm::SelectObject(Bo_ns::IBlockObject* object) {
  // The list's context is the mixer of the row chosen; the selection stays the list's own.
  TListPagesFrm::SelectObject(object);
  ShowSelection();
}

// The name of the list's controller wins; the base caption serves when there is no controller or
// its name is empty.
std::wstring TVirtualKeysFrm::GetFrameCaption() {
  Qrbobjedit::TQRBEditControllerBase* list = virtualKeys_ ? virtualKeys_->controller : nullptr;
  const std::wstring name = list ? list->GetName() : std::wstring();
  return name.empty() ? TListPagesFrm::GetFrameCaption() : name;
}

void RegisterVirtualKeysFrame() { RegisterFrameClass<TVirtualKeysFrm>(L"TVirtualKeysFrm"); }

}  // namespace Mixplan
