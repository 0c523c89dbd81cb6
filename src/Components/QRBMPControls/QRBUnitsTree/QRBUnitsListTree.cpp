/*
 * Shows devices, units, ports and signals as a tree or a flat list and lets connections be changed
 * by drag and drop. SetDisplayKind rebuilds everything: FillRootLevel prepares FRoot, then
 * InitRootNode and InitChildNode fill the data of the nodes, each kind of parent deciding the kind
 * of its children. A drag loads FDragObject and FEditObject from the selected node. While it
 * moves, VSTIOUnitsDragOver puts a test to the edit controller and keeps the answer in
 * FEditObject; a drop runs only the edit which that answer accepted.
 */
#include "Components/QRBMPControls/QRBUnitsTree/QRBUnitsListTree.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "Components/Controls/QRBVisualizers/QRBDragManager.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBUnitsLink/IOUnitDragControlObject.h"
#include "Components/QRBMPControls/QRBUnitsLink/UnitsLink.h"
#include "Platform/Format.h"
#include "QRBData/EditObject.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/IDProviderCollectionIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Unitslink_ns {

using Mpd_ns::IBaseDevice;
using Mpd_ns::IIOUnit;
using Mpd_ns::IMPObject;
using Mpd_ns::TBUnitItemIdent;
using Mpd_ns::TUnitItemIdent;
using VTControls::PVirtualNode;
using VTControls::TVTFilterableStringTree;

namespace {

// The ID type of location names: a unit whose location is the project's default one names none.
constexpr std::uint32_t kUnitsTreeLocationIDType = 115;
// The foreign drag kind that, like a disconnection, asks for the unit under the pointer.
constexpr std::int32_t kUnitsTreeUnitDropKind = 25;
// Milliseconds without a further selection change before the change handler runs.
constexpr int kUnitsTreeChangeDelay = 250;
constexpr int kUnitsTreePortWidth = 100;
constexpr int kUnitsTreeConnectedWidth = 200;

// A null object, or one without an AsEO side, gives an empty name.
std::wstring UnitsTreeNameOf(IMPObject* object) {
  return object && object->AsEO() ? object->AsEO()->GetName() : std::wstring();
}

// Keeps the low 8 bits, the width of the device field in the idents: ID 0x0102 becomes 2. No
// device gives 0.
std::uint8_t UnitsTreeDeviceNumber(IBaseDevice* device) {
  return device ? static_cast<std::uint8_t>(device->AsMPO()->AsBO()->GetID() & 0xFF) : 0;
}

std::uint16_t UnitsTreeUnitID(IIOUnit* unit) {
  return unit ? static_cast<std::uint16_t>(unit->AsMPO()->AsBO()->GetID()) : 0;
}

// A cast across the object's interfaces: null for null and for anything that is not a unit, which
// the callers use as their test.
IIOUnit* UnitsTreeUnitOf(IMPObject* object) { return dynamic_cast<IIOUnit*>(object); }

// Takes device, unit and port in that order, while the constructor wants the device last.
TBUnitItemIdent UnitsTreeIdent(std::uint8_t device, std::uint16_t unit, std::uint16_t port) {
  return TBUnitItemIdent(unit, port, Mpd_ns::UNIT_ITEM_UNIT_OR_PORT, nullptr, device);
}

TUnitItemIdent UnitsTreePortIdent(const TBUnitItemIdent& ident) {
  return TUnitItemIdent(ident.GetDevice(), ident.GetUnit(), ident.GetPort());
}

}  // namespace

// ---- the tree control of the frame: drags, drops, focus and right clicks go to the frame

class TUnitsTreeView final : public TVTFilterableStringTree {
 public:
  // The frame is also the Qt parent, so it outlives this view's use of the pointer.
  explicit TUnitsTreeView(TQRBUnitsTree* frame) : TVTFilterableStringTree(frame), frame_(frame) {}

 protected:
  void startDrag(Qt::DropActions) override {
    // Starts as false, and the frame leaves it untouched for a unit node, so dragging a unit node
    // starts nothing.
    bool allowed = false;
    frame_->VSTIOUnitsDragAllowed(FirstSelected(), 0, allowed);
    if (!allowed) return;
    if (Qrbobjedit::TQRBEditCtrlDragObject* object = frame_->VSTIOUnitsStartDrag())
      Qrbobjedit::TQRBDragManager::Instance().Execute(object, this, Qt::MoveAction);
  }
  void dragEnterEvent(QDragEnterEvent* event) override {
    Qrbobjedit::TQRBEditCtrlDragObject* source =
        Qrbobjedit::TQRBDragManager::Instance().DragMoved(event);
    // A drag that carries no unit edit is turned away on entry.
    if (!dynamic_cast<TQRBUnitDragCtrlObj*>(source)) {
      event->ignore();
      return;
    }
    bool accept = false;
    frame_->VSTIOUnitsDragOver(source, utdsEnter, event->position().toPoint(), accept);
    // The enter is taken whatever the node below says, so that the moves that follow come here.
    event->setDropAction(Qt::MoveAction);
    event->accept();
  }
  void dragMoveEvent(QDragMoveEvent* event) override {
    Qrbobjedit::TQRBEditCtrlDragObject* source =
        Qrbobjedit::TQRBDragManager::Instance().DragMoved(event);
    // Unlike on entry, the answer for the node under the pointer decides here, so the cursor shows
    // whether a drop would run.
    bool accept = false;
    frame_->VSTIOUnitsDragOver(source, utdsMove, event->position().toPoint(), accept);
    event->setDropAction(Qt::MoveAction);
    event->setAccepted(accept);
  }
  void dragLeaveEvent(QDragLeaveEvent* event) override { event->accept(); }
  void dropEvent(QDropEvent* event) override {
    Qrbobjedit::TQRBEditCtrlDragObject* source =
        Qrbobjedit::TQRBDragManager::Instance().FromMimeData(event->mimeData());
    // The event is accepted in either case; whether an edit runs is decided in the frame.
    frame_->VSTIOUnitsDragDrop(source, event->position().toPoint());
    event->setDropAction(Qt::MoveAction);
    event->accept();
  }
  void mousePressEvent(QMouseEvent* event) override {
    // A right click selects the node under the pointer first.
    if (event->button() == Qt::RightButton) {
      const QModelIndex index = indexAt(event->position().toPoint());
      // A right click beside the nodes leaves the selection as it is.
      if (index.isValid()) SelectNode(NodeFromIndex(index));
    }
    TVTFilterableStringTree::mousePressEvent(event);
  }
  void focusInEvent(QFocusEvent* event) override {
    TVTFilterableStringTree::focusInEvent(event);
    // Gaining focus reports the selected node again, so a listener shared by several trees can
    // follow the one in use.
    frame_->VSTIOUnitsEnter();
  }

 public:
  PVirtualNode FirstSelected() const {
    // The order of the selected rows is not tied to their place on screen, so the topmost is found
    // by comparing their rectangles.
    const QModelIndexList rows = selectionModel()->selectedRows();
    PVirtualNode first = nullptr;
    QModelIndex firstIndex;
    for (const QModelIndex& row : rows) {
      if (!firstIndex.isValid() || visualRect(row).top() < visualRect(firstIndex).top()) {
        firstIndex = row;
        first = NodeFromIndex(row);
      }
    }
    return first;
  }

 private:
  // Not owned; the frame owns this view.
  TQRBUnitsTree* frame_;
};

// ---- node data

TUnitTreeNodeData::TUnitTreeNodeData() : Children(nullptr, L"UTreeNdObjs") {}

// Brings reused node data back to the state of a placeholder, so that nothing of the former node
// shows through when VSTIOUnitsInitNode fills it again.
void TUnitTreeNodeData::Reset() {
  Device = nullptr;
  Object = nullptr;
  Text.clear();
  Children.Clear();
  Kind = utnk_Placeholder;
  Ident.SetIdent(TBUnitItemIdent::TIdent{});
  ConnectedIdent.SetIdent(TBUnitItemIdent::TIdent{});
  ConnectedText.clear();
}

// ---- construction

TQRBUnitsTree::TQRBUnitsTree(QWidget* owner)
    : QFrame(owner), FTypeFilter(nullptr, L"UTreeFltrObjs") {
  setObjectName(QStringLiteral("QRBUnitsTree"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* tree = new TUnitsTreeView(this);
  VSTIOUnits = tree;
  tree->setObjectName(QStringLiteral("VSTIOUnits"));
  tree->SetFilterStartDelay(500);
  tree->AdditionalColor().SetFocusedSelectionTextColor(0xFFFFFF);
  tree->setSelectionMode(QAbstractItemView::SingleSelection);
  tree->setSelectionBehavior(QAbstractItemView::SelectRows);
  tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree->setExpandsOnDoubleClick(true);
  tree->setDragEnabled(true);
  tree->setAcceptDrops(true);
  tree->viewport()->setAcceptDrops(true);
  tree->setDragDropMode(QAbstractItemView::DragDrop);
  tree->setDropIndicatorShown(false);
  tree->setRootIsDecorated(true);
  QFont headerFont = tree->header()->font();
  headerFont.setFamily(QStringLiteral("Tahoma"));
  tree->header()->setFont(headerFont);
  tree->OnGetText = [this](TVTFilterableStringTree*, PVirtualNode node, int column,
                           VTControls::TVSTTextType, std::wstring& text) {
    VSTIOUnitsGetText(node, column, text);
  };
  // Setting the child count creates the child nodes, and only then can the loop attach data to
  // each. Child lists are known from the parent's own initialisation.
  tree->OnInitChildren = [this](TVTFilterableStringTree*, PVirtualNode node) {
    std::uint32_t count = 0;
    VSTIOUnitsInitChildren(node, count);
    VSTIOUnits->SetChildCount(node, static_cast<int>(count));
    for (auto& child : node->Children) VSTIOUnitsInitNode(node, child.get());
  };
  // The tree control frees its nodes, but the data hung on them belongs to this frame and is
  // deleted through this handler.
  tree->OnFreeNode = [this](TVTFilterableStringTree*, PVirtualNode node) {
    VSTIOUnitsFreeNode(node);
  };
  // The change handler runs once the selection has rested for a moment.
  auto* changeTimer = new QTimer(this);
  changeTimer->setObjectName(QStringLiteral("ChangeDelay"));
  changeTimer->setSingleShot(true);
  changeTimer->setInterval(kUnitsTreeChangeDelay);
  // The selection is read when the timer fires, not when it starts, so the listener gets the node
  // on which it came to rest.
  connect(changeTimer, &QTimer::timeout, this, [this] { VSTIOUnitsChange(Selected()); });
  // Each start restarts the timer: moving through ten nodes quickly ends in one call of the change
  // handler.
  connect(tree->selectionModel(), &QItemSelectionModel::selectionChanged, changeTimer,
          qOverload<>(&QTimer::start));
  changeTimer_ = changeTimer;
  layout->addWidget(tree, 1);

  FRoot.Children.SetOwner(this);
  // Two objects with separate jobs: FDragObject is what travels with the drag, FEditObject is the
  // working copy in which tests and edits are put to the controller.
  FDragObject = std::make_unique<TQRBUnitDragCtrlObj>(static_cast<void*>(tree));
  FEditObject = std::make_unique<TQRBUnitDragCtrlObj>(static_cast<void*>(tree));
  UpdateColumns();
}

TQRBUnitsTree::~TQRBUnitsTree() {
  // The nodes' data go first, while the frame is whole.
  VSTIOUnits->Clear();
  // The drag manager must drop its pointers before the two objects are destroyed together with the
  // frame's members.
  Qrbobjedit::TQRBDragManager::Instance().Forget(FDragObject.get());
  Qrbobjedit::TQRBDragManager::Instance().Forget(FEditObject.get());
}

// Null for no node and for a node without data yet; the callers test for it.
TUnitTreeNodeData* TQRBUnitsTree::NodeData(VTControls::TVirtualNode* node) {
  return node ? static_cast<TUnitTreeNodeData*>(node->Data) : nullptr;
}

PVirtualNode TQRBUnitsTree::Selected() const {
  return static_cast<TUnitsTreeView*>(VSTIOUnits)->FirstSelected();
}

std::uint8_t TQRBUnitsTree::RootDeviceNumber() const { return UnitsTreeDeviceNumber(FRoot.Device); }

// ---- display kinds

void TQRBUnitsTree::SetDisplayKind(std::int32_t kind, std::uint32_t filter, bool force) {
  // Same kind and filter mean nothing to do, unless force is set as in Refresh, where the model
  // has changed under an unchanged display.
  if (!force && kind == FDisplayKind && filter == FFilter) return;
  FDisplayKind = kind;
  FFilter = filter;
  VSTIOUnits->BeginUpdate();
  // The old nodes go before FillRootLevel replaces the lists they were built from.
  VSTIOUnits->Clear();
  const std::uint32_t count = FillRootLevel();
  UpdateColumns();
  VSTIOUnits->SetFullRowSelect(kind == 6 || kind == 7);
  // The flat lists of kinds 6 and 7 need no room for expanders.
  VSTIOUnits->setRootIsDecorated(kind != 6 && kind != 7);
  PVirtualNode root = VSTIOUnits->RootNode();
  // The count comes from FillRootLevel, which must have run: InitRootNode then looks up each
  // node's entry in FRoot by its index.
  VSTIOUnits->SetChildCount(root, static_cast<int>(count));
  for (auto& child : root->Children) VSTIOUnitsInitNode(root, child.get());
  VSTIOUnits->EndUpdate();
  PVirtualNode selected = Selected();
  // Without a selection the first visible node is taken, so that hidden units of kind 7 are passed
  // over.
  if (!selected) selected = VSTIOUnits->GetFirstVisible();
  if (selected) VSTIOUnits->SelectNode(selected);
  // Selecting the node above may have started the delay. It is stopped and the handler called
  // directly, so listeners hear of the rebuilt tree at once and only one time.
  changeTimer_->stop();
  VSTIOUnitsChange(Selected());
  VSTIOUnits->viewport()->update();
}

void TQRBUnitsTree::Refresh() { SetDisplayKind(FDisplayKind, FFilter, true); }

// Returns the number of root nodes, which need not be the length of the list: kind 2 has one node
// and no entry, and kind 1 without other devices returns max(1, 0) = 1 to make room for the
// placeholder line.
std::uint32_t TQRBUnitsTree::FillRootLevel() {
  IBaseDevice* device = FRoot.Device;
  // Points FRoot at the selected unit. If no unit is selected or the device does not know it,
  // Object is null, which the node code takes as nothing to list.
  auto showUnit = [&](std::int32_t kind) {
    FRoot.Kind = kind;
    IIOUnit* unit = device && FSelIdent.GetUnit() ? device->GetIOUnit(FSelIdent.GetUnit()) : nullptr;
    FRoot.Object = unit ? unit->AsMPO() : nullptr;
    FRoot.Ident = FSelIdent;
    return unit;
  };
  FRoot.Children.Clear();
  switch (FDisplayKind) {
    case 1: {
      FRoot.Object = nullptr;
      Mpd_ns::TMPObjectVec* devices = FDeviceSource ? FDeviceSource->GetAllDevices() : nullptr;
      for (std::uint32_t i = 0; devices && i < devices->Size(); ++i) {
        auto* object = dynamic_cast<IMPObject*>(devices->GetByIndex(i));
        // The root device itself is left out, as the list shows the other ones.
        if (!object || (device && object == device->AsMPO())) continue;
        FRoot.Children.Add(Bo_ns::TListObject(object, static_cast<std::int32_t>(i), L""));
      }
      return std::max<std::uint32_t>(1, FRoot.Children.Count());
    }
    case 2:
      FRoot.Object = nullptr;
      return 1;
    case 3:
    case 4: {
      IIOUnit* unit = showUnit(FDisplayKind == 3 ? utnk_Unit : utnk_Port);
      // An entry is added even without a unit, and the one root node then stays without text.
      FRoot.Children.Add(Bo_ns::TListObject(unit ? unit->AsMPO() : nullptr, 0,
                                            unit ? unit->GetUnitName().c_str() : L""));
      return 1;
    }
    case 6: {
      IIOUnit* unit = showUnit(utnk_Unit);
      // Each entry's value is a port number, which InitRootNode reads back.
      if (unit) ListUnitPorts(device, UnitsTreePortIdent(FSelIdent), FRoot.Children);
      return FRoot.Children.Count();
    }
    case 7: {
      FRoot.Kind = utnk_Device;
      FRoot.Object = nullptr;
      Mpd_ns::TMPObjectVec* units = device ? device->GetIOUnits() : nullptr;
      // All units get an entry, including those that the type filter hides. InitRootNode decides
      // on visibility, so node index and list index stay in step.
      for (std::uint32_t i = 0; units && i < units->Size(); ++i)
        if (auto* unit = dynamic_cast<IIOUnit*>(units->GetByIndex(i)))
          FRoot.Children.Add(
              Bo_ns::TListObject(unit->AsMPO(), static_cast<std::int32_t>(UnitsTreeUnitID(unit)), L""));
      return FRoot.Children.Count();
    }
    default:
      // Kind 5 and any kind not set list nothing.
      FRoot.Object = nullptr;
      return 0;
  }
}

void TQRBUnitsTree::UpdateColumns() {
  VSTIOUnits->BeginUpdate();
  // Only the port list of kind 6 has something for a second column, namely the connection that
  // SetPortConnection finds.
  if (FDisplayKind == 6) {
    VSTIOUnits->SetColumns({QStringLiteral("Port"), QStringLiteral("Connected to")});
    QHeaderView* header = VSTIOUnits->header();
    header->setSectionsClickable(false);
    header->setSectionsMovable(false);
    header->setStretchLastSection(false);
    header->setDefaultSectionSize(kUnitsTreePortWidth);
    header->resizeSection(0, kUnitsTreePortWidth);
    header->resizeSection(1, kUnitsTreeConnectedWidth);
    VSTIOUnits->SetHeaderVisible(true);
  } else {
    VSTIOUnits->SetColumns({});
    // The one column takes the tree's whole width.
    VSTIOUnits->header()->setStretchLastSection(true);
    VSTIOUnits->SetHeaderVisible(false);
  }
  VSTIOUnits->EndUpdate();
}

TUnitTreeNodeData* TQRBUnitsTree::GetSelectedNodeData() const { return NodeData(Selected()); }

// ---- the I/O configuration's lists

void TQRBUnitsTree::ListUnitPorts(IBaseDevice* device, const TUnitItemIdent& ident,
                                  Bo_ns::TObjectsList& list) {
  // Despite the name of CountSignalPorts, what matters here is the list it fills. Without an I/O
  // configuration or with unit 0, the list stays as it was handed in.
  Mpd_ns::IIOConfig* config = device ? device->GetIOConfig() : nullptr;
  if (config && ident.unit != 0) config->CountSignalPorts(ident, FFilter, list, 0);
}

void TQRBUnitsTree::ListPortSignals(IBaseDevice* device, const TUnitItemIdent& ident,
                                    Bo_ns::TObjectsList& list) {
  Mpd_ns::IIOConfig* config = device ? device->GetIOConfig() : nullptr;
  if (config && ident.unit != 0) config->ListPortSignals(ident, FFilter, list);
}

void TQRBUnitsTree::ListUnits(IBaseDevice* device, Bo_ns::TObjectsList& list) {
  // Asks for a whole device, so unlike the two lists above it needs no unit.
  if (Mpd_ns::IIOConfig* config = device ? device->GetIOConfig() : nullptr)
    config->ListUnits(FFilter, list, 0);
}

// ---- node initialisation

void TQRBUnitsTree::VSTIOUnitsInitNode(PVirtualNode parent, PVirtualNode node) {
  if (!node) return;
  auto* data = NodeData(node);
  if (!data) {
    // Data is made once per node and hung on it; VSTIOUnitsFreeNode deletes it. A node initialised
    // again reuses what it has.
    data = new TUnitTreeNodeData;
    node->Data = data;
  } else {
    data->Reset();
  }
  data->Children.Clear();
  const auto index = static_cast<std::uint32_t>(node->Index);
  if (!parent || parent == VSTIOUnits->RootNode()) {
    // Root nodes count as expanded; the rule below collapses those with children.
    VSTIOUnits->SetVisibleNode(node, InitRootNode(*data, index));
  } else if (TUnitTreeNodeData* parentData = NodeData(parent)) {
    InitChildNode(*parentData, *data, index);
  }
  // The child list was filled just above, so whether an expander is needed is known before any
  // child node exists.
  const bool hasChildren = data->Children.Count() != 0;
  VSTIOUnits->SetMayHaveChildren(node, hasChildren);
  if (hasChildren) VSTIOUnits->SetExpanded(node, false);
}

// The result is the node's visibility; only kind 7 can return false.
bool TQRBUnitsTree::InitRootNode(TUnitTreeNodeData& data, std::uint32_t index) {
  IBaseDevice* device = FRoot.Device;
  const std::uint8_t number = RootDeviceNumber();
  const bool listed = index < FRoot.Children.Count();
  // Null when the index lies beyond the list, as for the one node of kind 2 and the placeholder of
  // kind 1.
  const Bo_ns::TListObject* entry = listed ? &FRoot.Children.GetItemConst(index) : nullptr;
  switch (FDisplayKind) {
    case 1: {
      if (!entry) {
        data.Kind = utnk_Placeholder;
        data.Text = L"(no other devices present)";
        break;
      }
      data.Kind = utnk_Device;
      data.Object = entry->GetMPObject();
      data.Text = UnitsTreeNameOf(data.Object);
      data.Device = dynamic_cast<IBaseDevice*>(data.Object);
      if (data.Device) {
        // Units are listed now, but their nodes are made only when the control asks for the
        // children.
        ListUnits(data.Device, data.Children);
        data.Ident = UnitsTreeIdent(UnitsTreeDeviceNumber(data.Device), 0, 0);
      }
      break;
    }
    case 2:
      data.Kind = utnk_Device;
      data.Text = L"All Units";
      data.Device = device;
      data.Object = device ? device->AsMPO() : nullptr;
      ListUnits(device, data.Children);
      data.Ident = UnitsTreeIdent(number, 0, 0);
      break;
    case 3: {
      data.Kind = utnk_Unit;
      data.Object = FRoot.Object;
      data.Device = device;
      IIOUnit* unit = UnitsTreeUnitOf(FRoot.Object);
      // Port 0 makes the ident stand for the unit as a whole.
      data.Ident = UnitsTreeIdent(number, UnitsTreeUnitID(unit), 0);
      if (unit) {
        data.Text = unit->GetUnitName();
        ListUnitPorts(device, UnitsTreePortIdent(data.Ident), data.Children);
      }
      break;
    }
    case 4: {
      data.Kind = utnk_Port;
      data.Object = FRoot.Object;
      data.Device = device;
      IIOUnit* unit = UnitsTreeUnitOf(FRoot.Object);
      // Unit and port come from the selection kept in FRoot, since this one node stands for the
      // selected port.
      data.Ident = UnitsTreeIdent(number, FRoot.Ident.GetUnit(), FRoot.Ident.GetPort());
      if (unit) {
        data.Text = unit->GetInterfaceName(data.Ident.GetPort());
        ListPortSignals(device, UnitsTreePortIdent(data.Ident), data.Children);
      }
      break;
    }
    case 6: {
      data.Kind = utnk_Port;
      data.Device = device;
      IIOUnit* unit = UnitsTreeUnitOf(FRoot.Object);
      // The port is the value stored in the list entry, not the node's index. Object stays null
      // here and is set by SetPortConnection only for a connected port; ChooseDropPair tells free
      // ports by that.
      const auto port = static_cast<std::uint16_t>(entry ? entry->GetValue() : 0);
      data.Ident = UnitsTreeIdent(number, UnitsTreeUnitID(unit), port);
      if (unit) {
        data.Text = unit->GetInterfaceName(port);
        SetPortConnection(data);
      }
      break;
    }
    case 7: {
      IIOUnit* unit = entry ? UnitsTreeUnitOf(entry->GetMPObject()) : nullptr;
      data.Kind = utnk_Unit;
      data.Object = unit ? unit->AsMPO() : nullptr;
      data.Device = device;
      data.Ident = UnitsTreeIdent(number, UnitsTreeUnitID(unit), 0);
      data.Text = unit ? unit->GetUnitName() : std::wstring();
      // An entry without a unit, or with a type that is not in the filter, gives a hidden node.
      return unit && FTypeFilter.ContainsValue(static_cast<std::int32_t>(unit->GetTypeID()));
    }
    default:
      break;
  }
  return true;
}

void TQRBUnitsTree::InitChildNode(TUnitTreeNodeData& parent, TUnitTreeNodeData& data,
                                  std::uint32_t index) {
  // An index beyond the list leaves the node as the placeholder it was reset to.
  if (index >= parent.Children.Count()) return;
  const Bo_ns::TListObject& entry = parent.Children.GetItemConst(index);
  data.Device = parent.Device;
  // Each level is one step down: a device lists units, a unit its ports, a port its signals.
  // Signals list nothing.
  switch (parent.Kind) {
    case utnk_Device: {
      IIOUnit* unit = UnitsTreeUnitOf(entry.GetMPObject());
      data.Kind = utnk_Unit;
      data.Object = unit ? unit->AsMPO() : nullptr;
      data.Ident = UnitsTreeIdent(UnitsTreeDeviceNumber(parent.Device), UnitsTreeUnitID(unit), 0);
      if (unit) {
        data.Text = unit->GetUnitName();
        ListUnitPorts(parent.Device, UnitsTreePortIdent(data.Ident), data.Children);
      }
      break;
    }
    case utnk_Unit: {
      IIOUnit* unit = UnitsTreeUnitOf(parent.Object);
      const auto port = static_cast<std::uint16_t>(entry.GetValue());
      data.Kind = utnk_Port;
      // A port node carries its unit as object; the port itself is known only from the ident.
      data.Object = parent.Object;
      data.Ident = UnitsTreeIdent(parent.Ident.GetDevice(), parent.Ident.GetUnit(), port);
      if (unit) data.Text = unit->GetInterfaceName(port);
      // Only kind 3 goes down to signals. In the device trees of kinds 1 and 2 the ports are the
      // last level, so no lists are built for them.
      if (FDisplayKind == 3)
        ListPortSignals(parent.Device, UnitsTreePortIdent(data.Ident), data.Children);
      break;
    }
    case utnk_Port: {
      data.Kind = utnk_Signal;
      // A signal keeps the ident of its port, so a drag from it names that port.
      data.Ident = parent.Ident;
      data.Object = entry.GetMPObject();
      if (data.Object)
        data.Text = Platform::FormatW(L"%s: %s", data.Object->GetHWLabel().c_str(),
                                      UnitsTreeNameOf(data.Object).c_str());
      break;
    }
    default:
      break;
  }
}

// Fills the second column of kind 6 and marks the node as connected. A free port leaves Object and
// ConnectedIdent as Reset made them.
void TQRBUnitsTree::SetPortConnection(TUnitTreeNodeData& data) {
  IIOUnit* unit = UnitsTreeUnitOf(FRoot.Object);
  std::uint32_t peerPort = 0;
  IIOUnit* peer = unit ? unit->GetPeerAtPort(data.Ident.GetPort(), peerPort) : nullptr;
  if (!peer) {
    data.ConnectedText.clear();
    return;
  }
  IMPObject* model = peer->AsMPO();
  // From here on, the node's object is the unit at the other end, not the one whose ports are
  // listed.
  data.Object = model;
  data.ConnectedIdent = UnitsTreeIdent(data.Ident.GetDevice(), UnitsTreeUnitID(peer),
                                       static_cast<std::uint16_t>(peerPort));
  // A peer named Box with interface In 1 and location Hall reads "Box.In 1 (Hall)"; at the default
  // location it stays "Box.In 1".
  data.ConnectedText = peer->GetUnitName() + L"." + peer->GetInterfaceName(peerPort);
  // The location only where it is not the project's default one.
  Bo_ns::IItemIDProvider* location = model->GetReferencedProvider(L"LocationID");
  Mpd_ns::IMPProject* project = model->GetProject();
  Mpd_ns::IIDProviderCollection* global = project ? project->GetIDProviderCollection() : nullptr;
  Bo_ns::IItemIDProvider* standard =
      global ? global->GetStaticProvider(kUnitsTreeLocationIDType) : nullptr;
  // Identity is compared through AsObject. If no default location is known, a location that is set
  // is shown.
  if (!location || (standard && location->AsObject() == standard->AsObject())) return;
  const std::wstring text = model->AsPM()->GetPropertyText(L"LocationID", nullptr, L"");
  if (!text.empty()) data.ConnectedText += L" (" + text + L")";
}

void TQRBUnitsTree::VSTIOUnitsInitChildren(PVirtualNode node, std::uint32_t& childCount) {
  TUnitTreeNodeData* data = NodeData(node);
  // The count is taken from the list made when the node itself was initialised, so expanding a
  // node does not query the model for it again.
  childCount = data ? data->Children.Count() : 0;
}

void TQRBUnitsTree::VSTIOUnitsFreeNode(PVirtualNode node) {
  if (!node) return;
  delete NodeData(node);
  node->Data = nullptr;
}

void TQRBUnitsTree::VSTIOUnitsGetText(PVirtualNode node, int column, std::wstring& text) const {
  const TUnitTreeNodeData* data = NodeData(node);
  if (!data) return;
  // Each column but the second shows the node's own text.
  text = column == 1 ? data->ConnectedText : data->Text;
}

// ---- selection

void TQRBUnitsTree::VSTIOUnitsChange(PVirtualNode node) {
  // Listeners get null when nothing is selected, or when the node is no longer the selected one.
  TUnitTreeNodeData* data = node && VSTIOUnits->IsSelected(node) ? NodeData(node) : nullptr;
  if (FOnNodeChange) FOnNodeChange(this, data);
}

void TQRBUnitsTree::VSTIOUnitsEnter() { VSTIOUnitsChange(Selected()); }

// ---- drag start

void TQRBUnitsTree::VSTIOUnitsDragAllowed(PVirtualNode node, int, bool& allowed) {
  TUnitTreeNodeData* data = NodeData(node);
  // A unit node keeps the tree's answer.
  if (!data || data->Kind == utnk_Unit) return;
  // FRoot.Object holds a unit only in kinds 3, 4 and 6, so drags start from these displays alone,
  // and only with a controller to carry out the edit.
  allowed = FEditController && UnitsTreeUnitOf(FRoot.Object);
}

Qrbobjedit::TQRBEditCtrlDragObject* TQRBUnitsTree::VSTIOUnitsStartDrag() {
  return PrepareDragObject();
}

// Loads both edit objects from the selected node. Without one, the drag object is returned as it
// was last loaded.
TQRBUnitDragCtrlObj* TQRBUnitsTree::PrepareDragObject() {
  TUnitTreeNodeData* data = GetSelectedNodeData();
  if (!data) return FDragObject.get();
  TQRBUnitDragCtrlObj& drag = *FDragObject;
  drag.Part = nullptr;
  drag.Mode = 0;
  // The destination is the unit at the other end and the source is the dragged port: a drag moves
  // the far end of the connection. An unconnected port gives a destination with unit 0, which
  // ChooseDropPair refuses.
  FDstIdent = UnitsTreePortIdent(data->ConnectedIdent);
  FSrcIdent = UnitsTreePortIdent(data->Ident);
  drag.SetDstIdent(FDstIdent);
  drag.SetSrcIdent(FSrcIdent);
  drag.Kind = uet_Unkown;
  // Marks the pair as not yet tested, so the first move over a node puts a question to the
  // controller. The copy below takes this state along.
  drag.Result = uer_UnknownResult;
  drag.Value = -1;
  FEditObject->CopyEdit(drag);
  return FDragObject.get();
}

// ---- drag over and drop

PVirtualNode TQRBUnitsTree::NodeAt(const QPoint& point) const {
  const QModelIndex index = VSTIOUnits->indexAt(point);
  return index.isValid() ? VSTIOUnits->NodeFromIndex(index) : nullptr;
}

// Turns a drag and a target node into the test kind, the edit kind and the ident to put in; false
// means that nothing can be dropped there. Nothing is changed here, so a drop can repeat the
// choice and compare it with the tested one.
bool TQRBUnitsTree::ChooseDropPair(TQRBUnitDragCtrlObj& source, TUnitTreeNodeData& target,
                                   TDropPair& pair) {
  IBaseDevice* device = target.Device;
  if (!device) return false;
  IIOUnit* targetUnit = UnitsTreeUnitOf(target.Object);
  // The tree's own drag, moving the far end kept in FDstIdent. Say port 1 is joined to port 2 of
  // P. Dropped on free port 3, that port is joined to P instead. Dropped on port 3 joined to port
  // 4 of Q, the two trade places: 3 goes to P and 1 to Q.
  if (&source == FDragObject.get()) {
    IIOUnit* connected = FDstIdent.unit ? device->GetIOUnit(FDstIdent.unit) : nullptr;
    if (!connected) return false;
    if (!target.Object) {
      pair = {uet_ReConnectUnitAccept, uet_ReConnectUnit, UnitsTreePortIdent(target.Ident), false};
      return true;
    }
    if (targetUnit && targetUnit != connected) {
      pair = {uet_SwapUnitsAccept, uet_SwapUnits, UnitsTreePortIdent(target.Ident), false};
      return true;
    }
    // The target leads to the same unit as the dragged port, or its object is no unit at all.
    return false;
  }
  const TUnitItemIdent& destination = source.GetDstIdent();
  IIOUnit* destinationUnit = destination.unit ? device->GetIOUnit(destination.unit) : nullptr;
  // A drag from another control. A disconnection is kept out of this block because it needs the
  // target as destination and is handled at the end.
  if (destinationUnit && source.Kind != uet_DisconnectUnit) {
    std::uint32_t peerPort = 0;
    IIOUnit* peer = destinationUnit->GetPeerAtPort(destination.port, peerPort);
    // The dragged unit is already joined to the unit shown here, so its connection can be moved to
    // another port of this unit.
    if (peer && peer == UnitsTreeUnitOf(FRoot.Object) && source.Kind == uet_ReConnectUnitAccept) {
      // A swap names the target port of this unit as source, as the tree's own drags do: the
      // controller swaps the units at the two ends of the destination and the source.
      if (targetUnit)
        pair = {uet_SwapUnitsAccept, uet_SwapUnits, UnitsTreePortIdent(target.Ident), false};
      else
        pair = {uet_ReConnectUnitAccept, uet_ReConnectUnit, UnitsTreePortIdent(target.Ident), false};
      return true;
    }
    // The dragged port is still free, so a plain connection to the target port is proposed.
    if (!peer && source.Kind == uet_ConnectUnitAccept) {
      pair = {uet_ConnectUnitAccept, uet_ConnectUnit, UnitsTreePortIdent(target.Ident), false};
      return true;
    }
  }
  // Here the target port itself is the connection to cut, hence asDestination is true: the
  // controller reads the destination for this kind.
  if ((source.Kind == kUnitsTreeUnitDropKind || source.Kind == uet_DisconnectUnit) && targetUnit) {
    pair = {uet_DisconnectUnitAccept, uet_DisconnectUnit, UnitsTreePortIdent(target.Ident), true};
    return true;
  }
  return false;
}

bool TQRBUnitsTree::EditObjectHolds(const TDropPair& pair) const {
  // FEditObject serves as a memory of the last test. It holds for a pair if kind and ident agree
  // and an answer has come in.
  const TQRBUnitDragCtrlObj& edit = *FEditObject;
  // Either kind fits, since an accepted test is moved on from the test kind to the edit kind,
  // while a refused one keeps the test kind.
  if (edit.Kind != pair.edit && edit.Kind != pair.test) return false;
  if (edit.Result == uer_UnknownResult) return false;
  // The ident getters are not const; the two are only compared here.
  auto& self = const_cast<TQRBUnitDragCtrlObj&>(edit);
  return (pair.asDestination ? self.GetDstIdent() : self.GetSrcIdent()) == pair.ident;
}

void TQRBUnitsTree::VSTIOUnitsDragOver(Qrbobjedit::TQRBEditCtrlDragObject* source,
                                       TUnitsTreeDragState state, const QPoint& point,
                                       bool& accept) {
  accept = false;
  auto* drag = dynamic_cast<TQRBUnitDragCtrlObj*>(source);
  // A drag from elsewhere is copied once on entry. The tree's own drag needs no copy, as
  // PrepareDragObject has made it already.
  if (drag && drag != FDragObject.get() && state == utdsEnter) {
    FEditObject->CopyEdit(*drag);
    // What the drag carries was answered elsewhere: this tree asks again.
    FEditObject->Result = uer_UnknownResult;
  }
  TUnitTreeNodeData* target = NodeData(NodeAt(point));
  if (!drag || !target || !FEditController) return;
  TDropPair pair;
  if (!ChooseDropPair(*drag, *target, pair)) {
    // Nothing here to drop on: a drop now is refused.
    FEditObject->Result = uer_UnknownResult;
    return;
  }
  // Moves come in a stream over the same node, so an answer at hand is used again, be it yes or
  // no, and the controller is asked once per node and pair.
  if (EditObjectHolds(pair)) {
    accept = FEditObject->Kind == pair.edit && FEditObject->Result == uer_Accepted;
    return;
  }
  // Kind, result and ident must all be set before the call, since the controller reads them from
  // this object and writes its answer back into it.
  FEditObject->Kind = pair.test;
  FEditObject->Result = uer_UnknownResult;
  if (pair.asDestination) FEditObject->SetDstIdent(pair.ident);
  else FEditObject->SetSrcIdent(pair.ident);
  FEditController->OnEditCB(FEditObject.get(), nullptr);
  if (FEditObject->Result == uer_Accepted) {
    // Arms the object for the drop: from now on it holds the edit itself, which VSTIOUnitsDragDrop
    // can hand over unchanged.
    FEditObject->Kind = pair.edit;
    accept = true;
  } else if (FEditObject->Result == uer_UnknownResult) {
    // A test that nobody answered counts as refused, so that it is not asked again here.
    FEditObject->Result = uer_NotAccepted;
  }
}

void TQRBUnitsTree::VSTIOUnitsDragDrop(Qrbobjedit::TQRBEditCtrlDragObject* source,
                                       const QPoint& point) {
  auto* drag = dynamic_cast<TQRBUnitDragCtrlObj*>(source);
  TUnitTreeNodeData* target = NodeData(NodeAt(point));
  if (!drag || !FEditController || !target) return;
  // Only the edit that the last test over this very node accepted runs.
  TDropPair pair;
  // The pair is worked out afresh for the node under the drop. If it is not the one last tested,
  // or the test was refused, nothing runs.
  if (!ChooseDropPair(*drag, *target, pair) || !EditObjectHolds(pair) ||
      FEditObject->Kind != pair.edit || FEditObject->Result != uer_Accepted)
    return;
  FEditController->OnEditCB(FEditObject.get(), nullptr);
  // The node data still shows the old connections after a successful edit, so the tree is rebuilt.
  // A failed edit leaves it as it is.
  if (FEditObject->Result == uer_Success) Refresh();
}

}  // namespace Unitslink_ns
