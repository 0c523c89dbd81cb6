/*
 * Builds a tree of potentiometer sources for one owner object, shows the pots that the current pot
 * ID accepts, and assigns the selected pot to whoever opened the tree. Setup stores the owner, the
 * link source and the current pot ID, then either sets a new context, which refills the tree, or
 * just refreshes visibility. Filling goes level by level through CollectPotIDs, which adds groups
 * at the root and pots or subgroups below them. The tree creates its nodes itself, and discarded
 * ones pass through retired_ before they are freed. A double click, a property drop or the assign
 * action ends in AssignPot, which hands over a drag object.
 */
#include "QRBMPLogic/CtrlPotSourceTree.h"

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Platform/Format.h"
#include "QRBData/BaseObject.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Logic/SuperOutputFct.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Panel/PotID.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/IQRBApp.h"

namespace Qrbobjedit {

namespace {

constexpr std::uint32_t kPotTreeStateEnter = 2;
// The next two are the wParam values that DoHandleECMsg tells apart in a hibernation message.
constexpr std::uint32_t kPotTreeHibernate = 2;
constexpr std::uint32_t kPotTreeWakeUp = 6;
// As a mixer ID this means no mixer filter: AddPotNodes then keeps the pots of every owner,
// including those that belong to no mixer.
constexpr std::uint32_t kPotTreeAnyMixer = 0xFF;
constexpr std::size_t kPotNodeNameLimit = 255;
constexpr const wchar_t* kPotTreeCategory = L"EditController";

// Makes a one-bit mask from a pot type, so that several types fit in one filter: types 16 and 17
// together give 0x30000. The type must stay below 32, since a wider shift of a 32-bit value is
// undefined.
constexpr TPotFilter PotBit(std::uint32_t type) { return 1u << type; }

TQRBEditControllerBase* CreatePotSourceTree(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TCtrlPotSourceTree(container, init);
}

Bo_ns::IBlockObject* BlockObjectOfMP(Mpd_ns::IMPObject* object) {
  return object ? object->AsBO() : nullptr;
}

Mpd_ns::IMPObject* MPObjectOf(Bo_ns::IBlockObject* object) {
  return object ? dynamic_cast<Mpd_ns::IMPObject*>(object) : nullptr;
}

// The device number is the low byte of the block ID, so an ID of 0x103 gives 3. Without a device
// it is 0, the same number that AddGlobalPots passes.
std::uint8_t DeviceNumberOf(Mpd_ns::IBaseDevice* device) {
  Mpd_ns::IMPObject* object = device ? device->AsMPO() : nullptr;
  return object ? static_cast<std::uint8_t>(object->AsBO()->GetID() & 0xFF) : 0;
}

std::wstring ObjectName(Mpd_ns::IMPObject* object) {
  Bo_ns::IQRBEditObject* element = object ? object->AsEO() : nullptr;
  return element ? element->GetName() : std::wstring();
}

std::uint32_t MixerCount(Mpd_ns::IBaseDevice* device) {
  Mpd_ns::TMPObjectVec* mixers = device ? device->GetVirtualMixers() : nullptr;
  return mixers ? mixers->Size() : 0;
}

Mpd_ns::IVirtualMixer* MixerAt(Mpd_ns::IBaseDevice* device, std::uint32_t index) {
  Mpd_ns::TMPObjectVec* mixers = device ? device->GetVirtualMixers() : nullptr;
  Bo_ns::IBlockObject* object = mixers ? mixers->GetByIndex(index) : nullptr;
  return object ? dynamic_cast<Mpd_ns::IVirtualMixer*>(object) : nullptr;
}

// Whether the pot's owner, as a child of a virtual mixer, belongs to the mixer of the number.
bool PotOfMixer(Mpd_ns::IPotProviderID* pot, std::uint32_t mixerID) {
  // A pot without an owner, or with an owner that is not a child of a virtual mixer, belongs to no
  // mixer and fails the test.
  Mpd_ns::IMPObject* owner = pot->GetOwner();
  Bo_ns::IBlockObject* object = owner ? owner->AsBO() : nullptr;
  auto* child = object ? dynamic_cast<Mpd_ns::IVirtualMixerVirtualChild*>(object) : nullptr;
  return child && child->GetMixerNumber() == mixerID;
}

// Travels through the untyped userData of ForEachElement: value goes in, found comes back and
// stays null when no node matches.
struct TPotFindFollow {
  std::uint32_t value = 0;
  Bo_ns::IQRBEditObject* found = nullptr;
};

// Visitor for ForEachElement. It returns true for group nodes and for pots of another value, so
// that the walk goes on, and false at the first match, so a value listed twice yields the earlier
// node.
bool FindPotNodeOfValue(void* userData, TQRBEditControllerBase*, void*, Bo_ns::TListObject*,
                        std::int32_t, Bo_ns::TListObject* listObject) {
  auto* search = static_cast<TPotFindFollow*>(userData);
  Bo_ns::IQRBEditObject* element = listObject ? listObject->TryGetEditObject() : nullptr;
  auto* node = element ? dynamic_cast<TPotNodeInfo*>(element) : nullptr;
  Mpd_ns::IPotID* pot = node && node->IsPot() ? node->GetPotID() : nullptr;
  if (!pot || pot->GetValue() != search->value) return true;
  search->found = element;
  return false;
}

}  // namespace

bool RegisterPotSourceTreeController() {
  return RegisterControllerClass(kCtrlTypePotSourceTree, &CreatePotSourceTree);
}

namespace {
// Registration happens as a side effect of initialising this constant at program start. The
// constructor mentions the constant only to keep it referenced.
const bool potSourceTreeRegistered = RegisterPotSourceTreeController();
}  // namespace

// ---- nodes

TPotNodeInfo::TPotNodeInfo(std::uint32_t kind, const std::wstring& name, Bo_ns::IBlockObject* object,
                           Mpd_ns::TPotID* pot)
    : kind_(kind), name_(name.substr(0, kPotNodeNameLimit)), object_(object), pot_(pot) {}

TPotNodeInfo::~TPotNodeInfo() = default;

// Lends the pointer while pot_ keeps it. It is null for group nodes, which are created without a
// pot, so callers test it before use.
Mpd_ns::IPotID* TPotNodeInfo::GetPotID() const { return pot_.get(); }

// Compares by content, because a refill creates new node objects and addresses no longer match.
// Kind, object and name must agree, and then the pot values: two nodes with separate pot IDs of
// value 7 are the same, while one with a pot and one without are not. Names are compared after the
// cut to 255 characters.
bool TPotNodeInfo::IsSameObject(Bo_ns::IQRBEditObject* other) {
  if (other == this) return true;
  auto* node = other ? dynamic_cast<TPotNodeInfo*>(other) : nullptr;
  if (!node || node->kind_ != kind_ || node->object_ != object_ || node->name_ != name_) return false;
  if (!pot_ || !node->pot_) return !pot_ && !node->pot_;
  return pot_->GetValue() == node->pot_->GetValue();
}

// ---- the tree

TCtrlPotSourceTree::TCtrlPotSourceTree(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  (void)potSourceTreeRegistered;
  // 54 is the action under which AssignPot asks for its drag object, 100 assigns the selected pot
  // and 101 switches auto follow.
  SupportedActionsRef() |= TECActionIDs{54, 100, 101};
  // The tree records no undo steps of its own.
  SetUndoActions(TECActionIDs{});
  // The window is remembered only when the application accepted the registration, so
  // ReleaseDispatching undoes exactly what was done here and does nothing otherwise.
  if (Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp()) {
    const auto window = static_cast<Qrbapp::WindowHandle>(GetWindowHandle());
    if (window && app->SetMessageDispatching(kMsgPotSourceHibernation, window, true, true))
      dispatchWindow_ = GetWindowHandle();
  }
}

TCtrlPotSourceTree::~TCtrlPotSourceTree() {
  // Goes first, so that hibernation messages are switched off before the nodes are taken down.
  ReleaseDispatching();
  // The nodes are the tree's own; the base's clearing no longer reaches this class.
  ClearObjectLists();
  // ClearList only moves nodes to retired_, so the actual deletion takes place here.
  retired_.clear();
}

// Can be called repeatedly: the handle is set to 0 at the end, and a second call returns at once.
// The handle is reset even when there is no application object left to ask.
void TCtrlPotSourceTree::ReleaseDispatching() {
  if (!dispatchWindow_) return;
  if (Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp())
    app->SetMessageDispatching(kMsgPotSourceHibernation,
                               static_cast<Qrbapp::WindowHandle>(dispatchWindow_), false, false);
  dispatchWindow_ = 0;
}

void TCtrlPotSourceTree::Setup(Mpd_ns::IMPObject* owner, const TPotLinkSource& linkSource,
                               Mpd_ns::IPotID* current) {
  // In any other edit mode the call is dropped before anything is stored, so the tree keeps its
  // previous owner, link source and pot ID.
  if (GetEditMode() != cmEdit && GetEditMode() != cmOff) return;
  // Must be worked out before owner_ is overwritten, or a change of owner would go unnoticed.
  const bool newOwner = owner != owner_;
  owner_ = owner;
  linkSource_ = linkSource;
  current_ = current;
  // Both fields are cleared here and filled again only if the link source has parameters, so a
  // target from an earlier Setup cannot receive a later assignment.
  sender_ = nullptr;
  dropProperty_.clear();
  // A null owner does not switch the mode on: a tree that is off stays off. A tree already in edit
  // mode goes on and gets a null context.
  if (owner_) SetEditMode(cmEdit);
  // The owner decides the root and the "System" pots: the tree is filled again for another
  // owner. For another pot ID of the same owner only the visibility of the pots changes, and the
  // nodes with the selection stay.
  if (GetEditMode() == cmEdit) {
    Bo_ns::IBlockObject* context = OwnerContext();
    // Two owners on the same device share one context, so comparing contexts alone would miss the
    // change; newOwner forces the refill in that case.
    if (newOwner || context != GetContext()) SetContext(context, true, nullptr);
    else UpdateGUI(true);
  }
  if (linkSource_.parameters) {
    sender_ = linkSource_.parameters->GetController();
    dropProperty_ = linkSource_.parameters->GetParamStr(L"DropProperty");
  }
  // Comes last because AutoFollow searches the elements already in the tree, which the context
  // change or refresh above has to bring up to date first.
  if (current_ && current_->IsAssigned() && autoFollow_) AutoFollow();
}

// Picks the narrowest context available: the owner's device, else its project, else null.
// InitContext makes the matching choice for the root, so the two must stay in step.
Bo_ns::IBlockObject* TCtrlPotSourceTree::OwnerContext() {
  if (!owner_) return nullptr;
  if (Mpd_ns::IBaseDevice* device = owner_->GetDevice()) return BlockObjectOfMP(device->AsMPO());
  Mpd_ns::IMPProject* project = owner_->GetProject();
  return project ? BlockObjectOfMP(project->AsMPO()) : nullptr;
}

bool TCtrlPotSourceTree::GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase*) {
  out = OwnerContext();
  return out != nullptr;
}

// The master is ignored on purpose of the result: the context depends on owner_ alone, just as in
// GetDefaultContext.
bool TCtrlPotSourceTree::GetContextFromMaster(TQRBEditControllerBase*, Bo_ns::IBlockObject*& out) {
  out = OwnerContext();
  return out != nullptr;
}

// For the three actions handled here the result is passed to OnActionEnabled, which has the last
// word. Other actions go straight to the base class and do not reach the handler from here.
bool TCtrlPotSourceTree::IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) {
  bool enabled;
  switch (actionID) {
    case 54: {
      // Only the first source object is judged. A drag that starts with a group is disabled even
      // if pots follow it.
      Bo_ns::IQRBEditObject* first =
          parameters && parameters->SrcObjects().Count() > 0
              ? parameters->SrcObjects().GetItem(0).TryGetEditObject()
              : nullptr;
      auto* node = first ? dynamic_cast<TPotNodeInfo*>(first) : nullptr;
      enabled = node && node->IsPot();
      break;
    }
    case 100: {
      // The count is checked before the first selected element is fetched, so an empty selection
      // disables the action.
      Bo_ns::IQRBEditObject* first = GetSelectedCount() > 0 ? GetFirstSelected() : nullptr;
      auto* node = first ? dynamic_cast<TPotNodeInfo*>(first) : nullptr;
      enabled = node && node->IsPot();
      break;
    }
    case 101: enabled = true; break;
    default: return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  }
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

void TCtrlPotSourceTree::DoOnNotifyActionState(TQRBEditControllerBase* master,
                                               TQRBEditControllerBase* sender, std::uint32_t actionID,
                                               std::uint32_t state, TQRBEditCtrlDragObject* parameters) {
  // A property write of the tree's own starts from empty lists: its nodes are no model objects.
  if (sender == this && actionID == 58 && state == kPotTreeStateEnter && parameters) {
    parameters->ClearHitObjects();
    parameters->ClearSrcObjects();
  }
  TEditControllerMPBOBase::DoOnNotifyActionState(master, sender, actionID, state, parameters);
}

std::wstring TCtrlPotSourceTree::GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t) {
  auto* node = element ? dynamic_cast<TPotNodeInfo*>(element) : nullptr;
  return node ? node->GetName() : std::wstring();
}

// A group shows only when it has children, which keeps empty branches out of the tree. A pot shows
// only when current_ accepts it, so without a current pot ID all pots are hidden. Elements that
// are not nodes of this tree stay visible. Since current_ is read here, changing it needs the
// refresh that Setup makes.
bool TCtrlPotSourceTree::IsElementVisible(Bo_ns::IQRBEditObject* element) {
  auto* node = element ? dynamic_cast<TPotNodeInfo*>(element) : nullptr;
  if (!node) return true;
  if (!node->IsPot()) {
    std::uint32_t count = 0;
    return GetChildList(element, &count) != nullptr && count > 0;
  }
  return current_ && node->GetPotID() && current_->Accepts(node->GetPotID(), node->GetIDSourceInfo());
}

void TCtrlPotSourceTree::DoCreateActions() {
  AddAction(100, L"ECA_POTID_ASSIGN", L"Assign", [this](TQRBECAction* sender) { AssignPot(sender); },
            L"", kPotTreeCategory);
  // The handler only stores the checked state and selects nothing itself. A null sender counts as
  // unchecked.
  AddAction(101, L"ECA_SWITCH_AUTOFOLLOW", L"Auto Follow",
            [this](TQRBECAction* sender) { autoFollow_ = sender && sender->Checked; }, L"",
            kPotTreeCategory);
}

// -1 means that no element was hit. Otherwise the index is not used further: AssignPot works on
// the selection, so the element must already be selected.
void TCtrlPotSourceTree::DoElementDblClick(std::int32_t argument) {
  if (argument != -1) AssignPot(nullptr);
}

void TCtrlPotSourceTree::DoDropProperty(std::int32_t flatIndex, std::int32_t) {
  DoElementDblClick(flatIndex);
}

void TCtrlPotSourceTree::InitOptions() {
  TEditControllerMPBOBase::InitOptions();
  TECOptions options = GetOptions();
  // Every level of the tree is listed; nothing is selected by itself after a context change.
  options.Include(eco_TreeList);
  // The selection is left to AutoFollow and the user.
  options.Exclude(eco_AutoSelect);
  SetOptions(options);
}

bool TCtrlPotSourceTree::InitContext(TQRBEditControllerBase*) {
  // An owner with a device gets that device's groups at the root. An owner without one, or no
  // owner at all, gets the project's devices. CollectPotIDs reads this flag at level 0, so it has
  // to be set before the fill.
  rootShowsDevices_ = !owner_ || owner_->GetDevice() == nullptr;
  return true;
}

// Empties a list without deleting its nodes at once. Each entry lets go of its object, and the
// node moves to retired_, which frees it later. Elements of other types are released but not taken
// over.
void TCtrlPotSourceTree::ClearList(Bo_ns::TObjectsList* list) {
  if (!list) return;
  for (auto it = list->Begin(); it != list->End(); ++it) {
    Bo_ns::IQRBEditObject* element = it->TryGetEditObject();
    // The node pointer has to be read before ReleaseObject, since afterwards the entry may no
    // longer give it.
    auto* node = element ? dynamic_cast<TPotNodeInfo*>(element) : nullptr;
    it->ReleaseObject();
    if (node) retired_.emplace_back(node);
  }
  list->Clear();
}

void TCtrlPotSourceTree::UpdateObjectsList() {
  TEditControllerMPBOBase::UpdateObjectsList();
  // Freed only after the base class has finished rebuilding, so a pointer to an old node stays
  // valid for the whole update. Clearing earlier could leave such a pointer dangling.
  retired_.clear();
}

Platform::LResult TCtrlPotSourceTree::DoHandleECMsg(std::uint32_t message, Platform::WParam wParam,
                                                    Platform::LParam lParam) {
  // A hibernation message is answered with 1 whatever its wParam. Values other than 2 and 6 have
  // no effect and do not reach the base class.
  if (message == kMsgPotSourceHibernation) {
    if (wParam == kPotTreeHibernate) Hibernate();
    else if (wParam == kPotTreeWakeUp) WakeUp(nullptr);
    return 1;
  }
  return TEditControllerMPBOBase::DoHandleECMsg(message, wParam, lParam);
}

void TCtrlPotSourceTree::FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                                       std::uint16_t level) {
  CollectPotIDs(parent, list, level);
}

TPotNodeInfo* TCtrlPotSourceTree::AddNode(Bo_ns::TObjectsList* list, std::uint32_t kind,
                                          const std::wstring& name, Bo_ns::IBlockObject* object,
                                          Mpd_ns::TPotID* pot) {
  // The list entry holds a plain pointer, so the node lives until ClearList moves it to retired_;
  // emptying the list another way would leak it. The caption comes from the node, not from the
  // argument, so that it has the same 255-character cut.
  auto* node = new TPotNodeInfo(kind, name, object, pot);
  list->Add(Bo_ns::TListObject(static_cast<Bo_ns::IQRBEditObject*>(node), 0, node->GetName().c_str()));
  return node;
}

// Level 0 or a missing parent builds the root; otherwise the parent's kind decides what goes below
// it. For an owner on a device with two mixers the root has eight nodes: "(None)", the global
// group, four device groups and the two mixers. For an owner without a device, in a project with
// three devices, it has five.
void TCtrlPotSourceTree::CollectPotIDs(Bo_ns::TListObject* parent, Bo_ns::TObjectsList* list,
                                       std::uint16_t level) {
  if (!list) return;
  Qrbinfo_ns::TFunctionProf profile(L"TCtrlPotSourceTree::CollectPotIDs", this, level, true);
  profile.AddCheckpoint(Platform::FormatW(L"%s Level(%hu)", GetDiagName().c_str(), level).c_str(),
                        false);
  Mpd_ns::IMPProject* project = owner_ ? owner_->GetProject() : nullptr;
  if (level == 0 || !parent) {
    // "(None)" is a node with a real pot ID of value 0 instead of a null pointer.
    auto* none = new Mpd_ns::TPotID(0u);
    none->SetProject(project);
    AddNode(list, kPotNodeNone, L"(None)", nullptr, none);
    AddNode(list, kPotNodeGlobal, L"Global Potentiometers", BlockObjectOfMP(owner_), nullptr);
    static const TGroupEntry kDeviceGroups[] = {{kPotNodeSystem, L"System"},
                                                {kPotNodeACIs, L"ACIs"},
                                                {kPotNodeSoftPots, L"Soft Pot."},
                                                {kPotNodeUpDown, L"UpDown Elements"},
                                                {kPotNodeMixers, L"Mixers"}};
    static const TGroupEntry kDevicesGroup[] = {{kPotNodeDevices, L"Devices"}};
    const TGroupEntry* table = rootShowsDevices_ ? kDevicesGroup : kDeviceGroups;
    const std::size_t count = rootShowsDevices_ ? std::size(kDevicesGroup) : std::size(kDeviceGroups);
    for (std::size_t i = 0; i < count; ++i) {
      const TGroupEntry& entry = table[i];
      // The "Devices" entry gets no node of its own: the devices are put directly at the root.
      if (entry.kind == kPotNodeDevices) {
        Mpd_ns::TMPObjectVec* devices = project ? project->GetAllDevices() : nullptr;
        for (std::uint32_t d = 0; devices && d < devices->Size(); ++d) {
          Bo_ns::IBlockObject* object = devices->GetByIndex(d);
          auto* device = object ? dynamic_cast<Mpd_ns::IBaseDevice*>(object) : nullptr;
          if (!device) continue;
          AddNode(list, kPotNodeDevice, ObjectName(device->AsMPO()), BlockObjectOfMP(device->AsMPO()),
                  nullptr);
        }
      } else if (entry.kind == kPotNodeMixers) {
        // With no parent node, DeviceOfNode falls back to the owner's device.
        AddMixers(list, nullptr);
      } else {
        // These groups carry the owner as their object. AddPots later gets the device number from
        // it, either because the owner is a device or through its GetDevice.
        AddNode(list, entry.kind, entry.name, BlockObjectOfMP(owner_), nullptr);
      }
    }
    return;
  }
  Bo_ns::IQRBEditObject* element = parent->TryGetEditObject();
  auto* node = element ? dynamic_cast<TPotNodeInfo*>(element) : nullptr;
  if (!node) return;
  Bo_ns::IBlockObject* object = node->GetObject();
  // Meaningful only for the groups below a mixer, whose object is that mixer. The cases for device
  // groups pass kPotTreeAnyMixer instead, because their object's ID is not a mixer number. A mixer
  // group without an object also ends up unfiltered.
  const std::uint32_t mixerID = object ? object->GetID() : kPotTreeAnyMixer;
  switch (node->GetKind()) {
    case kPotNodeGlobal: AddGlobalPots(list, node, PotBit(5)); break;
    case kPotNodeDevice: AddDeviceNodes(list, node); break;
    case kPotNodeSystem: {
      // The base mask is 0x30000; with types 18 and 19 added it becomes 0xF0000. Type 18 in the
      // mask also changes how AddPotNodes asks for the display names.
      TPotFilter types = PotBit(16) | PotBit(17);
      Bo_ns::IBlockObject* ownerObject = BlockObjectOfMP(owner_);
      // The right-hand system pots only for the conditions and sources of output functions.
      if (ownerObject && (dynamic_cast<Mpd_ns::TOFCondition*>(ownerObject) ||
                          dynamic_cast<Mpd_ns::TSOFSource*>(ownerObject)))
        types |= PotBit(18) | PotBit(19);
      AddPots(list, node, types, kPotTreeAnyMixer);
      break;
    }
    case kPotNodeModules:
      // Three separate calls fix the order: all pots of type 1, then those of type 20, then those
      // of type 21. One combined mask would leave the order to the project.
      AddPots(list, node, PotBit(1), mixerID);
      AddPots(list, node, PotBit(20), mixerID);
      AddPots(list, node, PotBit(21), mixerID);
      break;
    case kPotNodeACIs: AddPots(list, node, PotBit(2), kPotTreeAnyMixer); break;
    case kPotNodeSoftPots: AddPots(list, node, PotBit(6), kPotTreeAnyMixer); break;
    case kPotNodeMixers: AddMixers(list, node); break;
    case kPotNodeMixer: AddMixerNodes(list, node); break;
    case kPotNodeChannels: AddPots(list, node, PotBit(3), mixerID); break;
    case kPotNodeCleanFeeds: AddPots(list, node, PotBit(4), mixerID); break;
    case kPotNodeFaders: AddPots(list, node, PotBit(25), mixerID); break;
    case kPotNodeUpDown: AddPots(list, node, PotBit(23), kPotTreeAnyMixer); break;
    default: break;
  }
}

// Tries the node's own object first, then the owner's device, and finally the first device of the
// project. The order matters: a device node in a project-wide tree must give its own device, not
// the first one. The result can be null.
Mpd_ns::IBaseDevice* TCtrlPotSourceTree::DeviceOfNode(TPotNodeInfo* parent) {
  Bo_ns::IBlockObject* object = parent ? parent->GetObject() : nullptr;
  if (auto* device = object ? dynamic_cast<Mpd_ns::IBaseDevice*>(object) : nullptr) return device;
  if (Mpd_ns::IBaseDevice* device = owner_ ? owner_->GetDevice() : nullptr) return device;
  Mpd_ns::IMPProject* project = owner_ ? owner_->GetProject() : nullptr;
  Mpd_ns::TMPObjectVec* devices = project ? project->GetAllDevices() : nullptr;
  for (std::uint32_t d = 0; devices && d < devices->Size(); ++d)
    if (auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(devices->GetByIndex(d))) return device;
  return nullptr;
}

void TCtrlPotSourceTree::AddDeviceNodes(Bo_ns::TObjectsList* list, TPotNodeInfo* parent) {
  static const TGroupEntry kDeviceGroups[] = {{kPotNodeSystem, L"System"},
                                              {kPotNodeACIs, L"ACIs"},
                                              {kPotNodeSoftPots, L"Soft Pot."},
                                              {kPotNodeUpDown, L"UpDown Elements"},
                                              {kPotNodeMixers, L"Mixers"}};
  Mpd_ns::IBaseDevice* device = DeviceOfNode(parent);
  // The groups carry the device itself, so that AddPots can find its number one level further
  // down.
  Bo_ns::IBlockObject* deviceObject = device ? BlockObjectOfMP(device->AsMPO()) : nullptr;
  for (const TGroupEntry& entry : kDeviceGroups) {
    if (entry.kind == kPotNodeMixers) AddMixers(list, parent);
    else AddNode(list, entry.kind, entry.name, deviceObject, nullptr);
  }
}

// With no mixers nothing is added, with one the four groups of AddMixerNodes appear, and with
// three there are three mixer nodes that each open to their own groups.
void TCtrlPotSourceTree::AddMixers(Bo_ns::TObjectsList* list, TPotNodeInfo* parent) {
  Mpd_ns::IBaseDevice* device = DeviceOfNode(parent);
  const std::uint32_t count = MixerCount(device);
  // A device of one mixer shows the mixer's groups directly.
  if (count == 1) {
    AddMixerNodes(list, parent);
    return;
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    Mpd_ns::IVirtualMixer* mixer = MixerAt(device, i);
    // An entry that is not a virtual mixer is skipped, so fewer nodes than count may result.
    if (!mixer) continue;
    AddNode(list, kPotNodeMixer, mixer->GetMixerName(), mixer->AsBO(), nullptr);
  }
}

void TCtrlPotSourceTree::AddMixerNodes(Bo_ns::TObjectsList* list, TPotNodeInfo* parent) {
  static const TGroupEntry kMixerGroups[] = {{kPotNodeModules, L"Modules"},
                                             {kPotNodeChannels, L"Channels"},
                                             {kPotNodeCleanFeeds, L"CleanFeeds"},
                                             {kPotNodeFaders, L"Faders"}};
  Bo_ns::IBlockObject* object = parent ? parent->GetObject() : nullptr;
  auto* mixer = object ? dynamic_cast<Mpd_ns::IVirtualMixer*>(object) : nullptr;
  // Reached when the parent is a device, a group or null, as in the one-mixer shortcut of
  // AddMixers. The mixer at index 0 is then the one meant.
  if (!mixer) mixer = MixerAt(DeviceOfNode(parent), 0);
  Bo_ns::IBlockObject* mixerObject = mixer ? mixer->AsBO() : nullptr;
  for (const TGroupEntry& entry : kMixerGroups)
    AddNode(list, entry.kind, entry.name, mixerObject, nullptr);
}

void TCtrlPotSourceTree::AddPots(Bo_ns::TObjectsList* list, TPotNodeInfo* parent, TPotFilter types,
                                 std::uint32_t mixerID) {
  Bo_ns::IBlockObject* object = parent ? parent->GetObject() : nullptr;
  Mpd_ns::IMPObject* mp = MPObjectOf(object);
  Mpd_ns::IBaseDevice* device = nullptr;
  // The object may be the device itself or something inside it, such as a mixer, whose device is
  // then looked up. If neither applies, device stays null and the number becomes 0.
  if (auto* own = object ? dynamic_cast<Mpd_ns::IBaseDevice*>(object) : nullptr) device = own;
  else if (mp) device = mp->GetDevice();
  AddPotNodes(list, parent, types, DeviceNumberOf(device), mixerID);
}

void TCtrlPotSourceTree::AddGlobalPots(Bo_ns::TObjectsList* list, TPotNodeInfo* parent, TPotFilter types) {
  AddPotNodes(list, parent, types, 0, kPotTreeAnyMixer);
}

void TCtrlPotSourceTree::AddPotNodes(Bo_ns::TObjectsList* list, TPotNodeInfo* parent, TPotFilter types,
                                     std::uint8_t deviceNumber, std::uint32_t mixerID) {
  Mpd_ns::IMPProject* project = owner_ ? owner_->GetProject() : nullptr;
  if (!project) return;
  // The count belongs to this pair of types and device number. The GetPotProvider calls below must
  // use the same pair, or the indexes would not fit the collection.
  const std::uint32_t count = project->CollectPotProviders(types, deviceNumber);
  // Set only for masks that include type 18, so the same pot can get another display name when the
  // system group lists the additional types.
  const std::uint8_t flag = (types & PotBit(18)) != 0 ? 1 : 0;
  Bo_ns::IBlockObject* object = parent ? parent->GetObject() : nullptr;
  for (std::uint32_t i = 0; i < count; ++i) {
    Mpd_ns::IPotProviderID* pot = project->GetPotProvider(types, deviceNumber, i);
    if (!pot) continue;
    if (mixerID != kPotTreeAnyMixer && !PotOfMixer(pot, mixerID)) continue;
    Mpd_ns::IPotID* first = pot->GetFirstPotID();
    // Each node gets a pot ID of its own, copied by value from the provider's first one, so it
    // does not hold on to the provider's object. A provider without a pot ID gives the value 0.
    auto* copy = new Mpd_ns::TPotID(first ? first->GetValue() : 0u);
    copy->SetProject(project);
    // The pot type serves as the node's kind, so pot types and group kinds share one number range.
    // A new group kind equal to a pot type would make CollectPotIDs treat such pots as that group.
    AddNode(list, pot->GetType(), pot->GetDisplayName(flag, false), object, copy);
  }
}

// Tries the link source's targets in a fixed order: the pot link, the tree, then the controller
// that sent the parameters. The first one with drop handlers is final: if its PotDragOver refuses,
// nothing is assigned and the later ones are not asked.
void TCtrlPotSourceTree::AssignPot(TQRBECAction*) {
  Bo_ns::IQRBEditObject* first = GetSelectedCount() > 0 ? GetFirstSelected() : nullptr;
  auto* node = first ? dynamic_cast<TPotNodeInfo*>(first) : nullptr;
  if (!linkSource_.IsSet() || !node || !node->IsPot()) return;
  // The own drag object with the selection as its source objects.
  TQRBEditCtrlDragObject* drag = GetDragObject(nullptr, 54, true, true);
  if (!drag) return;
  if (linkSource_.potLink && linkSource_.potLink->HasDropHandlers()) {
    if (linkSource_.potLink->PotDragOver(drag, 0, 0)) linkSource_.potLink->PotDragDrop(drag, 0, 0);
    return;
  }
  if (linkSource_.tree && linkSource_.tree->HasDropHandlers()) {
    if (linkSource_.tree->PotDragOver(drag, 0, 0)) linkSource_.tree->PotDragDrop(drag, 0, 0);
    return;
  }
  // The tree must not drop onto itself, so a sender that is this controller ends the attempt.
  if (!linkSource_.parameters || !sender_ || sender_ == this) return;
  drag->SetParam(L"DropProperty", dropProperty_);
  drag->SetParam(L"AssignDirect", true);
  drag->Sender = this;
  // Reset before the query, so that only a handler that sets it leads to the drop; a value left
  // from earlier use would count as consent.
  drag->Accept = false;
  sender_->QueryDropHandler(drag);
  if (drag->Accept) sender_->DoDragDrop(drag, -1, -1);
}

void TCtrlPotSourceTree::AutoFollow() {
  // Repeats the checks made in Setup, so the method can also be called on its own. Without an
  // assigned pot ID there is nothing to look for.
  if (!current_ || !current_->IsAssigned() || !autoFollow_) return;
  TPotFindFollow search;
  search.value = current_->GetValue();
  ForEachElement(&FindPotNodeOfValue, &search, nullptr);
  // When no node has the value, the present selection stays as it is.
  if (!search.found) return;
  // Held until the method returns, so that clearing the old selection and setting the new one fall
  // under the same lock.
  TECGUILockScope lock(*this);
  ClearSelection(false);
  Select(search.found, true);
}

}  // namespace Qrbobjedit
