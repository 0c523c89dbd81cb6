#include "Mixplan/ClipBoardFrame.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "Mixplan/MP5App.h"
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
  connect(show, &QAction::triggered, this, [this] { ShowInNavigator(); });
  connect(remove, &QAction::triggered, this, [this] { RemoveSelected(); });
  connect(removeAll, &QAction::triggered, this, [this] { RemoveAll(); });
  connect(tree_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    if (QTreeWidgetItem* item = tree_->itemAt(at)) tree_->setCurrentItem(item);
    menu_->popup(tree_->viewport()->mapToGlobal(at));
  });
  connect(menu_, &QMenu::aboutToShow, this, [this, show, remove, removeAll] {
    const bool selected = !tree_->selectedItems().isEmpty();
    show->setEnabled(selected);
    remove->setEnabled(selected);
    removeAll->setEnabled(tree_->topLevelItemCount() > 0);
  });
  SetProject(nullptr);
}

TClipBoardFrm::~TClipBoardFrm() = default;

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

void TClipBoardFrm::SetProject(Mpd_ns::IMPProject* project) {
  project_ = project;
  tree_->setEnabled(project != nullptr);
  Refresh();
}

void TClipBoardFrm::Refresh() {
  tree_->clear();
  Mpd_ns::TClipboard* clipboard = Clipboard();
  if (!clipboard) return;
  for (int kind = 0; kind < 3; ++kind) {
    Bo_ns::IBVBaseVector* list = ClipboardList(clipboard, kind);
    const std::uint32_t count = list ? list->Size() : 0;
    for (std::uint32_t i = 0; i < count; ++i) {
      Bo_ns::IBlockValue* value = list->GetValueObject(i);
      std::wstring text;
      if (auto* logic = dynamic_cast<Mpd_ns::ILogicID*>(value)) text = logic->GetDisplayName(true, false);
      else if (auto* audio = dynamic_cast<Mpd_ns::IAudioID*>(value)) text = audio->GetName(1, 1, 0, 0);
      else if (auto* pot = dynamic_cast<Mpd_ns::TPotID*>(value)) text = pot->GetDisplayName(0, true);
      if (text.empty()) continue;
      auto* item = new QTreeWidgetItem(tree_);
      item->setText(0, QString::fromStdWString(text));
      item->setData(0, kRoleKind, kind);
      item->setData(0, kRoleIndex, static_cast<int>(i));
    }
  }
}

Bo_ns::IBlockObject* TClipBoardFrm::SelectedSource() {
  const QList<QTreeWidgetItem*> selected = tree_->selectedItems();
  QTreeWidgetItem* item = selected.isEmpty() ? nullptr : selected.front();
  if (!item) return nullptr;
  Bo_ns::IBVBaseVector* list = ClipboardList(Clipboard(), item->data(0, kRoleKind).toInt());
  const auto index = static_cast<std::uint32_t>(item->data(0, kRoleIndex).toInt());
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
  Bo_ns::IBlockObject* source = SelectedSource();
  // An audio ID without a provider names nothing to show.
  if (kind == 1 && !source) return;
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  if (!app) return;
  Qrbapp::SendWindowMessage(app->GetHandle(), kMsgNavigatorObject, 0,
                            reinterpret_cast<Platform::LParam>(source));
}

void TClipBoardFrm::RemoveSelected() {
  Mpd_ns::TClipboard* clipboard = Clipboard();
  Bo_ns::TUndoManager* undo = project_ ? project_->GetUndoManager() : nullptr;
  const QList<QTreeWidgetItem*> selected = tree_->selectedItems();
  if (!clipboard || !undo || selected.isEmpty()) return;
  std::vector<std::pair<int, int>> entries;
  for (QTreeWidgetItem* item : selected)
    entries.emplace_back(item->data(0, kRoleKind).toInt(), item->data(0, kRoleIndex).toInt());
  // From the back, so that the indices still to go stay where they are.
  std::sort(entries.rbegin(), entries.rend());
  undo->BeginEdit();
  undo->SaveObject(clipboard, L"Remove", L"", L"");
  for (auto [kind, index] : entries)
    if (Bo_ns::IBVBaseVector* list = ClipboardList(clipboard, kind))
      if (static_cast<std::uint32_t>(index) < list->Size()) list->Delete(index);
  undo->EndEdit(L"Remove from Clipboard");
  Refresh();
}

void TClipBoardFrm::RemoveAll() {
  Mpd_ns::TClipboard* clipboard = Clipboard();
  Bo_ns::TUndoManager* undo = project_ ? project_->GetUndoManager() : nullptr;
  if (!clipboard || !undo || tree_->topLevelItemCount() == 0) return;
  undo->BeginEdit();
  undo->SaveObject(clipboard, L"Remove All", L"", L"");
  for (int kind = 0; kind < 3; ++kind)
    if (Bo_ns::IBVBaseVector* list = ClipboardList(clipboard, kind)) list->Clear();
  undo->EndEdit(L"Clear Clipboard");
  Refresh();
}

}  // namespace Mixplan
