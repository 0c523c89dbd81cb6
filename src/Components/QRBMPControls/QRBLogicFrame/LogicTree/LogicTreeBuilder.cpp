/*
 * Builds the tree of logic sources for one device or for all devices, and marks which nodes fit
 * the destination's logic ID. DoBeginTask copies the frame's data and prepares the project for
 * reading, TaskRunLoop lays out the nodes depth first and then filters them, and DoEndTask hands
 * the finished root to the frame; DoCancelTask throws it away instead. A node's kind drives
 * everything: it decides how many children the node gets, how they are filled and whether the
 * filter treats it as a signal or a group. The lists of key carriers are cached for one build, so
 * that counting rows and filling them agree.
 */
#include "Components/QRBMPControls/QRBLogicFrame/LogicTree/LogicTreeBuilder.h"

#include "Platform/Dispatcher.h"
#include "Platform/Format.h"
#include "QRBData/BaseObject.h"
#include "QRBData/EditObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOLogic.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Mixer/CleanFeedBus.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Mixer/TalkbackIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/IQRBApp.h"

namespace QRBLogicFrame {

using namespace Mpd_ns;

// The first three root nodes, by index. Kind 0 is a leaf; the other two are groups that
// VSTInitChildren expands from the project's global data.
const TLSTableEntry kLogicTableA[3] = {
    {L"(none)", 0}, {L"Global Logics", 153}, {L"Global Resources", 151}};

// The fixed rows of a core device, shown after its key carriers and before its mixers. The row
// count 24 is also written out in VSTInitNode, VSTInitChildren and, as part of 27, in RootCount,
// so a new row must change those too. The kind selects the case that counts and fills the
// children; 25 is itself a signal.
const TLSTableEntry kLogicTableB[24] = {{L"Channel OFF", 25},
                                        {L"GPIs", 131},
                                        {L"GPIs", 133},
                                        {L"Logic Functions", 137},
                                        {L"System Functions", 140},
                                        {L"Mixer Functions", 141},
                                        {L"Logic Delays", 143},
                                        {L"Level Detects", 144},
                                        {L"Correlation Detects", 142},
                                        {L"Clock Logics", 168},
                                        {L"Generic for TFT", 155},
                                        {L"Clean Feeds", 145},
                                        {L"Fader Starts (Fader)", 148},
                                        {L"Fader Starts (Channel)", 134},
                                        {L"PFL (Fader)", 138},
                                        {L"PFL (Channel)", 136},
                                        {L"Fader Function (Fader)", 139},
                                        {L"Fader Function 1 (Channel)", 135},
                                        {L"Fader Function 2 (Channel)", 152},
                                        {L"Talkback Sources", 149},
                                        {L"Talkback Destinations", 150},
                                        {L"Selector Logics", 154},
                                        {L"Status Logics", 132},
                                        {L"Logic Ports", 169}};

// The fixed rows below a mixer. They mirror rows of kLogicTableB under other kinds, for example
// 158 for 141 and 159 for 145: the kinds there fill with exactly one mixer, those here with two or
// more, so a mixer's signals do not show twice.
const TLSTableEntry kLogicTableC[9] = {{L"Mixer Functions", 158},
                                       {L"Clean Feeds", 159},
                                       {L"Fader Starts (Fader)", 163},
                                       {L"Fader Starts (Channel)", 162},
                                       {L"PFL (Fader)", 161},
                                       {L"PFL (Channel)", 160},
                                       {L"Fader Function (Fader)", 165},
                                       {L"Fader Function 1 (Channel)", 164},
                                       {L"Fader Function 2 (Channel)", 166}};

// Maps a row to an output of the device's logic. The first 17 entries serve "System Functions" and
// the other 11 "Generic for TFT". Row 4 of the first group gives output 17, and row 0 of the
// second reads entry 17, which is output 10. Each output from 0 to 27 appears once.
const std::uint8_t kSystemFunctionTable[28] = {0,  1,  2,  3,  17, 18, 19, 20, 21, 22,
                                               23, 24, 4,  5,  25, 26, 27, 10, 11, 12,
                                               13, 14, 15, 16, 6,  7,  8,  9};

namespace {

// Devices of another kind get no rows: RootCount and VSTInitChildren return 0 for them.
constexpr std::uint8_t kDeviceKindCore = 7;

std::uint32_t MixerCount(IBaseDevice* device) {
  TMPObjectVec* mixers = device ? device->GetVirtualMixers() : nullptr;
  return mixers ? mixers->Size() : 0;
}

IVirtualMixer* MixerAt(IBaseDevice* device, std::uint32_t index) {
  TMPObjectVec* mixers = device ? device->GetVirtualMixers() : nullptr;
  return mixers && index < mixers->Size() ? dynamic_cast<IVirtualMixer*>(mixers->GetByIndex(index))
                                          : nullptr;
}

std::wstring LabelOf(Bo_ns::IBlockObject* object) {
  auto* model = dynamic_cast<IMPObject*>(object);
  return model ? model->AsPM()->GetPropertyText(L"Label", nullptr, L"") : std::wstring();
}

std::uint32_t SizeOf(Bo_ns::IBOBaseVector* vector) { return vector ? vector->Size() : 0; }

// Null for a missing vector or an index past its end, so callers can pass on a row number
// unchecked.
Bo_ns::IBlockObject* At(Bo_ns::IBOBaseVector* vector, std::uint32_t index) {
  return vector && index < vector->Size() ? vector->GetByIndex(index) : nullptr;
}

ILogicProviderID* Output(ILogicIDProviding* providing, std::uint32_t output) {
  return providing && output < providing->GetLogicProviderCount(0)
             ? providing->GetLogicProvider(output, 0)
             : nullptr;
}

ILogicProviderID* OutputOf(Bo_ns::IBlockObject* object, std::uint32_t output) {
  return Output(dynamic_cast<ILogicIDProviding*>(object), output);
}

// The leaf's logic ID names the provider's signal; its kind is the one given, or the provider's
// type for kind 0xFF.
void SetLeaf(TLSNodeData& data, ILogicProviderID* provider, std::uint8_t kind) {
  // Without a provider the node keeps the empty logic ID from its constructor, so the row still
  // exists and can still be named by DisplayName.
  data.kind = kind;
  if (!provider) {
    if (kind == 0xFF) data.kind = LOGIC_PROVIDER_NONE;
    return;
  }
  IMPObject* owner = provider->GetOwner();
  data.logicID = std::make_unique<TLogicID>(owner ? owner->AsBO() : nullptr, nullptr,
                                            std::wstring(), LOGICID_DETACHED);
  // The low byte of the device number goes into the top 8 bits and the first address below it:
  // device 3 with address 0x1234 gives 0x03001234. The address must fit in 24 bits to keep clear
  // of the device byte.
  const std::uint32_t device = DeviceNumberOf(provider->GetDevice()) & 0xFF;
  *data.logicID->GetValueRef() = (device << 24) | provider->GetFirstAddress();
  // The mask keeps the kind within 0 to 31, the range InitChildrenOf treats as leaves without
  // children.
  if (kind == 0xFF) data.kind = static_cast<std::uint8_t>(provider->GetType() & 31);
  IBaseDevice* source = provider->GetDevice();
  if (source) data.number = static_cast<std::uint16_t>(DeviceNumberOf(source));
}

// Whether the unit belongs to one of the device's mixers.
bool BelongsToAMixer(IBaseDevice* device, Bo_ns::IBlockObject* object) {
  auto* unit = dynamic_cast<IIOUnit*>(object);
  IVirtualMixerVirtualChild* child = unit ? unit->AsVirtualMixerChild() : nullptr;
  if (!child) return false;
  // Mixers are matched by their number, not by their position in the device's list.
  const std::uint8_t number = child->GetMixerNumber();
  for (std::uint32_t m = 0; m < MixerCount(device); ++m) {
    IVirtualMixer* mixer = MixerAt(device, m);
    if (mixer && mixer->GetMixerNumber() == number) return true;
  }
  return false;
}

// A unit's hardware label, a blank and its description; the description alone for a unit that
// gives no hardware label.
std::wstring UnitCarrierText(IMPObject* unit) {
  const std::wstring label = unit->GetHWLabel();
  const std::wstring description = unit->GetDescriptionText();
  return label.empty() ? description : label + L" " + description;
}

std::wstring DisplayName(TLSNodeData& data) { return data.logicID->GetDisplayName(false, false); }

std::uint32_t RedirectedCount(IMPRedirector* list) {
  // The count is signed; a negative one is taken as empty rather than turning into a huge unsigned
  // number.
  const std::int32_t count = list ? list->GetCount() : 0;
  return count > 0 ? static_cast<std::uint32_t>(count) : 0;
}

template <class T>
T* RedirectedAt(IMPRedirector* list, std::uint32_t index) {
  if (!list || index >= RedirectedCount(list)) return nullptr;
  return dynamic_cast<T*>(list->GetItem(static_cast<std::int32_t>(index)));
}

// The layer on the mixer's fader: the first of the fader's layers; null for a fader without one
// or a layer that is gone.
ILayer* LayerOnFader(IVirtualMixer* mixer, std::uint32_t index) {
  auto* fader = RedirectedAt<IFader>(mixer ? mixer->GetFaders() : nullptr, index);
  Bo_ns::IBOBaseVector* layers = fader ? fader->GetLayers() : nullptr;
  Bo_ns::IBlockObject* object = At(layers, 0);
  // The check stands before the cast because dynamic_cast reads the object, which must not happen
  // for a layer that is gone.
  if (!object || !Bo_ns::IBlockObject::IsBlockObject(object, "LayerOnFader")) return nullptr;
  return dynamic_cast<ILayer*>(object);
}

// The project's talkback members when its talkback system belongs to the device.
Bo_ns::IBOBaseVector* TalkbackMembersOf(IGlobalData* global, IBaseDevice* device) {
  ITalkbackSystem* system = global && device ? global->GetTalkbackSystem() : nullptr;
  if (!system || system->GetMatrixDevice() != device) return nullptr;
  ITalkbackMatrix* matrix = system->GetMatrix();
  IMPObjectVec* list = matrix ? matrix->GetMembers() : nullptr;
  Bo_ns::IBaseObjectVector* base = list ? list->GetBaseObjectVector() : nullptr;
  return base ? base->GetBOBaseVector() : nullptr;
}

Bo_ns::IBOBaseVector* SubscribersOf(Bo_ns::IBlockObject* resource) {
  auto* global = dynamic_cast<IGlobalResource*>(resource);
  return global ? global->GetSubscribers() : nullptr;
}

// The kind mask by which the device's logic source collector lists the inputs of a category:
// error inputs for "Status Logics", GPIO inputs for the second "GPIs", logic ports.
std::uint32_t InputLogicMaskOf(std::uint8_t kind) {
  switch (kind) {
    case kLSKindStatusLogics: return 0x8;
    case kLSKindGPIs: return 0x40000002;
    case kLSKindLogicPorts: return 0x20;
    default: return 0;
  }
}

// The device's logic source collector: its I/O configuration, which lists the input logics of
// its units in the device's unit order; null for a device without one.
IIOConfig* LogicSourceCollectorOf(IBaseDevice* device) { return device ? device->GetIOConfig() : nullptr; }

}  // namespace

// Never returns null, and the caller does not own the result. TQRBLogicLink compares against this
// pointer to tell an empty destination from a real one, so the object's identity matters, not just
// its value.
Mpd_ns::ILogicID* SharedEmptyLogicID() {
  static TLogicID none(0u, LOGICID_DETACHED);
  return EmptyLogicIDs[0] ? EmptyLogicIDs[0] : &none;
}

// Gives 0 when there is no device; SingleDevice likewise reads device ID 0 as none.
std::uint32_t DeviceNumberOf(IBaseDevice* device) {
  IMPObject* model = device ? device->AsMPO() : nullptr;
  return model ? model->AsBO()->GetID() : 0;
}

// ---- node data

TLSNodeData::TLSNodeData() : logicID(std::make_unique<TLogicID>(0u, LOGICID_DETACHED)) {}
TLSNodeData::~TLSNodeData() = default;

// ---- the builder

TQRBLogicTreeBuilder::TQRBLogicTreeBuilder(ILogicTreeHost* frame)
    : TQRBAsyncTaskBase(1, nullptr, L"AT_LOGICTREE"), frame_(frame), root_(std::make_unique<TLSNode>()) {
  // DoBeginTask copies the data again, so changes the frame makes between construction and start
  // still count.
  if (frame_) copy_ = frame_->GetTreeData();
}

TQRBLogicTreeBuilder::~TQRBLogicTreeBuilder() { Detach(); }

// With a frame, DoBeginTask replaces this data by the frame's own; without one, it stays in place
// for the run.
void TQRBLogicTreeBuilder::SetTreeData(const TLogicTreeData& data) { copy_ = data; }

// A fresh empty root takes the place of the one given away, because the other methods use root_
// without testing it for null.
std::unique_ptr<TLSNode> TQRBLogicTreeBuilder::TakeRoot() {
  std::unique_ptr<TLSNode> root = std::move(root_);
  root_ = std::make_unique<TLSNode>();
  return root;
}

void TQRBLogicTreeBuilder::DoBeginTask() {
  Qrbinfo_ns::TQRBFI trace(L"TQRBLogicTreeBuilder::DoBeginTask");
  if (!frame_) return;
  // Copied before the rebuild test, so the test sees the frame's current request. Without a
  // rebuild the frame gets no BeginBuild, and DoEndTask later sends it EndBuild alone.
  copy_ = frame_->GetTreeData();
  if (!copy_.rebuild) return;
  matchCache_.clear();
  evaluations_ = 0;
  // A running drag may carry a logic ID owned by a node of the tree about to be replaced, so it
  // ends first.
  frame_->DoEndDrag();
  // The destination is turned into a filter key once, here; the matching on the worker goes by
  // this key and does not go back to the destination pointer in copy_.
  filterKey_ = TLogicDestInfo(copy_.destination, false);
  filterText_ = filterKey_.GetText();
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  // Without an application object there is no dispatcher: the build runs all the same and just
  // posts no progress.
  progressTarget_ = app ? &app->GetDispatcher() : nullptr;
  PrepareCollectors();
  frame_->BeginBuild();
  root_ = std::make_unique<TLSNode>();
  carriers_.clear();
  mixerCarriers_.clear();
}

void TQRBLogicTreeBuilder::TaskRunLoop() {
  Qrbinfo_ns::TQRBFI trace(L"TQRBLogicTreeBuilder::TaskRunLoop");
  if (!copy_.rebuild) return;
  // The filter needs the finished layout, since a group's visibility follows from its descendants.
  // Both steps poll IsStopped and return early when the task is stopped.
  ExtractLogicSources();
  ApplyFilter(nullptr);
}

void TQRBLogicTreeBuilder::DoEndTask() {
  Qrbinfo_ns::TQRBFI trace(L"TQRBLogicTreeBuilder::DoEndTask");
  if (!frame_) return;
  // The flag is cleared before EndBuild receives the copy, so the frame learns that its request is
  // done. The tree is published first, which means EndBuild finds it in place.
  if (copy_.rebuild) {
    ClearNodeLists();
    copy_.rebuild = false;
    frame_->PublishTree(TakeRoot());
  }
  carriers_.clear();
  mixerCarriers_.clear();
  frame_->EndBuild(copy_);
}

void TQRBLogicTreeBuilder::DoCancelTask() {
  Qrbinfo_ns::TQRBFI trace(L"TQRBLogicTreeBuilder::DoCancelTask");
  // Nothing to undo when no rebuild was begun, or when DoEndTask has already cleared the flag. The
  // frame therefore hears CancelBuild just for a build that has not been published.
  if (!copy_.rebuild) return;
  ClearNodeLists();
  copy_.rebuild = false;
  root_ = std::make_unique<TLSNode>();
  carriers_.clear();
  mixerCarriers_.clear();
  if (frame_) frame_->CancelBuild();
}

// A device's logic source collector makes the device's stored unit order when it is missing:
// asked once here, on the main thread, it leaves the worker a project to read, not to write.
void TQRBLogicTreeBuilder::PrepareCollectors() {
  TMPObjectVec* all = copy_.project ? copy_.project->GetAllDevices() : nullptr;
  for (std::uint32_t i = 0; all && i < all->Size(); ++i)
    if (IIOConfig* collector = LogicSourceCollectorOf(dynamic_cast<IBaseDevice*>(all->GetByIndex(i)))) {
      // Called for its side effect: the mask is 0 and the list is dropped. The loop covers all of
      // the project's devices, also when the tree shows one.
      Bo_ns::TObjectsList none(nullptr, L"LogicSourceTreeNodeObjs");
      collector->ListPortSignals(TUnitItemIdent{}, 0, none);
    }
}

// ---- layout

IBaseDevice* TQRBLogicTreeBuilder::SingleDevice() {
  return copy_.project && copy_.deviceID ? copy_.project->GetDevice(copy_.deviceID) : nullptr;
}

// Number of root nodes, which must agree with how VSTInitNode reads a root index. With all devices
// it is the three fixed rows plus n - m devices: 5 devices of which 2 are base devices give 6.
// VSTInitNode takes them from the front of the full list, so the last m entries get no node.
std::uint32_t TQRBLogicTreeBuilder::RootCount() {
  if (copy_.flags & kLTFlagAllDevices) {
    if (!copy_.project) return 3;
    TMPObjectVec* all = copy_.project->GetAllDevices();
    TMPObjectVec* base = copy_.project->GetBaseDevices();
    const std::uint32_t n = all ? all->Size() : 0, m = base ? base->Size() : 0;
    return n >= m ? 3 + n - m : 3;
  }
  IBaseDevice* device = SingleDevice();
  // Without a core device the tree is empty, even without the three global rows.
  if (!device || device->GetDeviceKind() != kDeviceKindCore) return 0;
  // 27 is the 3 rows of kLogicTableA plus the 24 of kLogicTableB. With 4 carriers and 2 mixers the
  // root has 33 nodes.
  return static_cast<std::uint32_t>(CarriersOf(device).size()) + MixerCount(device) + 27;
}

// The device's key carriers over all mixers: its units that carry keys in list order, the
// collector of its virtual keys when it holds keys, then its TFT views that carry keys in the
// scheme's order.
const std::vector<TQRBLogicTreeBuilder::TCarrier>& TQRBLogicTreeBuilder::CarriersOf(
    IBaseDevice* device) {
  // The list is made at the first request and then reused, so the row count and the rows
  // themselves come from the same entries. A null device gets an empty list.
  auto found = carriers_.find(device);
  if (found != carriers_.end()) return found->second;
  std::vector<TCarrier>& list = carriers_[device];
  if (!device) return list;
  TMPObjectVec* units = device->GetIOUnits();
  for (std::uint32_t i = 0; units && i < units->Size(); ++i) {
    auto* unit = dynamic_cast<IIOUnit*>(units->GetByIndex(i));
    IKeyCarrier* carrier = unit ? unit->AsKeyCarrier() : nullptr;
    auto* model = dynamic_cast<IMPObject*>(unit);
    // A carrier without keys is left out here rather than shown as an empty group, which also
    // keeps it out of the row count.
    if (!carrier || !model || carrier->GetKeyCount() == 0) continue;
    TCarrier entry;
    entry.carrier = carrier;
    entry.object = model;
    entry.kind = kLSKindUnitKeys;
    entry.number = static_cast<std::uint16_t>(model->AsBO()->GetID());
    entry.text = UnitCarrierText(model);
    list.push_back(std::move(entry));
  }
  if (IKeyCarrier* keys = device->GetVirtualKeysCarrier(); keys && keys->GetKeyCount() != 0) {
    TCarrier entry;
    entry.carrier = keys;
    entry.object = keys->AsMPO();
    entry.kind = kLSKindVirtualKeys;
    entry.text = L"Virtual Keys";
    list.push_back(std::move(entry));
  }
  ITFTScheme* scheme = device->GetTFTScheme();
  Bo_ns::IBOBaseVector* views = scheme ? scheme->GetViews() : nullptr;
  for (std::uint32_t i = 0; views && i < views->Size(); ++i) {
    auto* view = dynamic_cast<ITFTView*>(views->GetByIndex(i));
    IKeyCarrier* carrier = view ? view->AsKeyCarrier() : nullptr;
    IMPObject* model = view ? view->AsMPO() : nullptr;
    if (!carrier || !model || carrier->GetKeyCount() == 0) continue;
    TCarrier entry;
    entry.carrier = carrier;
    entry.object = model;
    entry.kind = kLSKindTFTKeys;
    entry.number = static_cast<std::uint16_t>(model->AsBO()->GetID());
    entry.text = model->AsEO()->GetName();
    list.push_back(std::move(entry));
  }
  return list;
}

// The key carriers of one mixer: the device's units of the mixer's number that carry keys, in
// list order, then the mixer's virtual keys when they hold keys.
const std::vector<TQRBLogicTreeBuilder::TCarrier>& TQRBLogicTreeBuilder::MixerCarriersOf(
    IBaseDevice* device, IVirtualMixer* mixer) {
  // Cached by mixer alone; the device is used just to find the units when the list is first made.
  auto found = mixerCarriers_.find(mixer);
  if (found != mixerCarriers_.end()) return found->second;
  std::vector<TCarrier>& list = mixerCarriers_[mixer];
  if (!device || !mixer) return list;
  const std::uint8_t number = mixer->GetMixerNumber();
  TMPObjectVec* units = device->GetIOUnits();
  for (std::uint32_t i = 0; units && i < units->Size(); ++i) {
    auto* unit = dynamic_cast<IIOUnit*>(units->GetByIndex(i));
    IKeyCarrier* carrier = unit ? unit->AsKeyCarrier() : nullptr;
    auto* model = dynamic_cast<IMPObject*>(unit);
    IVirtualMixerVirtualChild* child = unit ? unit->AsVirtualMixerChild() : nullptr;
    if (!carrier || !model || !child || child->GetMixerNumber() != number || carrier->GetKeyCount() == 0)
      continue;
    TCarrier entry;
    entry.carrier = carrier;
    entry.object = model;
    entry.kind = kLSKindMixerKeys;
    entry.number = static_cast<std::uint16_t>(model->AsBO()->GetID());
    entry.text = UnitCarrierText(model);
    list.push_back(std::move(entry));
  }
  if (IKeyCarrier* keys = mixer->GetKeyCarrier(); keys && keys->GetKeyCount() != 0) {
    TCarrier entry;
    entry.carrier = keys;
    entry.object = keys->AsMPO();
    entry.kind = kLSKindMixerVirtualKeys;
    entry.text = L"Virtual Keys";
    list.push_back(std::move(entry));
  }
  return list;
}

// Fills one node from its index and its parent's kind. The parent must be filled already, since
// device, mixer, carrier and object list are read from it. Root nodes and children of a device
// share the rows of a device; the deeper levels are handled by the switch on the parent's kind.
void TQRBLogicTreeBuilder::VSTInitNode(TLSNode* parent, TLSNode* node) {
  const bool atRoot = parent == nullptr || parent == root_.get();
  const std::uint32_t index = node->index;
  // Progress, for root nodes only, posted when the percentage changes.
  if (atRoot) ReportProgress(index, rootCount_);
  TLSNodeData& data = *node->data;
  data.kind = 0;
  ++nodeCount_;
  if (atRoot && index < 3) {
    data.text = kLogicTableA[index].text;
    data.kind = kLogicTableA[index].kind;
    data.labelled = true;
    return;
  }
  TLSNodeData* up = atRoot ? nullptr : parent->data.get();
  if (atRoot || up->kind == kLSKindDevice) {
    // Puts both layouts on the same row numbers. With one device its rows follow the three global
    // ones, so root index 7 is row 4; below a device node, child index 4 is row 4.
    const std::uint32_t i = atRoot ? index - 3 : index;
    if (atRoot && (copy_.flags & kLTFlagAllDevices)) {
      TMPObjectVec* all = copy_.project ? copy_.project->GetAllDevices() : nullptr;
      auto* device = all && i < all->Size() ? dynamic_cast<IBaseDevice*>(all->GetByIndex(i)) : nullptr;
      data.device = device;
      data.text = device ? device->AsMPO()->GetDescriptionText() : std::wstring();
      data.labelled = true;
      data.number = static_cast<std::uint16_t>(DeviceNumberOf(device));
      data.kind = kLSKindDevice;
      return;
    }
    IBaseDevice* device = atRoot ? SingleDevice() : up->device;
    data.device = device;
    const std::vector<TCarrier>& carriers = CarriersOf(device);
    const std::uint32_t c = static_cast<std::uint32_t>(carriers.size());
    // The first mixer is the default that children inherit. The groups that use it get children
    // just when the device has exactly one mixer; a mixer row replaces it with its own.
    data.mixer = MixerAt(device, 0);
    data.labelled = true;
    // Rows run in three blocks: c carriers, 24 fixed rows, then the mixers. With 4 carriers, row 5
    // is entry 1 of the table and row 30 is mixer 2, counted from 0.
    if (i < c) {
      const TCarrier& carrier = carriers[i];
      data.number = carrier.number;
      data.kind = carrier.kind;
      data.text = carrier.text;
      data.carrier = carrier.carrier;
      data.object = carrier.object ? carrier.object->AsBO() : nullptr;
    } else if (i - c < 24) {
      data.text = kLogicTableB[i - c].text;
      data.kind = kLogicTableB[i - c].kind;
      // The one fixed row that is a signal itself, so its logic ID is set here instead of by a
      // child.
      if (data.kind == 25) {
        ILogic* logic = device ? device->GetLogic() : nullptr;
        SetLeaf(data, Output(logic ? logic->AsLogicIDProviding() : nullptr, kChannelOffFunction), 25);
      }
    } else if (i - c - 24 < MixerCount(device)) {
      data.mixer = MixerAt(device, i - c - 24);
      data.kind = kLSKindMixer;
      data.text = data.mixer ? data.mixer->GetMixerName() : std::wstring();
    }
    // Leaves get the pattern that NodeMatches later tests against the destination. It must follow
    // SetLeaf, which replaces the logic ID it is made from.
    if (data.kind <= 31) data.pattern = TLogicSourcePattern(data.logicID.get());
    return;
  }

  // Deeper nodes inherit device and mixer.
  data.device = up->device;
  data.mixer = up->mixer;
  IBaseDevice* device = data.device;
  ILogic* logic = device ? device->GetLogic() : nullptr;
  IGlobalData* global = copy_.project ? copy_.project->GetGlobalData() : nullptr;
  const std::uint32_t i = index;
  // Fills a row from the object at the node's index in a project list. A missing object leaves an
  // empty ID and an unlabelled row, which hideUnlabeled then removes.
  auto listed = [&](Bo_ns::IBOBaseVector* vector, std::uint32_t output, std::uint8_t kind) {
    Bo_ns::IBlockObject* object = At(vector, i);
    SetLeaf(data, OutputOf(object, output), kind);
    data.text = DisplayName(data);
    data.labelled = !LabelOf(object).empty();
  };
  // The same for a fader channel of the inherited mixer; an index past its channels gives an
  // empty, unlabelled row.
  auto channel = [&](std::uint32_t output, std::uint8_t kind) {
    IFaderCh* ch = data.mixer && i < data.mixer->GetFaderChannelCount() ? data.mixer->GetFaderChannel(i)
                                                                       : nullptr;
    auto* object = dynamic_cast<Bo_ns::IBlockObject*>(ch);
    SetLeaf(data, OutputOf(object, output), kind);
    data.text = DisplayName(data);
    data.labelled = !LabelOf(object).empty();
  };
  // Fills a row for a function the device or mixer has by itself. Such rows count as labelled, so
  // hideUnlabeled does not remove them. The number becomes the signal's address, replacing the
  // device number from SetLeaf.
  auto fixed = [&](ILogicIDProviding* providing, std::uint32_t output, std::uint8_t kind) {
    ILogicProviderID* provider = Output(providing, output);
    SetLeaf(data, provider, kind);
    data.text = DisplayName(data);
    data.labelled = true;
    if (provider) data.number = static_cast<std::uint16_t>(provider->GetFirstAddress());
  };
  switch (up->kind) {
    case kLSKindStatusLogics: case kLSKindGPIs: case kLSKindLogicPorts: {
      // The list was collected by VSTInitChildren when it counted the parent's children, so an
      // index means the same object in both places.
      Bo_ns::IBlockObject* object = i < up->objects.size() ? up->objects[i] : nullptr;
      auto* input = dynamic_cast<IMPObject*>(object);
      SetLeaf(data, OutputOf(object, 0), 0xFF);
      data.labelled = !LabelOf(object).empty();
      if (input) data.number = static_cast<std::uint16_t>(input->AsBO()->GetID());
      auto* port = dynamic_cast<TIOLogic*>(object);
      // A port without a label is named by its hardware label; the other inputs use their
      // description.
      if (up->kind == kLSKindLogicPorts && !data.labelled && port) data.text = port->GetHWLabel(true);
      else data.text = input ? input->GetDescriptionText() : std::wstring();
      break;
    }
    // The paired kinds are one group for a single mixer and for several. The first argument picks
    // the channel's output, so row 2 under 136 or 160 is output 1 of channel 2.
    case 134: case 162: channel(0, 3); break;
    case 136: case 160: channel(1, 5); break;
    case 135: case 164: channel(2, 4); break;
    case 152: case 166: channel(3, 23); break;
    case 137: listed(logic ? logic->GetLogicFcts() : nullptr, 0, 6); break;
    case 140:
      fixed(logic ? logic->AsLogicIDProviding() : nullptr, kSystemFunctionTable[i < 17 ? i : 0], 9);
      break;
    case 155:
      // Skips the 17 entries of the system functions: row 2 reads entry 19, which is output 12.
      fixed(logic ? logic->AsLogicIDProviding() : nullptr, kSystemFunctionTable[17 + (i < 11 ? i : 0)], 9);
      break;
    case 141: case 158:
      fixed(data.mixer ? data.mixer->AsLogicIDProviding() : nullptr, i, 10);
      break;
    // Correlation and level detects share one list of objects: output 1 feeds this group and
    // output 0 the next.
    case 142: listed(logic ? logic->GetLevelDetects() : nullptr, 1, 11); break;
    case 144: listed(logic ? logic->GetLevelDetects() : nullptr, 0, 13); break;
    case 143: listed(logic ? logic->GetLogicDelays() : nullptr, 0, 12); break;
    case 168: listed(logic ? logic->GetClockLogics() : nullptr, 0, 28); break;
    case 154: listed(logic ? logic->GetSelectorLogics() : nullptr, 0, 26); break;
    case 153: listed(global ? global->GetGlobalLogics() : nullptr, 0, 24); break;
    case 151: {
      Bo_ns::IBlockObject* resource = At(global ? global->GetGlobalResources() : nullptr, i);
      auto* model = dynamic_cast<IMPObject*>(resource);
      data.kind = kLSKindGlobalResource;
      // Kept so that the resource's subscribers can be counted and listed as its children.
      data.object = resource;
      data.number = static_cast<std::uint16_t>(resource ? resource->GetID() : 0);
      data.text = L"GR " + (model ? model->GetDescriptionText() : std::wstring());
      data.labelled = true;
      break;
    }
    case 148: case 163: case 138: case 161: case 139: case 165: {
      // One layer supplies three groups: fader start is output 0 with kind 19, PFL output 1 with
      // kind 7, fader function output 2 with kind 8.
      const std::uint32_t output = up->kind == 148 || up->kind == 163 ? 0 : up->kind == 138 || up->kind == 161 ? 1 : 2;
      const std::uint8_t kind = output == 0 ? 19 : output == 1 ? 7 : 8;
      ILayer* layer = LayerOnFader(data.mixer, i);
      SetLeaf(data, Output(layer ? layer->AsLogicIDProviding() : nullptr, output), kind);
      data.text = DisplayName(data);
      data.labelled = true;
      break;
    }
    case 145: case 159: {
      IMPRedirector* feeds = data.mixer ? data.mixer->GetCleanFeeds() : nullptr;
      const std::uint32_t buses = RedirectedCount(feeds);
      // The rows run through the buses once per output. With 3 buses, row 7 is bus 7 % 3 = 1 and
      // output 7 / 3 = 2. The tests on buses prevent a division by zero.
      auto* bus = buses ? RedirectedAt<ICleanFeedBus>(feeds, i % buses) : nullptr;
      SetLeaf(data, Output(bus ? bus->AsLogicProviding() : nullptr, buses ? i / buses : 0), 0xFF);
      data.text = DisplayName(data);
      data.labelled = true;
      break;
    }
    case 149: case 150: {
      // Sources and destinations list the same members; a member's output 1 is its source signal
      // and output 0 its destination signal.
      auto* member = dynamic_cast<ITalkbackMember*>(At(TalkbackMembersOf(global, device), i));
      SetLeaf(data, Output(member ? member->AsLogicIDProviding() : nullptr, up->kind == 149 ? 1 : 0),
              up->kind == 149 ? 20 : 21);
      data.text = DisplayName(data);
      data.labelled = true;
      break;
    }
    case kLSKindGlobalResource: {
      Bo_ns::IBlockObject* subscriber = At(SubscribersOf(up->object), i);
      auto* model = dynamic_cast<IMPObject*>(subscriber);
      SetLeaf(data, OutputOf(subscriber, 0), 0xFF);
      data.text = model ? model->GetDescriptionText() : std::wstring();
      data.labelled = true;
      break;
    }
    case kLSKindMixer: {
      data.labelled = true;
      // Laid out like a device's rows: the mixer's carriers first, then the 9 rows of
      // kLogicTableC.
      const std::vector<TCarrier>& carriers = MixerCarriersOf(device, data.mixer);
      const std::uint32_t c = static_cast<std::uint32_t>(carriers.size());
      if (i < c) {
        const TCarrier& carrier = carriers[i];
        data.number = carrier.number;
        data.kind = carrier.kind;
        data.text = carrier.text;
        data.carrier = carrier.carrier;
        data.object = carrier.object ? carrier.object->AsBO() : nullptr;
      } else if (i - c < 9) {
        data.text = kLogicTableC[i - c].text;
        data.kind = kLogicTableC[i - c].kind;
      }
      break;
    }
    case kLSKindUnitKeys: case kLSKindMixerKeys: case kLSKindTFTKeys: case kLSKindVirtualKeys:
    case kLSKindMixerVirtualKeys:
      InitKey(*up, data, i);
      break;
    default: break;
  }
  if (data.kind <= 31) data.pattern = TLogicSourcePattern(data.logicID.get());
}

// Fills the row of one key. A position without a key stays as a row of kind LOGIC_PROVIDER_NONE
// with no text.
void TQRBLogicTreeBuilder::InitKey(TLSNodeData& parent, TLSNodeData& data, std::uint32_t index) {
  IKeyCarrier* carrier = parent.carrier;
  IKey* key = carrier ? carrier->GetKeyByIndex(index) : nullptr;
  // A unit's carrier answers by index only inside a mixer; its key list holds the keys anyway.
  if (!key && carrier && carrier->GetKeys())
    key = dynamic_cast<IKey*>(At(carrier->GetKeys(), index));
  data.kind = LOGIC_PROVIDER_NONE;
  if (!key) return;
  SetLeaf(data, Output(key->AsLogicIDProviding(), 0), 0xFF);
  const std::uint32_t kind = key->GetKeyType();
  // Type 11 is named by position, counted from 1, so index 4 reads "VKey 5". Type 8 takes the
  // carrier's own name for the key, and the rest use the key number.
  if (kind == 11) data.text = Platform::FormatW(L"VKey %u", index + 1);
  else if (kind == 8) data.text = carrier->GetKeyIDStr(key, false);
  else data.text = Platform::FormatW(L"Key %u", key->GetKeyNumber());
  const std::wstring label = key->GetText();
  data.labelled = false;
  // An unlabelled key with this function is marked with a question mark and counts as labelled, so
  // it stays visible when unlabelled sources are hidden.
  if (label.empty() && kind == 5 && key->HasFunctionClass(L"ResReq")) {
    data.text += L"?";
    data.labelled = true;
  } else if (!label.empty()) {
    // Key number 12 with the text "On Air" reads "Key 12: On Air".
    data.text += L": " + label;
    data.labelled = true;
  }
}

// Returns how many children a node gets; the filling is left to VSTInitNode, whose cases must
// accept each index below this count. For the three input groups it also collects the objects the
// children stand for.
std::uint32_t TQRBLogicTreeBuilder::VSTInitChildren(TLSNode* node) {
  if (IsStopped()) return 0;
  TLSNodeData& data = *node->data;
  IBaseDevice* device = data.device;
  ILogic* logic = device ? device->GetLogic() : nullptr;
  IGlobalData* global = copy_.project ? copy_.project->GetGlobalData() : nullptr;
  const std::uint32_t mixers = MixerCount(device);
  // A device without mixers is neither, so the groups that belong to mixers stay empty in both
  // places.
  const bool one = mixers == 1, several = mixers >= 2;
  const bool core = device && device->GetDeviceKind() == kDeviceKindCore;
  switch (data.kind) {
    case kLSKindDevice:
      // The same blocks as in RootCount, without the three global rows.
      return core ? static_cast<std::uint32_t>(CarriersOf(device).size()) + mixers + 24 : 0;
    case kLSKindUnitKeys:
      // With several mixers a unit's keys show below its mixer; a unit of none stays here.
      return data.carrier && (!several || !BelongsToAMixer(device, data.object)) ? data.carrier->GetKeyCount() : 0;
    // Shown here with exactly one mixer; with several, the virtual keys appear through the
    // carriers of the mixers.
    case kLSKindVirtualKeys: return one && data.carrier ? data.carrier->GetKeyCount() : 0;
    case kLSKindTFTKeys: return data.carrier ? data.carrier->GetKeyCount() : 0;
    case kLSKindMixerKeys: case kLSKindMixerVirtualKeys:
      return several && data.carrier ? data.carrier->GetKeyCount() : 0;
    case 134: case 135: case 136: case 152:
      return one && data.mixer ? data.mixer->GetFaderChannelCount() : 0;
    case 160: case 162: case 164: case 166:
      return several && data.mixer ? data.mixer->GetFaderChannelCount() : 0;
    case 138: case 139: case 148:
      return one && data.mixer ? RedirectedCount(data.mixer->GetFaders()) : 0;
    case 161: case 163: case 165:
      return several && data.mixer ? RedirectedCount(data.mixer->GetFaders()) : 0;
    // Four rows for each bus, one per output; VSTInitNode splits the row number back into bus and
    // output.
    case 145: return one && data.mixer ? 4 * RedirectedCount(data.mixer->GetCleanFeeds()) : 0;
    case 159: return several && data.mixer ? 4 * RedirectedCount(data.mixer->GetCleanFeeds()) : 0;
    case kLSKindStatusLogics: case kLSKindGPIs: case kLSKindLogicPorts: {
      data.objects.clear();
      IIOConfig* collector = LogicSourceCollectorOf(device);
      if (!collector) return 0;
      Bo_ns::TObjectsList inputs(nullptr, L"LogicSourceTreeNodeObjs");
      collector->ListPortSignals(TUnitItemIdent{}, InputLogicMaskOf(data.kind), inputs);
      for (std::uint32_t i = 0; i < inputs.Count(); ++i)
        if (auto* input = inputs.GetItemConst(i).GetMPObject<IMPObject>()) data.objects.push_back(input->AsBO());
      return static_cast<std::uint32_t>(data.objects.size());
    }
    case 149: case 150: return SizeOf(TalkbackMembersOf(global, device));
    case kLSKindGlobalResource: return SizeOf(SubscribersOf(data.object));
    case 137: return logic ? SizeOf(logic->GetLogicFcts()) : 0;
    case 142: case 144: return logic ? SizeOf(logic->GetLevelDetects()) : 0;
    case 143: return logic ? SizeOf(logic->GetLogicDelays()) : 0;
    case 154: return logic ? SizeOf(logic->GetSelectorLogics()) : 0;
    case 168: return logic ? SizeOf(logic->GetClockLogics()) : 0;
    // 17 and the 11 of the next group together cover kSystemFunctionTable; a larger count would
    // run past the group's entries and repeat its first one.
    case 140: return 17;
    case 155: return 11;
    case 141: return one ? kMixerFunctionCount : 0;
    case 158: return several ? kMixerFunctionCount : 0;
    case 151: return global ? SizeOf(global->GetGlobalResources()) : 0;
    case 153: return global ? SizeOf(global->GetGlobalLogics()) : 0;
    case kLSKindMixer:
      return core ? static_cast<std::uint32_t>(MixerCarriersOf(device, data.mixer).size()) + 9 : 0;
    default: return 0;
  }
}

// Creates and fills the children of a node, then goes down into the groups among them.
void TQRBLogicTreeBuilder::InitChildrenOf(TLSNode* node) {
  const bool top = node == root_.get();
  const std::uint32_t count = top ? RootCount() : VSTInitChildren(node);
  // Set before the loop, because VSTInitNode reports progress against it.
  if (top) rootCount_ = count;
  node->children.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    // A stop leaves a partial tree in which the nodes made so far still belong to their parents.
    if (IsStopped()) return;
    auto child = std::make_unique<TLSNode>();
    child->index = i;
    TLSNode* at = child.get();
    node->children.push_back(std::move(child));
    // Fills the child before the next line tests its kind, which decides whether it has children
    // at all.
    VSTInitNode(node, at);
    if (at->data->kind > 31) InitChildrenOf(at);
  }
}

void TQRBLogicTreeBuilder::ExtractLogicSources() {
  // The cached lists hold pointers into the project, so a new layout starts without those of an
  // earlier one.
  carriers_.clear();
  mixerCarriers_.clear();
  root_ = std::make_unique<TLSNode>();
  // Gives the root a kind outside the leaf range; its children are counted by RootCount, not by
  // this kind.
  root_->data->kind = 255;
  nodeCount_ = 0;
  InitChildrenOf(root_.get());
}

void TQRBLogicTreeBuilder::ReportProgress(std::uint32_t index, std::uint32_t count) {
  // Root index 10 of 33 gives 1000 / 33 = 30 percent. The index stays below the count, so 100 is
  // not reached here; the frame learns of the end through EndBuild.
  const std::uint32_t percent = count ? index * 100 / count : 0;
  // Skipping equal values keeps a long root level from posting the same percentage over and over.
  if (percent == copy_.progress) return;
  copy_.progress = percent;
  if (progressTarget_) progressTarget_->PostMessage(kMsgLogicTreeProgress, percent, 0);
}

// Many sources share a pattern, so the answer is remembered by the texts of pattern and filter,
// and Matches runs once per distinct pair. evaluations_ counts those runs.
bool TQRBLogicTreeBuilder::PatternMatches(const TLogicSourcePattern& pattern) {
  std::wstring key = pattern.GetText() + filterText_;
  auto found = matchCache_.find(key);
  if (found != matchCache_.end()) return found->second;
  ++evaluations_;
  const bool result = Matches(pattern, filterKey_);
  matchCache_.emplace(std::move(key), result);
  return result;
}

bool TQRBLogicTreeBuilder::NodeMatches(TLSNode* node) {
  // Kinds above 64 are groups and pass here; whether they show is left to what ApplyFilter finds
  // below them.
  return node->data->kind > 64 || PatternMatches(node->data->pattern);
}

// Sets the visible flag of the nodes below the given one and returns whether a direct child is
// visible; null starts at the root. When stopped it returns false and leaves the remaining flags
// as they were.
bool TQRBLogicTreeBuilder::ApplyFilter(TLSNode* node) {
  if (!node) node = root_.get();
  if (node == root_.get()) filterText_ = filterKey_.GetText();
  bool any = false;
  for (auto& owned : node->children) {
    if (IsStopped()) return false;
    TLSNode* child = owned.get();
    const std::uint8_t kind = child->data->kind;
    const bool match = NodeMatches(child);
    // A signal shows when it matches, a group when something below it shows. A group without a
    // fitting source thus disappears together with its rows.
    bool visible = kind <= 32 ? match : match && ApplyFilter(child);
    // Applied before the result goes up, so a group whose matching signals are all unlabelled is
    // hidden too. Kinds from 128 are groups and are exempt.
    if (copy_.hideUnlabeled && kind < 128) visible = visible && child->data->labelled;
    child->visible = visible;
    // The loop goes on after the first visible child, because each sibling still needs its own
    // flag.
    any = any || visible;
  }
  return any;
}

// Empties the input lists, which serve VSTInitNode alone during layout, so a published tree does
// not carry them. It walks the tree with its own stack instead of recursion.
void TQRBLogicTreeBuilder::ClearNodeLists() {
  std::vector<TLSNode*> work{root_.get()};
  while (!work.empty()) {
    TLSNode* at = work.back();
    work.pop_back();
    at->data->objects.clear();
    for (auto& child : at->children) work.push_back(child.get());
  }
}

}  // namespace QRBLogicFrame
