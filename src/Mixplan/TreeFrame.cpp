#include "Mixplan/TreeFrame.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QMouseEvent>
#include <QTreeView>
#include <QVBoxLayout>

#include "Components/Controls/QRBCtrls/ECLabelEditBinding.h"
#include "Components/Controls/QRBObjectEditor/ECLabelEditGUIProvider.h"
#include "Components/Controls/QRBObjectEditor/VisualizerFactory.h"
#include "QRBData/CharFilter.h"
#include "QRBData/VarString2.h"
#include "Mixplan/MP5App.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBData/EditObject.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Mixplan {

namespace {

// Unit rows carry their device's row plus one in the internal ID; device rows carry 0.
constexpr quintptr kDeviceLevel = 0;

std::wstring NameOf(Mpd_ns::IMPObject* object) {
  return object && object->AsEO() ? object->AsEO()->GetName() : std::wstring();
}

// The elements of a vector of project objects, as the controller's list entries.
void AppendNavObjects(Mpd_ns::TMPObjectVec* vector, Bo_ns::TObjectsList* list) {
  if (!vector || !list) return;
  const std::uint32_t count = vector->Size();
  for (std::uint32_t i = 0; i < count; ++i) {
    auto* object = dynamic_cast<Mpd_ns::IMPObject*>(vector->GetByIndex(i));
    if (Bo_ns::IQRBEditObject* editObject = object ? object->AsEO() : nullptr)
      list->Add(Bo_ns::TListObject(editObject));
  }
}

Mpd_ns::IMPObject* NavObjectOf(const Bo_ns::TListObject& entry) {
  return dynamic_cast<Mpd_ns::IMPObject*>(entry.TryGetEditObject());
}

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
  }
  void UpdateElements(const Qrbobjedit::TECIndexSet&) override {
    if (frame_) frame_->Tree()->viewport()->update();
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
  auto* frame = view ? qobject_cast<TTreeFrm*>(view->parentWidget()) : nullptr;
  return frame && view->objectName() == QStringLiteral("VST_ProjectNav")
             ? new ProjectNavVisualizer(frame)
             : nullptr;
}

// The in-place editor of a unit's name is the controller's label editor: what it applies is
// the controller's rename (action 8), one step of the project's undo history.
class ProjectNavDelegate : public QStyledItemDelegate {
 public:
  ProjectNavDelegate(TTreeFrm* frame) : QStyledItemDelegate(frame), frame_(frame) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    Qrbobjedit::TECLabelEditGUIProvider* provider = Provider();
    if (!provider || !qobject_cast<QLineEdit*>(editor)) return editor;
    Mpd_ns::IMPObject* object = frame_->Model()->ObjectOf(index);
    // The editor renames the row it edits: that row alone is selected.
    Mixplan::ProjectNavController* controller = frame_->Controller();
    Bo_ns::IQRBEditObject* element = object ? object->AsEO() : nullptr;
    if (element && !(controller->GetSelectedCount() == 1 && controller->IsSelected(element))) {
      controller->ClearSelection(false);
      controller->Select(element, true);
    }
    Bo_ns::TBVarString2* label = object && object->AsEO() ? object->AsEO()->GetLabel() : nullptr;
    // A unit's name is shown by its device: without a filter of its own it takes the
    // characters the device firmware shows.
    const Bo_ns::ICharFilter* filter = label ? label->GetCharFilter() : nullptr;
    if (!filter || filter == &Bo_ns::CharsAllValid) filter = &Bo_ns::CharsFWCompliant;
    frame_->Controller()->SetLabelEditFilter(filter);
    provider->SetControl(editor);
    return editor;
  }
  void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
    if (Qrbobjedit::TECLabelEditGUIProvider* provider = Provider())
      if (provider->GetControl() == editor) provider->SetControl(nullptr);
    QStyledItemDelegate::destroyEditor(editor, index);
  }
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    Qrbobjedit::TECLabelEditGUIProvider* provider = Provider();
    if (!provider || provider->GetControl() != editor) return;
    provider->Apply();
    frame_->Model()->NotifyRenamed(index);
  }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    // Esc closes the editor before the label editor sees it: it restores the text first.
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
      if (Qrbobjedit::TECLabelEditGUIProvider* provider = Provider()) {
        std::uint16_t key = Qrbobjedit::kKeyEscape;
        provider->OnKeyDown(key);
      }
    return QStyledItemDelegate::eventFilter(object, event);
  }

 private:
  Qrbobjedit::TECLabelEditGUIProvider* Provider() const {
    return frame_->Controller() ? frame_->Controller()->GetLabelEditGUIProvider() : nullptr;
  }
  TTreeFrm* frame_;
};

}  // namespace

void SetUpProjectNavController(ProjectNavController& controller) {
  Qrbobjedit::TECOptions options = controller.GetOptions();
  options.Include(Qrbobjedit::eco_TreeList);
  controller.SetOptions(options);
  // What a rename of the selection renames: a unit unless a device is selected.
  controller.OnGetElementTypeName = [](Qrbobjedit::TEditControllerMPBOBase* self) {
    Bo_ns::IQRBEditObject* first = self->GetFirstSelected();
    return std::wstring(first && dynamic_cast<Mpd_ns::IBaseDevice*>(first) ? L"Device" : L"IOUnit");
  };
  controller.OnFillObjectsList = [](Qrbobjedit::TEditControllerMPBOBase* self,
                                    Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                                    std::uint16_t level) {
    if (level == 0) {
      auto* project = dynamic_cast<Mpd_ns::IMPProject*>(self->GetContext());
      if (!project) return;
      AppendNavObjects(project->GetNetDevices(), list);
      AppendNavObjects(project->GetThirdPartyDevices(), list);
      AppendNavObjects(project->GetCloneDevices(), list);
      return;
    }
    if (level != 1 || !parent) return;
    if (auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(NavObjectOf(*parent)))
      AppendNavObjects(device->GetIOUnits(), list);
  };
}

TProjectNavModel::TProjectNavModel(QObject* parent) : QAbstractItemModel(parent) {}

void TProjectNavModel::Rebuild(Qrbobjedit::TQRBEditControllerBase* controller,
                               Mpd_ns::IMPProject* project) {
  beginResetModel();
  ++rebuilds_;
  project_ = project;
  devices_.clear();
  Bo_ns::TObjectsList* root = controller ? controller->GetRootList() : nullptr;
  const std::uint32_t count = root ? root->Count() : 0;
  devices_.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    DeviceRow row;
    row.device = NavObjectOf(root->GetItem(i));
    if (!row.device) continue;
    std::uint32_t units = 0;
    if (Bo_ns::TObjectsList* children = controller->GetChildList(row.device->AsEO(), &units)) {
      row.units.reserve(units);
      for (std::uint32_t u = 0; u < units; ++u)
        if (Mpd_ns::IMPObject* unit = NavObjectOf(children->GetItem(u))) row.units.push_back(unit);
    }
    devices_.push_back(std::move(row));
  }
  endResetModel();
}

QModelIndex TProjectNavModel::IndexOf(Mpd_ns::IMPObject* object) const {
  if (!object) return {};
  for (std::size_t d = 0; d < devices_.size(); ++d) {
    if (devices_[d].device == object) return index(static_cast<int>(d), 0, {});
    const auto& units = devices_[d].units;
    for (std::size_t u = 0; u < units.size(); ++u)
      if (units[u] == object)
        return createIndex(static_cast<int>(u), 0, static_cast<quintptr>(d + 1));
  }
  return {};
}

Mpd_ns::IMPObject* TProjectNavModel::ObjectOf(const QModelIndex& index) const {
  if (!index.isValid()) return nullptr;
  if (index.internalId() == kDeviceLevel)
    return static_cast<std::size_t>(index.row()) < devices_.size() ? devices_[index.row()].device
                                                                   : nullptr;
  const std::size_t device = index.internalId() - 1;
  if (device >= devices_.size()) return nullptr;
  const auto& units = devices_[device].units;
  return static_cast<std::size_t>(index.row()) < units.size() ? units[index.row()] : nullptr;
}

QModelIndex TProjectNavModel::index(int row, int column, const QModelIndex& parent) const {
  if (column != 0 || row < 0) return {};
  if (!parent.isValid())
    return static_cast<std::size_t>(row) < devices_.size() ? createIndex(row, 0, kDeviceLevel)
                                                           : QModelIndex();
  if (parent.internalId() != kDeviceLevel) return {};
  const std::size_t device = static_cast<std::size_t>(parent.row());
  if (device >= devices_.size() || static_cast<std::size_t>(row) >= devices_[device].units.size())
    return {};
  return createIndex(row, 0, static_cast<quintptr>(device + 1));
}

QModelIndex TProjectNavModel::parent(const QModelIndex& child) const {
  if (!child.isValid() || child.internalId() == kDeviceLevel) return {};
  return createIndex(static_cast<int>(child.internalId() - 1), 0, kDeviceLevel);
}

int TProjectNavModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return static_cast<int>(devices_.size());
  if (parent.internalId() != kDeviceLevel) return 0;
  const std::size_t device = static_cast<std::size_t>(parent.row());
  return device < devices_.size() ? static_cast<int>(devices_[device].units.size()) : 0;
}

int TProjectNavModel::columnCount(const QModelIndex&) const { return 1; }

QVariant TProjectNavModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  Mpd_ns::IMPObject* object = ObjectOf(index);
  if (!object) return {};
  return QString::fromStdWString(NameOf(object));
}

Qt::ItemFlags TProjectNavModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (index.internalId() != kDeviceLevel) result |= Qt::ItemIsEditable;
  return result;
}

bool TProjectNavModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || index.internalId() == kDeviceLevel) return false;
  Mpd_ns::IMPObject* unit = ObjectOf(index);
  if (!unit || !unit->AsEO()) return false;
  const std::wstring text = value.toString().toStdWString();
  if (text == NameOf(unit)) return false;
  Bo_ns::TUndoManager* undo = project_ ? project_->GetUndoManager() : nullptr;
  if (undo) undo->BeginEdit();
  const bool changed = unit->AsEO()->SetLabel(text);
  // An unchanged label leaves no step behind.
  if (undo) {
    if (changed) undo->EndEdit(L"Rename IOUnit");
    else undo->CancelEdit(L"Rename IOUnit");
  }
  emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
  return changed;
}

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

TTreeFrm::TTreeFrm(QWidget* owner)
    : QWidget(owner), tree_(new TProjectNavView(this)), model_(new TProjectNavModel(this)) {
  setObjectName(QStringLiteral("TreeFrm"));
  tree_->setObjectName(QStringLiteral("VST_ProjectNav"));
  tree_->setHeaderHidden(true);
  tree_->setUniformRowHeights(true);
  tree_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  tree_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  tree_->setModel(model_);
  Qrb_ctrls::RegisterLabelEditBinding();
  tree_->setItemDelegate(new ProjectNavDelegate(this));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tree_);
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
  // The selected object renamed is shown again under its new name.
  connect(model_, &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& first, const QModelIndex&) {
            if (first == tree_->currentIndex() && OnSelect) OnSelect(model_->ObjectOf(first));
          });
  Qrbobjedit::RegisterVisualizerCreator(&CreateProjectNavVisualizer);
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  Qrbobjedit::IQRBEditController* made =
      app ? app->AsMP5App()->GetCtrlFactory()->CreateController(
                &app->AsMP5App()->GetECContainer(), Qrbobjedit::kCtrlTypeMPBOBase, nullptr)
          : nullptr;
  controller_ = dynamic_cast<ProjectNavController*>(made);
  if (!controller_) controller_ = new ProjectNavController(nullptr, nullptr);
  SetUpProjectNavController(*controller_);
  controller_->SetVisualControl(static_cast<QWidget*>(tree_), false);
  controller_->Initialize();
  controller_->SetEditMode(Qrbobjedit::cmEdit);
}

TTreeFrm::~TTreeFrm() {
  // The controller lets go of its visualizer before the view goes; the factory withdraws it
  // from the network when it still knows it.
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  Qrbobjedit::IQRBEC_Container* container = controller_->GetContainer();
  if (app && container && app->AsMP5App()->GetCtrlFactory()) {
    app->AsMP5App()->GetCtrlFactory()->ReleaseController(container, controller_);
  } else {
    // The end of the application withdrew and detached it already.
    controller_->SetEditMode(Qrbobjedit::cmOff);
    delete controller_;
  }
  controller_ = nullptr;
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
  // Each device row is marked open and the view lays every row out once, on its next pass;
  // expandAll lays them out at once, which took 0.7 s for 32,000 units.
  for (int row = 0; row < model_->rowCount({}); ++row) tree_->expand(model_->index(row, 0, {}));
}

void TTreeFrm::ClickRow(const QModelIndex& index, bool control) {
  Mpd_ns::IMPObject* object = model_->ObjectOf(index);
  Bo_ns::IQRBEditObject* element = object ? object->AsEO() : nullptr;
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
  // A moved current row has told the main window already.
  if (tree_->currentIndex() == before && OnSelect) OnSelect(GetSelectedObject());
}

void TTreeFrm::ShowControllerSelection() {
  if (!controller_) return;
  QItemSelection rows;
  QModelIndex first;
  Bo_ns::TObjectsList& selected = controller_->GetCurrentSelectionList();
  for (auto it = selected.BeginConst(); it != selected.EndConst(); ++it) {
    const QModelIndex index = model_->IndexOf(dynamic_cast<Mpd_ns::IMPObject*>(it->TryGetEditObject()));
    if (!index.isValid()) continue;
    if (!first.isValid()) first = index;
    rows.select(index, index);
  }
  followingController_ = true;
  QItemSelectionModel* selection = tree_->selectionModel();
  if (first.isValid() && first != tree_->currentIndex())
    selection->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
  if (selection->selection() != rows) selection->select(rows, QItemSelectionModel::ClearAndSelect);
  followingController_ = false;
}

void TTreeFrm::EnableFrame() { setEnabled(true); }

Mpd_ns::IMPObject* TTreeFrm::GetSelectedObject() const {
  Bo_ns::IQRBEditObject* first = controller_ ? controller_->GetFirstSelected() : nullptr;
  if (auto* object = dynamic_cast<Mpd_ns::IMPObject*>(first)) return object;
  return model_->ObjectOf(tree_->currentIndex());
}

}  // namespace Mixplan
