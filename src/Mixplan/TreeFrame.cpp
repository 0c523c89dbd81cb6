#include "Mixplan/TreeFrame.h"

#include <QHeaderView>
#include <QTreeView>
#include <QVBoxLayout>

#include "Mixplan/MP5App.h"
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

void AppendObjects(Mpd_ns::TMPObjectVec* vector, std::vector<Mpd_ns::IMPObject*>& into) {
  if (!vector) return;
  const std::uint32_t count = vector->Size();
  into.reserve(into.size() + count);
  for (std::uint32_t i = 0; i < count; ++i)
    if (auto* object = dynamic_cast<Mpd_ns::IMPObject*>(vector->GetByIndex(i)))
      into.push_back(object);
}

}  // namespace

TProjectNavModel::TProjectNavModel(QObject* parent) : QAbstractItemModel(parent) {}

void TProjectNavModel::SetProject(Mpd_ns::IMPProject* project) {
  beginResetModel();
  project_ = project;
  devices_.clear();
  if (project) {
    std::vector<Mpd_ns::IMPObject*> devices;
    AppendObjects(project->GetNetDevices(), devices);
    AppendObjects(project->GetThirdPartyDevices(), devices);
    AppendObjects(project->GetCloneDevices(), devices);
    devices_.reserve(devices.size());
    for (Mpd_ns::IMPObject* device : devices) {
      DeviceRow row;
      row.device = device;
      if (auto* base = dynamic_cast<Mpd_ns::IBaseDevice*>(device))
        AppendObjects(base->GetIOUnits(), row.units);
      devices_.push_back(std::move(row));
    }
  }
  endResetModel();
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

TTreeFrm::TTreeFrm(QWidget* owner)
    : QWidget(owner), tree_(new QTreeView(this)), model_(new TProjectNavModel(this)) {
  setObjectName(QStringLiteral("TreeFrm"));
  tree_->setObjectName(QStringLiteral("VST_ProjectNav"));
  tree_->setHeaderHidden(true);
  tree_->setUniformRowHeights(true);
  tree_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  tree_->setModel(model_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tree_);
  connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            if (OnSelect) OnSelect(model_->ObjectOf(current));
          });
  // The selected object renamed is shown again under its new name.
  connect(model_, &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& first, const QModelIndex&) {
            if (first == tree_->currentIndex() && OnSelect) OnSelect(model_->ObjectOf(first));
          });
}

void TTreeFrm::ProjectChange(bool before) {
  if (before) {
    model_->SetProject(nullptr);
    return;
  }
  Refresh();
}

void TTreeFrm::Refresh() {
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  Mpd_ns::IMPProject* project = app ? app->GetMPAppBase()->GetActiveProject() : nullptr;
  model_->SetProject(project);
  // Each device row is marked open and the view lays every row out once, on its next pass;
  // expandAll lays them out at once, which took 0.7 s for 32,000 units.
  for (int row = 0; row < model_->rowCount({}); ++row) tree_->expand(model_->index(row, 0, {}));
}

void TTreeFrm::EnableFrame() { setEnabled(true); }

Mpd_ns::IMPObject* TTreeFrm::GetSelectedObject() const {
  return model_->ObjectOf(tree_->currentIndex());
}

}  // namespace Mixplan
