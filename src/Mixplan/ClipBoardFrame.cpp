/*
 * Shows a project's clipboard as a flat one-column tree and removes entries through an edit
 * controller. SetProject gives the controller the undo manager and the clipboard, then Refresh
 * rebuilds the rows from the controller's element list. A row has two addresses: its position in
 * the tree, which selects the element in the controller, and the stored kind and index, with which
 * SelectedSource finds the value in the clipboard's own lists. A removal therefore copies the
 * tree's selection to the controller first and calls Refresh afterwards, as both addresses shift
 * when entries go.
 */
#include "Mixplan/ClipBoardFrame.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Mixplan/MP5App.h"
#include "QRBMPLogic/CtrlClipboard.h"
#include "Mixplan/ToolPageQuery.h"
#include "Mixplan/ToolWindowObjects.h"
#include "QRBData/BaseObject.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIDVector.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Global/Clipboard.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIDVector.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/IQRBApp.h"
#include "services/MessageWindow.h"

namespace Mixplan {

namespace {

// Kinds other than 0 and 1 fall to the pot list. The result is null without a clipboard, and both
// callers test it before they read the size.
Bo_ns::IBVBaseVector* ClipboardList(Mpd_ns::TClipboard* clipboard, int kind) {
  if (!clipboard) return nullptr;
  switch (kind) {
    case 0: return clipboard->GetLogicIDs();
    case 1: return clipboard->GetAudioIDs();
    default: return clipboard->GetPotIDs();
  }
}

}  // namespace

TClipBoardFrm::TClipBoardFrm(QWidget* owner) : TBaseFrame(owner) {
  setObjectName(QStringLiteral("ClipBoardFrm"));
  // The dock and the tree's pane may be dragged small: the frame asks for no room of its own.
  setMinimumSize(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  tree_ = new QTreeWidget(this);
  tree_->setObjectName(QStringLiteral("VSTClipBoard"));
  tree_->setColumnCount(1);
  tree_->setHeaderLabels({QStringLiteral("Clipboard")});
  tree_->setColumnWidth(0, 150);
  tree_->setRootIsDecorated(false);
  tree_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  tree_->setDragDropMode(QAbstractItemView::DragOnly);
  tree_->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(tree_);
  menu_ = new QMenu(this);
  menu_->setObjectName(QStringLiteral("ClipBoardMenu"));
  QAction* show = menu_->addAction(QStringLiteral("Show in Navigator"));
  show->setObjectName(QStringLiteral("ShowInNavigator"));
  QAction* remove = menu_->addAction(QStringLiteral("Remove"));
  remove->setObjectName(QStringLiteral("Remove"));
  remove->setShortcut(QKeySequence(Qt::Key_Delete));
  remove->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  menu_->addSeparator();
  QAction* removeAll = menu_->addAction(QStringLiteral("Remove All"));
  removeAll->setObjectName(QStringLiteral("RemoveAll"));
  // The Delete key works on the tree without the menu open, before any window shortcut.
  tree_->installEventFilter(this);
  controller_ = std::make_unique<Qrbobjedit::TEditControllerClipboardMPData>(nullptr, nullptr);
  controller_->Initialize();
  controller_->SetEditMode(Qrbobjedit::cmEdit);
  // "Remove" and "Remove All" are the controller's actions 7 and 100.
  binder_ = std::make_unique<Qrb_ctrls::TECActionBinder>(controller_.get(), nullptr, 0);
  binder_->BindActionToMenuItem(7, remove);
  binder_->BindActionToMenuItem(Qrbobjedit::kClipboardActionClear, removeAll);
  // Set again after the binding, so that these captions and the Delete key hold whatever the
  // binder does to the two actions.
  remove->setText(QStringLiteral("Remove"));
  removeAll->setText(QStringLiteral("Remove All"));
  remove->setShortcut(QKeySequence(Qt::Key_Delete));
  // The list shows what the action left.
  connect(remove, &QAction::triggered, this, [this] { Refresh(); });
  // Qt calls slots in the order of their connection, so this one, connected after the binding,
  // follows any slot the binder put on the same signal.
  connect(removeAll, &QAction::triggered, this, [this] { Refresh(); });
  connect(show, &QAction::triggered, this, [this] { ShowInNavigator(); });
  connect(tree_, &QTreeWidget::itemSelectionChanged, this, [this] { SelectInController(); });
  connect(tree_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // The row under the pointer becomes current before the menu opens, so the aboutToShow handler
    // already works with it. Below the last row itemAt gives null and this handler leaves the
    // selection alone.
    if (QTreeWidgetItem* item = tree_->itemAt(at)) tree_->setCurrentItem(item);
    menu_->popup(tree_->viewport()->mapToGlobal(at));
  });
  // Runs at each opening, so the enabled states need no upkeep in between. The controller gets the
  // selection before it is asked about action 7, and the states are set after the binder's Update
  // so that they have the last word.
  connect(menu_, &QMenu::aboutToShow, this, [this, show, remove, removeAll] {
    const bool selected = !tree_->selectedItems().isEmpty();
    SelectInController();
    binder_->Update();
    show->setEnabled(selected);
    remove->setEnabled(selected && controller_->IsActionEnabled(7));
    removeAll->setEnabled(tree_->topLevelItemCount() > 0 && controller_->IsActionEnabled(Qrbobjedit::kClipboardActionClear));
  });
  // Starts the frame empty and disabled. It comes last because it uses both the tree and the
  // controller.
  SetProject(nullptr);
}

TClipBoardFrm::~TClipBoardFrm() {
  // The binder holds a raw pointer to the controller, so it goes before the controller is switched
  // off and destroyed.
  binder_.reset();
  if (controller_) controller_->SetEditMode(Qrbobjedit::cmOff);
}

// Relies on Refresh adding rows in the controller's element order: tree row 3 is element 3.
// Sorting or filtering the tree would select the wrong elements. The old selection is cleared
// first, so that rows no longer selected drop out.
void TClipBoardFrm::SelectInController() {
  if (!controller_) return;
  controller_->ClearSelection(false);
  for (QTreeWidgetItem* item : tree_->selectedItems())
    controller_->SelectByIndex(static_cast<std::uint32_t>(tree_->indexOfTopLevelItem(item)));
}

// Qt offers a key as ShortcutOverride before it tries shortcuts; accepting that makes the key come
// back as a KeyPress, and the removal happens just there, once. Delete with a modifier, such as
// Shift, goes on to the base class.
bool TClipBoardFrm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tree_ && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
      event->accept();
      if (event->type() == QEvent::KeyPress) RemoveSelected();
      return true;
    }
  }
  return TBaseFrame::eventFilter(watched, event);
}

Mpd_ns::TClipboard* TClipBoardFrm::Clipboard() const {
  return ToolObjects::ProjectClipboard(project_);
}

// The project is kept as a plain pointer and not owned, so it must be replaced here before it is
// destroyed. The undo manager and context are set before Refresh, which reads the rows from the
// controller.
void TClipBoardFrm::SetProject(Mpd_ns::IMPProject* project) {
  project_ = project;
  tree_->setEnabled(project != nullptr);
  if (controller_) {
    controller_->SetUndoManager(project ? project->GetUndoManager() : nullptr);
    Mpd_ns::TClipboard* clipboard = Clipboard();
    controller_->SetContext(clipboard, true, nullptr);
  }
  Refresh();
}

void TClipBoardFrm::Refresh() {
  tree_->clear();
  if (!controller_ || !Clipboard()) return;
  // An undo may have put the lists back: the controller reads them again.
  if (controller_->GetContext() != Clipboard()) controller_->SetContext(Clipboard(), true, nullptr);
  controller_->InitContext(nullptr);
  controller_->ClearSelection(false);
  controller_->UpdateObjectsList();
  const std::uint32_t count = controller_->GetElementCount(nullptr, false, false);
  for (std::uint32_t i = 0; i < count; ++i) {
    Bo_ns::IQRBEditObject* row = controller_->GetElementAt(nullptr, i);
    Bo_ns::IBlockValue* value = controller_->IDOf(row);
    // The kind comes from the value's runtime type; what is neither a logic nor an audio ID counts
    // as a pot ID.
    const int kind = dynamic_cast<Mpd_ns::ILogicID*>(value) ? 0 : dynamic_cast<Mpd_ns::IAudioID*>(value) ? 1 : 2;
    Bo_ns::IBVBaseVector* list = ClipboardList(Clipboard(), kind);
    // The controller numbers all kinds in one run, while the clipboard has a list for each, so the
    // index is searched by pointer. With two logic IDs ahead of one audio ID, the audio entry is
    // row 2 but stores kind 1 and index 0.
    int index = 0;
    for (std::uint32_t j = 0; list && j < list->Size(); ++j)
      if (list->GetValueObject(j) == value) index = static_cast<int>(j);
    auto* item = new QTreeWidgetItem(tree_);
    item->setText(0, QString::fromStdWString(controller_->GetElementText(row, 0)));
    item->setData(0, kRoleKind, kind);
    item->setData(0, kRoleIndex, index);
  }
}

Bo_ns::IBlockObject* TClipBoardFrm::SelectedSource() {
  const QList<QTreeWidgetItem*> selected = tree_->selectedItems();
  QTreeWidgetItem* item = selected.isEmpty() ? nullptr : selected.front();
  if (!item) return nullptr;
  Bo_ns::IBVBaseVector* list = ClipboardList(Clipboard(), item->data(0, kRoleKind).toInt());
  const auto index = static_cast<std::uint32_t>(item->data(0, kRoleIndex).toInt());
  // The bounds check covers a row that is older than the list, for example after entries were
  // removed elsewhere and before the next Refresh.
  Bo_ns::IBlockValue* value = list && index < list->Size() ? list->GetValueObject(index) : nullptr;
  if (auto* logic = dynamic_cast<Mpd_ns::ILogicID*>(value))
    return logic->GetProviderObject() ? logic->GetProviderObject()->AsBO() : nullptr;
  if (auto* audio = dynamic_cast<Mpd_ns::IAudioID*>(value)) return audio->GetProviderObject();
  if (auto* pot = dynamic_cast<Mpd_ns::TPotID*>(value))
    return pot->GetProviderObject() ? pot->GetProviderObject()->AsBO() : nullptr;
  return nullptr;
}

void TClipBoardFrm::ShowInNavigator() {
  const QList<QTreeWidgetItem*> selected = tree_->selectedItems();
  if (selected.isEmpty()) return;
  const int kind = selected.front()->data(0, kRoleKind).toInt();
  // Null for a logic or pot entry still goes out below as a message with a null object; the check
  // that follows stops audio entries alone.
  Bo_ns::IBlockObject* source = SelectedSource();
  // An audio ID without a provider names nothing to show.
  if (kind == 1 && !source) return;
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  if (!app) return;
  Qrbapp::SendWindowMessage(app->GetHandle(), kMsgNavigatorObject, 0,
                            reinterpret_cast<Platform::LParam>(source));
}

// Reached from the Delete key, with no menu opening beforehand, so it copies the selection to the
// controller itself. Without a clipboard or a selected row no action runs.
void TClipBoardFrm::RemoveSelected() {
  if (!controller_ || !Clipboard() || tree_->selectedItems().isEmpty()) return;
  SelectInController();
  controller_->ExecuteAction(7, nullptr);
  Refresh();
}

// Needs no selection, as the clear action takes the whole clipboard; an empty tree runs no action.
void TClipBoardFrm::RemoveAll() {
  if (!controller_ || !Clipboard() || tree_->topLevelItemCount() == 0) return;
  controller_->ExecuteAction(Qrbobjedit::kClipboardActionClear, nullptr);
  Refresh();
}

}  // namespace Mixplan
