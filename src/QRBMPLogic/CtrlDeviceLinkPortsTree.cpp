/*
 * Builds a tree of the active project's devices, their linkable units and the ports of each unit,
 * and filters it down to ports that can be an end of a new audio link. Setup stores the filter and
 * rebuilds the list, FillChildList makes the nodes of a level from the kind of the parent node,
 * and IsElementVisible judges a node against the stored filter. Project and device links are
 * cached in data_ and taken anew from the context at each fill. The tree owns its nodes: ClearList
 * moves them to retired_, and UpdateObjectsList frees them after the rebuild.
 */
#include "QRBMPLogic/CtrlDeviceLinkPortsTree.h"

#include "QRBData/BaseObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/DeviceLink.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Project/MPAppBase.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/IQRBApp.h"

namespace Mp_ctrls {

TCtrlPortNodeData::TCtrlPortNodeData() : Bo_ns::IQRBClass(&CLSID_TCtrlPortNodeData) {}

TCtrlPortNodeData::TCtrlPortNodeData(const TPortNodeData& data)
    : Bo_ns::IQRBClass(&CLSID_TCtrlPortNodeData), TPortNodeData(data) {}

// The held object is shared, not duplicated: both nodes point at the same device or unit
// afterwards. The class identity in the IQRBClass base is not part of the copy.
void TCtrlPortNodeData::CopyFrom(const TCtrlPortNodeData& other) {
  object_ = other.object_;
  static_cast<TPortNodeData&>(*this) = static_cast<const TPortNodeData&>(other);
}

// Compares by content instead of address, so a node made by a rebuild equals the one it replaces.
// The text counts as well, so a renamed device no longer matches its earlier node. Null or an
// element of another class gives false.
bool TCtrlPortNodeData::IsSameObject(Bo_ns::IQRBEditObject* other) {
  auto* node = other ? dynamic_cast<TCtrlPortNodeData*>(other) : nullptr;
  return node && node->kind == kind && node->object_ == object_ && node->audioID == audioID &&
         node->text == text;
}

bool TCtrlPortNodeData::Assign(Bo_ns::IQRBClass* other) {
  if (auto* node = other ? dynamic_cast<TCtrlPortNodeData*>(other) : nullptr) CopyFrom(*node);
  return false;
}

Bo_ns::IQRBClass* TCtrlPortNodeData::Clone() {
  // Through the class broker where the class is registered there.
  Bo_ns::TQRBClassBroker* broker = Bo_ns::FindQRBClassBroker();
  Bo_ns::TQRBClassInfo* info = GetClassInfo();
  Bo_ns::IQRBClass* made = broker && broker->IsRegistered(&CLSID_TCtrlPortNodeData)
                               ? broker->Create(&CLSID_TCtrlPortNodeData, nullptr, info, false)
                               : nullptr;
  auto* copy = made ? dynamic_cast<TCtrlPortNodeData*>(made) : nullptr;
  // An object from the broker that is not of this class cannot be used, so it is deleted and a
  // plain node takes its place. When the broker gave nothing, the delete acts on null and does
  // nothing.
  if (!copy) {
    delete made;
    copy = new TCtrlPortNodeData();
  }
  copy->Assign(this);
  return copy;
}

}  // namespace Mp_ctrls

namespace Qrbobjedit {

namespace {

using Mp_ctrls::TCtrlPortNodeData;

constexpr std::uint32_t kPortsTreeProjectNotify = 1076;
constexpr Platform::WParam kPortsTreeIDGone = 5;
// The two sides of a port share one audio ID apart from this bit, which is set for the output and
// clear for the input.
constexpr std::uint32_t kPortsTreeOutputBit = 0x8000u;

TQRBEditControllerBase* CreatePortsTree(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerDeviceLinkPortsTree(container, init);
}

const bool portsTreeRegistered = RegisterDeviceLinkPortsTreeController();

// The device number is the top byte: 0x03008005 gives device 3, and its set bit 15 makes it an
// output.
std::uint32_t PortsTreeDeviceOf(std::uint32_t audioID) { return audioID >> 24; }
bool PortsTreeIsOutput(std::uint32_t audioID) { return (audioID & kPortsTreeOutputBit) != 0; }

// Gives null for a null element as well as for one of another class, so a caller needs only one
// check.
TCtrlPortNodeData* PortsTreeNodeOf(Bo_ns::IQRBEditObject* element) {
  return element ? dynamic_cast<TCtrlPortNodeData*>(element) : nullptr;
}

}  // namespace

bool RegisterDeviceLinkPortsTreeController() {
  return RegisterControllerClass(kCtrlTypeDeviceLinkPortsTree, &CreatePortsTree);
}

TEditControllerDeviceLinkPortsTree::TEditControllerDeviceLinkPortsTree(IQRBEC_Container* container,
                                                                       TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init),
      data_(std::make_unique<TEditControllerDeviceLinkPortsTreeData>()) {
  (void)portsTreeRegistered;
  // The tree records no undo steps of its own.
  SetUndoActions(TECActionIDs{});
  // The window asks for the project notification, through which DoHandleECMsg learns about the
  // chosen audio ID. dispatchWindow_ is set only when the request succeeded, so a non-zero value
  // means that there is a registration to undo.
  if (Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp()) {
    const auto window = static_cast<Qrbapp::WindowHandle>(GetWindowHandle());
    if (window && app->SetMessageDispatching(kPortsTreeProjectNotify, window, true, true))
      dispatchWindow_ = GetWindowHandle();
  }
}

// Dispatching ends first, so that no notification is sent for a controller being torn down. The
// lists are cleared here because a virtual call from the base destructor would no longer reach
// this class's ClearList. retired_ comes last, since ClearList puts nodes into it.
TEditControllerDeviceLinkPortsTree::~TEditControllerDeviceLinkPortsTree() {
  ReleaseDispatching();
  ClearObjectLists();
  retired_.clear();
}

// Unregisters the very handle that was registered, whatever GetWindowHandle returns by now.
// Setting it to 0 makes a second call do nothing.
void TEditControllerDeviceLinkPortsTree::ReleaseDispatching() {
  if (!dispatchWindow_) return;
  if (Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp())
    app->SetMessageDispatching(kPortsTreeProjectNotify,
                               static_cast<Qrbapp::WindowHandle>(dispatchWindow_), false, false);
  dispatchWindow_ = 0;
}

bool TEditControllerDeviceLinkPortsTree::Setup(std::uint32_t kind, std::uint32_t excludedDevice,
                                               std::int32_t linkKind, Mpd_ns::IAudioID* chosen,
                                               bool force) {
  if (GetEditMode() != cmEdit) return false;
  TEditControllerDeviceLinkPortsTreeData& data = *data_;
  // Stored on each call in edit mode but left out of the comparison below. A call that differs
  // only in the chosen ID therefore returns false and keeps the list, unless force is set. The
  // tree keeps the pointer and not the value, so the object must stay alive while it is set here.
  data.chosen = chosen;
  const bool changed =
      data.kind != kind || data.excludedDevice != excludedDevice || data.linkKind != linkKind;
  data.kind = kind;
  data.excludedDevice = excludedDevice;
  data.linkKind = linkKind;
  if (!changed && !force) return false;
  TECGUILockScope lock(*this);
  UpdateObjectsList();
  return true;
}

// Returns true even with no project open; out is then null.
bool TEditControllerDeviceLinkPortsTree::GetDefaultContext(Bo_ns::IBlockObject*& out,
                                                           TQRBEditControllerBase*) {
  auto* app = dynamic_cast<Mpd_ns::IQRBMPAppBase*>(Qrbapp::GetProcessQRBApp());
  Mpd_ns::IMPProject* project = app ? app->GetActiveProject() : nullptr;
  out = project ? project->AsMPO()->AsBO() : nullptr;
  return true;
}

// Both pointers come from the current context and are borrowed, not owned. A context that is no
// project clears them together, after which FillChildList adds nothing and IsElementVisible hides
// everything.
bool TEditControllerDeviceLinkPortsTree::UpdateContextData() {
  Bo_ns::IBlockObject* context = GetContext();
  auto* project = context ? dynamic_cast<Mpd_ns::IMPProject*>(context) : nullptr;
  Mpd_ns::IDeviceLinks* links = project ? Mpd_ns::TDeviceLinks::OfProject(project) : nullptr;
  const bool changed = project != data_->project || links != data_->deviceLinks;
  data_->project = project;
  data_->deviceLinks = links;
  return changed;
}

bool TEditControllerDeviceLinkPortsTree::InitContext(TQRBEditControllerBase*) {
  UpdateContextData();
  return true;
}

void TEditControllerDeviceLinkPortsTree::InitOptions() {
  TEditControllerMPBOBase::InitOptions();
  TECOptions options = GetOptions();
  options.Include(eco_TreeList);
  options.Include(eco_OwnedObjects);
  SetOptions(options);
}

std::wstring TEditControllerDeviceLinkPortsTree::GetElementText(Bo_ns::IQRBEditObject* element,
                                                                std::int32_t) {
  TCtrlPortNodeData* node = PortsTreeNodeOf(element);
  return node ? node->GetText() : std::wstring(L"<NO Link Data>");
}

// The parent's kind picks what is listed: no parent gives devices, a device gives its units, a
// unit gives its ports, and a port gives nothing, which ends the tree. The nodes go into the list
// and come back through ClearList, so none is freed here.
void TEditControllerDeviceLinkPortsTree::FillChildList(Bo_ns::TObjectsList* list,
                                                       Bo_ns::TListObject* parent,
                                                       std::uint16_t level) {
  UpdateContextData();
  TEditControllerDeviceLinkPortsTreeData& data = *data_;
  if (!list || !data.project || !data.deviceLinks) return;
  auto add = [list](TCtrlPortNodeData* node) {
      // The cast picks the edit-object base among the node's several bases, because the entry is
      // read back through TryGetEditObject.
      list->Add(Bo_ns::TListObject(static_cast<Bo_ns::IQRBEditObject*>(node), 0, node->GetText().c_str()));
  };
  TCtrlPortNodeData* parentNode = parent ? PortsTreeNodeOf(parent->TryGetEditObject()) : nullptr;
  if (level == 0 || !parentNode) {
    Mpd_ns::TMPObjectVec* devices = data.project->GetNetDevices();
    for (std::uint32_t i = 0; devices && i < devices->Size(); ++i) {
      Bo_ns::IBlockObject* object = devices->GetByIndex(i);
      auto* device = object ? dynamic_cast<Mpd_ns::IBaseDevice*>(object) : nullptr;
      if (!device) continue;
      auto* node = new TCtrlPortNodeData();
      node->kind = Mp_ctrls::kPortNodeDevice;
      node->SetObject(object);
      // Only the low byte of the ID fits the device field. ID 5 becomes 0x05000000, which
      // IsElementVisible shifts back to 5 for the comparison with the excluded device.
      node->audioID = (object->GetID() & 0xFFu) << 24;
      node->text = device->AsMPO()->AsEO() ? device->AsMPO()->AsEO()->GetName() : std::wstring();
      add(node);
    }
    return;
  }
  if (parentNode->kind == Mp_ctrls::kPortNodeDevice) {
    auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(parentNode->GetObject());
    Bo_ns::TObjectsList units;
      data.deviceLinks->ListLinkableUnits(device, units);
      for (auto it = units.Begin(); it != units.End(); ++it) {
      Bo_ns::IBlockObject* unit = it->IsAddedAs(typeid(Bo_ns::IBlockObject)) ? it->GetObject<Bo_ns::IBlockObject>() : nullptr;
      if (!unit) continue;
      auto* node = new TCtrlPortNodeData();
      node->kind = Mp_ctrls::kPortNodeLinkObject;
      node->SetObject(unit);
      data.deviceLinks->GetUnitText(unit, node->text);
      add(node);
    }
    return;
  }
  if (parentNode->kind == Mp_ctrls::kPortNodeLinkObject) {
    auto* unit = dynamic_cast<Mpd_ns::TIOUnit*>(parentNode->GetObject());
    const std::uint32_t count = data.deviceLinks->GetPortCount(parentNode->GetObject());
    // Index 0 asks for the input and a later index for the output, so a count of 2 yields one of
    // each.
    for (std::uint32_t i = 0; i < count; ++i) {
      // The input first.
      const Mpd_ns::TDLPort port = data.deviceLinks->GetPort(unit, i == 0);
      if (port.kind == Mp_ctrls::kPortNodeOther) continue;
      auto* node = new TCtrlPortNodeData();
      node->kind = port.kind;
      node->audioID = port.audioID;
      node->text = port.text;
      // A port node holds its unit, so IsSameObject tells the ports of one unit apart by kind,
      // audio ID and text.
      node->SetObject(parentNode->GetObject());
      add(node);
    }
  }
}

// The node pointer is read before ReleaseObject makes the entry let go of it. The node then lives
// on in retired_, so that pointers held by the selection stay valid during a rebuild.
void TEditControllerDeviceLinkPortsTree::ClearList(Bo_ns::TObjectsList* list) {
  if (!list) return;
  for (auto it = list->Begin(); it != list->End(); ++it) {
    TCtrlPortNodeData* node = PortsTreeNodeOf(it->TryGetEditObject());
    it->ReleaseObject();
    if (node) retired_.emplace_back(node);
  }
  list->Clear();
}

void TEditControllerDeviceLinkPortsTree::UpdateObjectsList() {
  TEditControllerMPBOBase::UpdateObjectsList();
  // Only now are the old nodes freed; doing it before the base has rebuilt the lists would leave
  // the selection with pointers to deleted nodes.
  retired_.clear();
}

bool TEditControllerDeviceLinkPortsTree::IsElementVisible(Bo_ns::IQRBEditObject* element) {
  TCtrlPortNodeData* node = PortsTreeNodeOf(element);
  TEditControllerDeviceLinkPortsTreeData& data = *data_;
  if (!node || !data.project || !data.deviceLinks) return false;
  if (node->kind == Mp_ctrls::kPortNodeDevice)
    return PortsTreeDeviceOf(node->audioID) != data.excludedDevice;
  // A unit is shown even when both its ports are filtered out.
  if (node->kind == Mp_ctrls::kPortNodeLinkObject) return true;
  if (node->kind >= Mp_ctrls::kPortNodeOther) return false;
  const std::uint32_t id = node->audioID;
  const bool output = PortsTreeIsOutput(id);
  // The filter kind is a bit mask: 2 lets outputs through, 4 lets inputs through, and 6 would
  // admit both.
  bool candidate = output && (data.kind & kPortsChooseOutput) != 0;
  if (!output && (data.kind & kPortsChooseInput) != 0) {
    // Without a chosen source the value 0 is passed on, and the device links decide whether they
    // accept it.
    const std::uint32_t source = data.chosen ? data.chosen->GetValue() : 0;
    candidate = data.deviceLinks->AcceptsLinkSource(id, node->kind, source, data.linkKind);
  }
  // The device test and the free-port test apply to both directions. With outputs offered and
  // device 3 excluded, 0x03008001 is refused by its top byte, while 0x04008001 passes if no link
  // starts there.
  const bool result = candidate && PortsTreeDeviceOf(id) != data.excludedDevice;
  if (output) return result && data.deviceLinks->FindLinkBySource(id) == nullptr;
  return result && data.deviceLinks->FindLinkByTarget(id) == nullptr;
}

// Takes the ID of either side, since the output bit is set for one lookup and cleared for the
// other: 0x02000001 and 0x02008001 both test source 0x02008001 and target 0x02000001. ID 0 gives
// false.
bool TEditControllerDeviceLinkPortsTree::IsLinkedBothWays(std::uint32_t audioID) {
  if (!data_->deviceLinks || audioID == 0) return false;
  const std::uint32_t out = audioID | kPortsTreeOutputBit;
  const std::uint32_t in = audioID & ~kPortsTreeOutputBit;
  return data_->deviceLinks->FindLinkBySource(out) && data_->deviceLinks->FindLinkByTarget(in);
}

Platform::LResult TEditControllerDeviceLinkPortsTree::DoHandleECMsg(std::uint32_t message,
                                                                    Platform::WParam wParam,
                                                                    Platform::LParam lParam) {
  // The address in lParam is compared and not dereferenced. When it is the chosen ID, EmptyAudioID
  // replaces it, so that IsElementVisible no longer reads through the old pointer.
  if (message == kPortsTreeProjectNotify) {
    // The application's own broadcast: not handed back to it.
    if (wParam == kPortsTreeIDGone && data_->chosen &&
        reinterpret_cast<Mpd_ns::IAudioID*>(lParam) == data_->chosen)
      data_->chosen = Mpd_ns::EmptyAudioID;
    return 0;
  }
  return TEditControllerMPBOBase::DoHandleECMsg(message, wParam, lParam);
}

}  // namespace Qrbobjedit
