#include "Mixplan/TreeFrame.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/QRBObjectEditor/VisualizerFactory.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Mixplan/MP5App.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBData/EditObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/MessageBoxPresenter.h"
#include "services/MessageWindow.h"

namespace Mixplan {

namespace {

constexpr std::uint32_t kTreeFrmMsgBusy = 1325;
constexpr std::uint32_t kTreeFrmBusyOn = 65536;
constexpr std::uint32_t kTreeFrmAskRemove = 0x60020029;
constexpr std::uint32_t kTreeFrmAskConvert = 1610743808;

// The project tree's timer: a Qt timer of the tree's interval on the main thread.
class TreeFrmRefreshTimer : public Qrbobjedit::IProjectTreeTimer {
 public:
  explicit TreeFrmRefreshTimer(std::function<void()> tick) {
    timer_.setInterval(static_cast<int>(Qrbobjedit::kProjectTreeRefreshMs));
    QObject::connect(&timer_, &QTimer::timeout, [tick = std::move(tick)] { tick(); });
  }
  void SetEnabled(bool on) override {
    if (on) timer_.start();
    else timer_.stop();
  }
  bool IsEnabled() const override { return timer_.isActive(); }
  std::uint32_t GetInterval() const override { return static_cast<std::uint32_t>(timer_.interval()); }

 private:
  QTimer timer_;
};

// The visualizer of the project tree: the rows are rebuilt when the controller's outermost
// GUI lock ends, and the current row follows its selection.
class ProjectNavVisualizer : public Qrbobjedit::IVisualizer {
 public:
  explicit ProjectNavVisualizer(TTreeFrm* frame) : frame_(frame) {}
  void* GetControl() override { return frame_ ? frame_->Tree() : nullptr; }
  void ReleaseController() override { frame_ = nullptr; }
  void UpdateView() override {
    if (frame_) frame_->ShowControllerSelection();
  }
  void BeginUpdateView(Qrbobjedit::TQRBEditControllerBase*) override {}
  void EndUpdateView() override {
    if (!frame_) return;
    frame_->RebuildRows();
    frame_->ShowControllerSelection();
    frame_->UpdateActionStates();
  }
  void UpdateElements(const Qrbobjedit::TECIndexSet& indices) override {
    if (frame_) frame_->Model()->RowsChanged(indices);
  }
  std::uint32_t GetViewOptions() override { return viewOptions_; }
  void SetViewOptions(std::uint32_t options) override { viewOptions_ = options; }
  std::uint32_t GetElementCount() override {
    return frame_ ? static_cast<std::uint32_t>(frame_->Model()->rowCount({})) : 0;
  }

 private:
  TTreeFrm* frame_;
  std::uint32_t viewOptions_ = 0;
};

// Visual controls reach the factory as widgets: the project tree's view gets its visualizer.
Qrbobjedit::IVisualizer* CreateProjectNavVisualizer(Qrbobjedit::TQRBEditControllerBase*,
                                                    void* control) {
  auto* view = qobject_cast<QTreeView*>(static_cast<QWidget*>(control));
  QWidget* panel = view ? view->parentWidget() : nullptr;
  auto* frame = panel ? qobject_cast<TTreeFrm*>(panel->parentWidget()) : nullptr;
  return frame && view->objectName() == QStringLiteral("VST_ProjectNav")
             ? new ProjectNavVisualizer(frame)
             : nullptr;
}

QAction* AddTreeFrmEntry(QMenu* menu, const QString& name, const QString& caption,
                         std::uint32_t actionID) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(name);
  action->setData(static_cast<uint>(actionID));
  return action;
}

void SendTreeFrmBusy(Platform::WParam wParam, const std::wstring* text) {
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  if (!app) return;
  Qrbapp::SendWindowMessage(app->GetHandle(), kTreeFrmMsgBusy, wParam,
                            text ? reinterpret_cast<Platform::LParam>(text->c_str()) : 0);
}

}  // namespace

// ---- model

TProjectNavModel::TProjectNavModel(QObject* parent) : QAbstractItemModel(parent) {}

void TProjectNavModel::Rebuild(Qrbobjedit::TQRBEditControllerBase* controller,
                               Mpd_ns::IMPProject* project) {
  beginResetModel();
  ++rebuilds_;
  changedRows_ = 0;
  controller_ = project ? controller : nullptr;
  project_ = project;
  byFlatIndex_.clear();
  if (controller_) {
    byFlatIndex_.resize(controller_->GetFlatCount(), nullptr);
    controller_->ForEachElement(
        [](void* userData, Qrbobjedit::TQRBEditControllerBase*, void*, Bo_ns::TListObject*,
           std::int32_t flat, Bo_ns::TListObject* entry) {
          auto& rows = *static_cast<std::vector<Bo_ns::TListObject*>*>(userData);
          if (flat >= 0 && static_cast<std::size_t>(flat) < rows.size()) rows[flat] = entry;
          return true;
        },
        &byFlatIndex_, nullptr);
  }
  endResetModel();
}

void TProjectNavModel::RowsChanged(const Qrbobjedit::TECIndexSet& flatIndices) {
  for (std::uint32_t flat : flatIndices) {
    if (flat >= byFlatIndex_.size() || !byFlatIndex_[flat]) continue;
    const QModelIndex index = IndexOfEntry(byFlatIndex_[flat]);
    if (!index.isValid()) continue;
    ++changedRows_;
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::DecorationRole});
  }
}

Bo_ns::TObjectsList* TProjectNavModel::ChildrenOf(const QModelIndex& parent) const {
  if (!controller_) return nullptr;
  if (!parent.isValid()) return controller_->GetRootList();
  auto* entry = static_cast<Bo_ns::TListObject*>(parent.internalPointer());
  Qrbobjedit::TListObjectInfo* info = controller_->GetListObjectInfo(entry);
  return info ? info->childList : nullptr;
}

QModelIndex TProjectNavModel::IndexOfEntry(Bo_ns::TListObject* entry) const {
  Qrbobjedit::TListObjectInfo* info = controller_ ? controller_->GetListObjectInfo(entry) : nullptr;
  return info ? createIndex(info->index, 0, entry) : QModelIndex();
}

QModelIndex TProjectNavModel::IndexOfElement(Bo_ns::IQRBEditObject* element) const {
  Qrbobjedit::TListObjectInfo* info = controller_ && element ? controller_->GetEditObjectInfo(element)
                                                             : nullptr;
  return info ? createIndex(info->index, 0, info->listObject) : QModelIndex();
}

QModelIndex TProjectNavModel::IndexOf(Mpd_ns::IMPObject* object) const {
  return object ? IndexOfElement(object->AsEO()) : QModelIndex();
}

Bo_ns::IQRBEditObject* TProjectNavModel::ElementOf(const QModelIndex& index) const {
  if (!index.isValid()) return nullptr;
  return static_cast<Bo_ns::TListObject*>(index.internalPointer())->TryGetEditObject();
}

Mpd_ns::IMPObject* TProjectNavModel::ObjectOf(const QModelIndex& index) const {
  return dynamic_cast<Mpd_ns::IMPObject*>(ElementOf(index));
}

QModelIndex TProjectNavModel::index(int row, int column, const QModelIndex& parent) const {
  Bo_ns::TObjectsList* list = column == 0 && row >= 0 ? ChildrenOf(parent) : nullptr;
  if (!list || static_cast<std::uint32_t>(row) >= list->Count()) return {};
  return createIndex(row, 0, &list->GetItem(static_cast<std::uint32_t>(row)));
}

QModelIndex TProjectNavModel::parent(const QModelIndex& child) const {
  if (!child.isValid() || !controller_) return {};
  auto* entry = static_cast<Bo_ns::TListObject*>(child.internalPointer());
  Bo_ns::TListObject* up = controller_->GetParentListObject(entry);
  if (!up || up == controller_->GetRootListObject()) return {};
  return IndexOfEntry(up);
}

int TProjectNavModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() && parent.column() != 0) return 0;
  Bo_ns::TObjectsList* list = ChildrenOf(parent);
  return list ? static_cast<int>(list->Count()) : 0;
}

int TProjectNavModel::columnCount(const QModelIndex&) const { return 1; }

QVariant TProjectNavModel::data(const QModelIndex& index, int role) const {
  Bo_ns::IQRBEditObject* element = ElementOf(index);
  if (!element || !controller_) return {};
  if (role == Qt::DisplayRole) return QString::fromStdWString(controller_->GetElementText(element, 0));
  if (role == Qt::DecorationRole && controller_->GetImageIndex(element, 0) == 0)
    return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
  return {};
}

Qt::ItemFlags TProjectNavModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// ---- view

TProjectNavView::TProjectNavView(QWidget* parent) : QTreeView(parent) {}

void TProjectNavView::mousePressEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  controlHeld_ = event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier);
  rowHandled_ = false;
  QTreeView::mousePressEvent(event);
  // A press on the row that is current already changes no current row: it is handled here.
  if (!rowHandled_ && index.isValid() && event->button() == Qt::LeftButton &&
      visualRect(index).contains(event->position().toPoint()) && OnClickRow)
    OnClickRow(index, controlHeld_);
  controlHeld_ = false;
  if (OnSyncSelection) OnSyncSelection();
}

void TProjectNavView::mouseReleaseEvent(QMouseEvent* event) {
  QTreeView::mouseReleaseEvent(event);
  if (OnSyncSelection) OnSyncSelection();
}

void TProjectNavView::keyPressEvent(QKeyEvent* event) {
  // A key that extends the view's selection selects only the new current row.
  QTreeView::keyPressEvent(event);
  if (OnSyncSelection) OnSyncSelection();
}

void TProjectNavView::contextMenuEvent(QContextMenuEvent* event) {
  if (OnPopup) OnPopup(event->globalPos());
  event->accept();
}

// ---- frame

TTreeFrm::TTreeFrm(QWidget* owner)
    : QWidget(owner), tree_(nullptr), model_(new TProjectNavModel(this)) {
  setObjectName(QStringLiteral("TreeFrm"));
  auto* panelTree = new QWidget(this);
  panelTree->setObjectName(QStringLiteral("PanelTree"));
  tree_ = new TProjectNavView(panelTree);
  tree_->setObjectName(QStringLiteral("VST_ProjectNav"));
  tree_->setHeaderHidden(true);
  tree_->setUniformRowHeights(true);
  tree_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree_->setModel(model_);
  auto* treeLayout = new QVBoxLayout(panelTree);
  treeLayout->setContentsMargins(0, 0, 0, 0);
  treeLayout->addWidget(tree_);

  auto* panelControl = new QWidget(this);
  panelControl->setObjectName(QStringLiteral("PanelControl"));
  addBtn_ = new QPushButton(QStringLiteral("Add ..."), panelControl);
  addBtn_->setObjectName(QStringLiteral("AddBtn"));
  removeBtn_ = new QPushButton(QStringLiteral("Remove"), panelControl);
  removeBtn_->setObjectName(QStringLiteral("RemoveBtn"));
  removeBtn_->setToolTip(QStringLiteral("Remove Selected Object"));
  auto* controlLayout = new QHBoxLayout(panelControl);
  controlLayout->setContentsMargins(2, 2, 2, 2);
  controlLayout->addWidget(addBtn_);
  controlLayout->addWidget(removeBtn_);
  controlLayout->addStretch(1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(panelTree, 1);
  layout->addWidget(panelControl);
  BuildMenus();
  connect(addBtn_, &QPushButton::clicked, this, [this] { AddObjectExecute(); });
  connect(removeBtn_, &QPushButton::clicked, this, [this] { RunTreeAction(7); });

  connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            // The view following the controller still tells the main window what it shows.
            if (followingController_) {
              if (OnSelect) OnSelect(model_->ObjectOf(current));
              return;
            }
            tree_->SetRowHandled();
            ClickRow(current, tree_->ControlHeld());
          });
  tree_->OnClickRow = [this](const QModelIndex& index, bool control) { ClickRow(index, control); };
  tree_->OnSyncSelection = [this] { ShowControllerSelection(); };
  tree_->OnPopup = [this](const QPoint& global) {
    UpdateActionStates();
    popupMenuTree_->popup(global);
  };
  // A redrawn row that is the current one is shown again under its new name.
  connect(model_, &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& first, const QModelIndex&) {
            if (first == tree_->currentIndex() && OnSelect) OnSelect(model_->ObjectOf(first));
          });

  busyTexts_ = {{103, L"Creating device ..."},
                {110, L"Loading device ..."},
                {111, L"Loading device ..."},
                {107, L"Duplicating Device ..."}};

  Qrbobjedit::RegisterVisualizerCreator(&CreateProjectNavVisualizer);
  Qrbobjedit::TCtrlMPProjectTree::SetTimerFactory([](std::function<void()> tick) {
    return std::unique_ptr<Qrbobjedit::IProjectTreeTimer>(new TreeFrmRefreshTimer(std::move(tick)));
  });
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  Qrbobjedit::IQRBEC_Container* container = app ? &app->AsMP5App()->GetECContainer() : nullptr;
  controller_ = new ProjectNavController(container, nullptr);
  controller_->EditorCaptionQuery = [](const Platform::Guid& classID) {
    Mpd_ns::IQrbMP5App* current = Mpd_ns::GetProcessMP5App();
    if (!current) return std::wstring();
    const Qrbapp::TMPFrameInfo& info = current->AsMP5App()->GetGUIEditorInfo(&classID);
    return current->AsMP5App()->IsNoEditor(info) ? std::wstring() : info.caption;
  };
  controller_->FOnBeginElementAction = [this](Qrbobjedit::TQRBEditControllerBase*,
                                              std::uint32_t actionID,
                                              Qrbobjedit::TQRBEditCtrlDragObject* parameters) {
    return BeforeTreeAction(actionID, parameters);
  };
  controller_->OnNotifyActionState = [this](Qrbobjedit::TQRBEditControllerBase* controller,
                                            Qrbobjedit::TQRBEditControllerBase*,
                                            std::uint32_t actionID, std::uint32_t state,
                                            Qrbobjedit::TQRBEditCtrlDragObject* parameters) {
    AfterTreeAction(controller, parameters, state, actionID);
  };
  controller_->SetVisualControl(static_cast<QWidget*>(tree_), false);
  controller_->Initialize();
  if (container) container->OnControllerCreated(controller_);
  controller_->SetEditMode(Qrbobjedit::cmEdit);
  UpdateActionStates();
}

TTreeFrm::~TTreeFrm() {
  // The controller lets go of its visualizer before the view goes; the factory withdraws it
  // from the network when it still knows it.
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  Qrbobjedit::IQRBEC_Container* container = controller_->GetContainer();
  controller_->OnNotifyActionState = nullptr;
  controller_->FOnBeginElementAction = nullptr;
  if (app && container && app->AsMP5App()->GetCtrlFactory()) {
    app->AsMP5App()->GetCtrlFactory()->ReleaseController(container, controller_);
  } else {
    // The end of the application withdrew and detached it already.
    controller_->SetEditMode(Qrbobjedit::cmOff);
    delete controller_;
  }
  controller_ = nullptr;
}

void TTreeFrm::BuildMenus() {
  popupMenuTree_ = new QMenu(this);
  popupMenuTree_->setObjectName(QStringLiteral("PopupMenuTree"));
  AddTreeFrmEntry(popupMenuTree_, QStringLiteral("AddQ7PB"), QStringLiteral("Add Q7/PB"), 101);
  AddTreeFrmEntry(popupMenuTree_, QStringLiteral("AddQ7PV"), QStringLiteral("Add Q7/PV"), 102);
  AddTreeFrmEntry(popupMenuTree_, QStringLiteral("AddCW2"), QStringLiteral("Add CW2 preconfigured"), 110);
  AddTreeFrmEntry(popupMenuTree_, QStringLiteral("AddQ7CC"), QStringLiteral("Add Q7/CC preconfigured"), 111);
  popupMenuTree_->addSeparator();
  AddTreeFrmEntry(popupMenuTree_, QStringLiteral("Duplicate"), QStringLiteral("Duplicate"), 107);
  AddTreeFrmEntry(popupMenuTree_, QStringLiteral("Clone"), QStringLiteral("Clone ..."), 108);
  popupMenuTree_->addSeparator();
  AddTreeFrmEntry(popupMenuTree_, QStringLiteral("AddCA2"), QStringLiteral("Add CA2 Config"), 103);
  AddTreeFrmEntry(popupMenuTree_, QStringLiteral("ExtendedFeatureMode"),
                  QStringLiteral("Extended Feature Mode"), 105);
  popupMenuTree_->addSeparator();
  AddTreeFrmEntry(popupMenuTree_, QStringLiteral("AddThirdParty"),
                  QStringLiteral("Add Third Party Device"), 100);
  popupMenuTree_->addSeparator();
  AddTreeFrmEntry(popupMenuTree_, QStringLiteral("Remove"), QStringLiteral("Remove"), 7);

  popupMenuAdd_ = new QMenu(this);
  popupMenuAdd_->setObjectName(QStringLiteral("PopupMenuAdd"));
  AddTreeFrmEntry(popupMenuAdd_, QStringLiteral("AddQ7PB"), QStringLiteral("Q7/PB"), 101);
  AddTreeFrmEntry(popupMenuAdd_, QStringLiteral("AddQ7PV"), QStringLiteral("Q7/PV"), 102);
  AddTreeFrmEntry(popupMenuAdd_, QStringLiteral("AddCW2"), QStringLiteral("CW2 preconfigured"), 110);
  AddTreeFrmEntry(popupMenuAdd_, QStringLiteral("AddQ7CC"), QStringLiteral("Q7/CC preconfigured"), 111);
  popupMenuAdd_->addSeparator();
  AddTreeFrmEntry(popupMenuAdd_, QStringLiteral("Duplicate"), QStringLiteral("Duplicate"), 107);
  AddTreeFrmEntry(popupMenuAdd_, QStringLiteral("Clone"), QStringLiteral("Clone Devices"), 108);
  popupMenuAdd_->addSeparator();
  AddTreeFrmEntry(popupMenuAdd_, QStringLiteral("AddCA2"), QStringLiteral("CA2 Wizard Config"), 103);
  popupMenuAdd_->addSeparator();
  AddTreeFrmEntry(popupMenuAdd_, QStringLiteral("AddThirdParty"), QStringLiteral("Third Party Device"), 100);

  for (QMenu* menu : {popupMenuTree_, popupMenuAdd_}) {
    connect(menu, &QMenu::aboutToShow, this, [this] { UpdateActionStates(); });
    connect(menu, &QMenu::triggered, this,
            [this](QAction* action) { RunTreeAction(action->data().toUInt()); });
  }
}

void TTreeFrm::UpdateActionStates() {
  if (!controller_) return;
  for (QMenu* menu : {popupMenuTree_, popupMenuAdd_})
    for (QAction* action : menu->actions())
      if (!action->isSeparator()) action->setEnabled(controller_->IsActionEnabled(action->data().toUInt()));
  removeBtn_->setEnabled(controller_->IsActionEnabled(7));
}

void TTreeFrm::AddObjectExecute() {
  UpdateActionStates();
  popupMenuAdd_->popup(addBtn_->mapToGlobal(addBtn_->rect().bottomLeft()));
}

bool TTreeFrm::RunTreeAction(std::uint32_t actionID) {
  if (!controller_ || !controller_->IsActionEnabled(actionID)) return false;
  return controller_->ExecuteAction(actionID, nullptr);
}

bool TTreeFrm::BeforeTreeAction(std::uint32_t actionID,
                                Qrbobjedit::TQRBEditCtrlDragObject* parameters) {
  bool runs = true;
  if (actionID == 7) {
    Bo_ns::TObjectsList* sources = parameters ? &parameters->SrcObjects() : nullptr;
    auto* object = sources && sources->Count() == 1
                       ? dynamic_cast<Mpd_ns::IMPObject*>(sources->GetItem(0).TryGetEditObject())
                       : nullptr;
    if (!object) return false;
    const std::wstring name = object->AsEO() ? object->AsEO()->GetName() : std::wstring();
    runs = Qrbinfo_ns::InfoFormatter().ShowMessageID(kTreeFrmAskRemove, L"OC", name.c_str()) ==
           Qrbinfo_ns::kAnswerOk;
  } else if (actionID == 105) {
    Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
    Hwinfo_ns::IHWInfoDB* database = app ? app->GetMPAppBase()->GetHWInfoDB() : nullptr;
    const std::wstring text = database ? database->GetText(L"MSGID_CONVERT_CA") : std::wstring();
    runs = Qrbinfo_ns::InfoFormatter().ShowMessageBox(kTreeFrmAskConvert, text, L"YN") ==
           Qrbinfo_ns::kAnswerYes;
  } else if (actionID == 108) {
    // Without the clone start window no count of clones is asked for: nothing is cloned.
    runs = false;
  }
  if (!runs) return false;
  auto busy = busyTexts_.find(actionID);
  if (busy != busyTexts_.end()) {
    busyAction_ = actionID;
    SendTreeFrmBusy(kTreeFrmBusyOn, &busy->second);
  }
  return true;
}

void TTreeFrm::EndBusy(std::uint32_t actionID) {
  if (busyTexts_.count(actionID) == 0 || busyAction_ != actionID) return;
  busyAction_ = 0;
  SendTreeFrmBusy(0, nullptr);
}

void TTreeFrm::AfterTreeAction(Qrbobjedit::TQRBEditControllerBase* controller,
                               Qrbobjedit::TQRBEditCtrlDragObject*, std::uint32_t kind,
                               std::uint32_t actionID) {
  if (!controller || controller->GetControllerTypeID() != Qrbobjedit::kCtrlTypeMPProjectTree) return;
  const bool deviceAction = actionID == 7 || (actionID >= 100 && actionID <= 103) ||
                            actionID == 110 || actionID == 111;
  if (kind == Qrbobjedit::eatActionSucceeded && deviceAction) EndBusy(actionID);
  if (kind == Qrbobjedit::eatActionDone) {
    EndBusy(actionID);
    UpdateActionStates();
  }
}

void TTreeFrm::ProjectChange(bool before) {
  if (before) {
    controller_->SetUndoManager(nullptr);
    controller_->SetContext(nullptr, true, nullptr);
    return;
  }
  Refresh();
}

void TTreeFrm::Refresh() {
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  Mpd_ns::IMPProject* project = app ? app->GetMPAppBase()->GetActiveProject() : nullptr;
  Bo_ns::IBlockObject* context = project ? project->AsMPO()->AsBO() : nullptr;
  controller_->SetUndoManager(project ? project->GetUndoManager() : nullptr);
  // The same project is listed again (its objects changed); another one becomes the context.
  if (context && context == controller_->GetContext()) controller_->UpdateObjectsList();
  else controller_->SetContext(context, true, nullptr);
}

void TTreeFrm::RebuildRows() {
  auto* project = dynamic_cast<Mpd_ns::IMPProject*>(controller_ ? controller_->GetContext() : nullptr);
  model_->Rebuild(controller_, project);
  // The root is shown open; its children open when the user asks.
  if (model_->rowCount({}) > 0) tree_->expand(model_->index(0, 0, {}));
}

void TTreeFrm::ClickRow(const QModelIndex& index, bool control) {
  Bo_ns::IQRBEditObject* element = model_->ElementOf(index);
  const QModelIndex before = tree_->currentIndex();
  if (element && controller_) {
    if (!control) {
      // A plain click leaves the one row selected, however many were before.
      const bool alone = controller_->GetSelectedCount() == 1 && controller_->IsSelected(element);
      if (!alone) {
        controller_->ClearSelection(false);
        controller_->Select(element, true);
      }
    } else if (controller_->IsSelected(element) && controller_->GetSelectedCount() > 1 &&
               controller_->IsActionEnabled(0x34))
      controller_->Deselect(element, true);
    else
      controller_->Select(element, true);
  }
  ShowControllerSelection();
  UpdateActionStates();
  // A moved current row has told the main window already.
  if (tree_->currentIndex() == before && OnSelect) OnSelect(GetSelectedObject());
}

void TTreeFrm::ShowControllerSelection() {
  if (!controller_) return;
  QItemSelection rows;
  QModelIndex first;
  Bo_ns::TObjectsList& selected = controller_->GetCurrentSelectionList();
  for (auto it = selected.BeginConst(); it != selected.EndConst(); ++it) {
    const QModelIndex index = model_->IndexOfElement(it->TryGetEditObject());
    if (!index.isValid()) continue;
    if (!first.isValid()) first = index;
    rows.select(index, index);
    // The nodes on the way to a selected row are opened.
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
      if (!tree_->isExpanded(up)) tree_->expand(up);
  }
  followingController_ = true;
  QItemSelectionModel* selection = tree_->selectionModel();
  if (first.isValid() && first != tree_->currentIndex())
    selection->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
  if (selection->selection() != rows) selection->select(rows, QItemSelectionModel::ClearAndSelect);
  followingController_ = false;
}

void TTreeFrm::SelectTreeObject(Bo_ns::IBlockObject* object) {
  Bo_ns::IQRBEditObject* element =
      controller_ && object ? controller_->FindListObject(object, nullptr, nullptr) : nullptr;
  if (!element) return;
  controller_->ClearSelection(false);
  controller_->Select(element, true);
  ShowControllerSelection();
}

void TTreeFrm::EnableFrame() { setEnabled(true); }

Mpd_ns::IMPObject* TTreeFrm::GetSelectedObject() const {
  Bo_ns::IQRBEditObject* first = controller_ ? controller_->GetFirstSelected() : nullptr;
  if (auto* object = dynamic_cast<Mpd_ns::IMPObject*>(first)) return object;
  return model_->ObjectOf(tree_->currentIndex());
}

}  // namespace Mixplan
