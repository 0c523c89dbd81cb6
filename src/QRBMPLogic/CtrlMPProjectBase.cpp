/*
 * Runs the device list of a project: it fills the list, adds, deletes, duplicates and clones
 * devices, and remembers which object was last navigated to. InitContext takes the project and its
 * device limit from the context, and the list, the action checks and the device operations work
 * from those two values. A constant table gives each device action its captions and, for the add
 * actions, the device kind passed to the project manager. Navigation turns an object into a start
 * object and climbs from there until it meets a listed element. The target and the node reached
 * are each kept as a live entry plus a UID, so that they can be found again after the entries have
 * been released.
 */
#include "QRBMPLogic/CtrlMPProjectBase.h"

#include <algorithm>
#include <cwchar>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/BlockValue.h"
#include "QRBData/BlockFilterRefSystem.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/ResultInfo.h"
#include "QRBData/UID.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/ConsoleNet.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPFileManager.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManagerIntf.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "QRBUtil/IQRBApp.h"
#include "QRBUtil/InfoFormatter.h"
#include "services/MessageWindow.h"

namespace Qrbobjedit {

namespace {

constexpr std::uint32_t kProjectBaseLogInfo = 0x20004;
// Below this many resource files a wizard or base configuration may still be added.
constexpr std::uint32_t kProjectBaseMaxResourceFiles = 70;
constexpr std::uint8_t kProjectBaseViewTypeScheme = 255;

// One row for each device action. A kind of 0 or more makes DoOnAction call AddDevice with it and
// makes the constructor count the action as undoable; rows with -1 are told apart by their id. The
// menuCaption goes to AddAction, while caption is what GetActionName returns and so also starts
// the undo text of a delete.
struct ProjectBaseDeviceAction {
  std::uint32_t id;
  const wchar_t* name;
  const wchar_t* menuCaption;
  const wchar_t* caption;
  std::int32_t kind;  // -1: no device kind of its own
};

// In the order the actions are added.
constexpr ProjectBaseDeviceAction kProjectBaseActions[] = {
    {100, L"ECA_ADD_DUMMYDEVICE", L"Add Third Party Device", L"Add Third Party Device", 6},
    {101, L"ECA_ADD_NET_DEVICE", L"Add Q7/PB", L"Add Q7/PB2", 7},
    {102, L"ECA_ADD_Q7PV_DEVICE", L"Add Q7/PV", L"Add Q7/PV2", 10},
    {103, L"ECA_ADD_Q7CA_CONFIG", L"Add CA2 Wizard Config", L"Add CA2 Wizard Config", 8},
    {110, L"ECA_ADD_Q7CW_CONFIG", L"Add CW2 base config", L"Add CW2 base config", 101},
    {111, L"ECA_ADD_Q7CC_CONFIG", L"Add Q7/CC base config", L"Add Q7/CC base config", 102},
    {7, L"ECA_DEVICE_DELETE", L"Delete Device", L"Delete Device", -1},
    {107, L"ECA_COPYDEVICE", L"Duplicate Device", L"Duplicate Device", -1},
    {108, L"ECA_ADDCLONEDEVICE", L"Clone ...", L"Clone Device", -1},
};

// Returns a pointer into the constant table, or null for an id that is not in it; callers then
// turn to the base class.
const ProjectBaseDeviceAction* FindProjectBaseAction(std::uint32_t id) {
  for (const ProjectBaseDeviceAction& action : kProjectBaseActions)
    if (action.id == id) return &action;
  return nullptr;
}

Bo_ns::IBlockObject* ProjectBaseBO(Mpd_ns::IMPObject* object) {
  return object ? object->AsBO() : nullptr;
}

// The view's container choice: a "viewtype" of 255 keeps what was found, any other value names
// the view's container type.
Bo_ns::IBlockObject* ProjectBaseContainerChoice(Mpd_ns::ITFTView* view, Bo_ns::IBlockObject* found) {
  auto* manager = dynamic_cast<Bo_ns::IQRBPropertyManager*>(view);
  if (!manager) return found;
  // The view keeps "viewtype" in 8 bits: a strict 16-bit read would never see 255.
  if (manager->GetPropertyUInt16(L"viewtype", false) == kProjectBaseViewTypeScheme) return found;
  // A missing container type, or one without an object, falls back to what was found, so the
  // choice gives null only if null was passed in.
  Mpd_ns::ITFTContainerType* type = view->GetContainerType();
  Bo_ns::IBlockObject* object = type ? ProjectBaseBO(type->AsMPObject()) : nullptr;
  return object ? object : found;
}

Bo_ns::IBlockObject* ProjectBaseSchemeOf(Mpd_ns::ITFTView* view) {
  Mpd_ns::ITFTScheme* scheme = view ? view->GetScheme() : nullptr;
  return scheme ? scheme->AsBO() : nullptr;
}

// The scheme of the view followed by its container choice; what was found when the view or its
// scheme is missing.
Bo_ns::IBlockObject* ProjectBaseViewStart(Mpd_ns::ITFTView* view, Bo_ns::IBlockObject* found) {
  if (!view) return found;
  // The scheme goes first so that the container choice can still replace it. With a "viewtype" of
  // 255 the scheme stays; with 3 the container type's object wins, and if the view has no
  // container type the scheme stays after all.
  if (Bo_ns::IBlockObject* scheme = ProjectBaseSchemeOf(view)) found = scheme;
  return ProjectBaseContainerChoice(view, found);
}

// The virtual-keys collector of the mixer the object belongs to; null when it belongs to none.
Bo_ns::IBlockObject* ProjectBaseMixerKeys(void* object) {
  // The pointer arrives as void* and a static_cast from that adjusts nothing, so callers must
  // convert to IVirtualMixerVirtualChild* themselves. Passing another base of the same object
  // would give a wrong address under multiple inheritance.
  auto* child = static_cast<Mpd_ns::IVirtualMixerVirtualChild*>(object);
  Mpd_ns::IVirtualMixer* mixer = child ? child->GetVirtualMixer() : nullptr;
  Mpd_ns::IKeyCarrier* keys = mixer ? mixer->GetKeyCarrier() : nullptr;
  return dynamic_cast<Bo_ns::IBlockObject*>(keys);
}

// Finds where the climb for a key begins. Each later test may replace the result of an earlier
// one, so their order is their priority; a key without a carrier starts at itself.
Bo_ns::IBlockObject* ProjectBaseKeyStart(Mpd_ns::IKey* key, Bo_ns::IBlockObject* object) {
  Mpd_ns::IKeyCarrier* carrier = key->GetCarrier();
  if (!carrier) return object;
  Bo_ns::IBlockObject* result = object;
  auto* control = dynamic_cast<Mpd_ns::ITFTControl*>(carrier);
  if (control) result = ProjectBaseViewStart(control->GetView(), result);
  if (dynamic_cast<Mpd_ns::IVirtualKeysCarrier*>(carrier)) {
    // The carrier type refines the result only for carriers of virtual keys. Type 11 takes the
    // mixer's key collector, and without one the result of the control step above stays.
    const std::uint8_t type = key->GetCarrierType();
    if (type == 11)
      if (Bo_ns::IBlockObject* keys =
              ProjectBaseMixerKeys(dynamic_cast<Mpd_ns::IVirtualMixerVirtualChild*>(carrier)))
        result = keys;
    if (type == 8 && control && control->GetView()) {
      Mpd_ns::ITFTView* view = control->GetView();
      // Here the view itself stands in for its scheme. With a "viewtype" of 255 the start is
      // therefore the view, where ProjectBaseViewStart would have given the scheme.
      Bo_ns::IBlockObject* own = ProjectBaseBO(view->AsMPO());
      result = ProjectBaseContainerChoice(view, own ? own : result);
    }
  }
  // Tested last, so a console net overrides everything found above; a unit without one leaves the
  // result as it is.
  if (auto* unit = dynamic_cast<Mpd_ns::IIOUnit*>(carrier)) {
    Mpd_ns::IConsoleNet* console = unit->GetConsoleNet();
    if (Bo_ns::IBlockObject* net = console ? ProjectBaseBO(console->AsMPO()) : nullptr) result = net;
  }
  return result;
}

// The next object up: for an object of a virtual mixer the mixer, else the parent.
Bo_ns::IBlockObject* ProjectBaseNavigationParent(Bo_ns::IBlockObject* object) {
  // The mixer must differ from the object itself. A mixer that names itself as its own mixer would
  // otherwise be returned again and again, and the climb in SetSelectedBO would not end.
  if (auto* child = dynamic_cast<Mpd_ns::IVirtualMixerVirtualChild*>(object))
    if (Mpd_ns::IVirtualMixer* mixer = child->GetVirtualMixer())
      if (mixer->AsBO() && mixer->AsBO() != object) return mixer->AsBO();
  return object->GetParent();
}

// Gives an empty text for an object that is no edit object; GetUndoCaption then uses the base's
// caption for a delete.
std::wstring ProjectBaseObjectText(Bo_ns::IBlockObject* object) {
  if (auto* edit = dynamic_cast<Bo_ns::IQRBEditObject*>(object)) return edit->GetName();
  return std::wstring();
}

}  // namespace

// The two entries and two UIDs are created here because the navigation methods dereference them
// without a null test.
TCtrlMPProjectBase::TCtrlMPProjectBase(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init),
      target_(std::make_unique<Bo_ns::TListObject>()),
      targetUID_(std::make_unique<Bo_ns::TUID>()),
      node_(std::make_unique<Bo_ns::TListObject>()),
      nodeUID_(std::make_unique<Bo_ns::TUID>()) {
  // This is a reference, so Include changes the controller's own set in place. The undo set below
  // is a copy, and what is added to it does not reach the supported actions.
  TECActionIDs& supported = SupportedActionsRef();
  for (std::uint32_t id : {7u, 107u, 108u}) supported.Include(id);
  TECActionIDs undo = supported;
  undo.Include(107);
  undo.Include(108);
  // Each add is an edit of its own: the manager records the device's vector (or the whole
  // project) into the step that the action opens, and the step is what the undo takes back.
  for (const ProjectBaseDeviceAction& action : kProjectBaseActions)
    if (action.kind >= 0) undo.Include(action.id);
  SetUndoActions(undo);
}

TCtrlMPProjectBase::~TCtrlMPProjectBase() = default;

std::uint32_t TCtrlMPProjectBase::GetControllerTypeID() {
  return ResolveTypeID(kCtrlTypeMPProjectBase);
}

std::wstring TCtrlMPProjectBase::GetElementTypeName() {
  return project_ ? L"Device" : L"No Project Conext";
}

// Without a project or a device vector the count is 0.
std::uint32_t TCtrlMPProjectBase::DeviceCount() {
  Mpd_ns::TMPObjectVec* devices = project_ ? project_->GetAllDevices() : nullptr;
  return devices ? devices->Size() : 0;
}

Mpd_ns::IBaseDevice* TCtrlMPProjectBase::FirstSelectedDevice() {
  return dynamic_cast<Mpd_ns::IBaseDevice*>(GetFirstSelected());
}

// Looks at the first source object only, first as an edit object and then as a block object. Null
// parameters, an empty source list or an object that is no device all give null.
Mpd_ns::IBaseDevice* TCtrlMPProjectBase::FirstSourceDevice(TQRBEditCtrlDragObject* parameters) {
  if (!parameters || parameters->SrcObjects().Count() == 0) return nullptr;
  const Bo_ns::TListObject& first = parameters->SrcObjects().GetItem(0);
  if (auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(first.TryGetEditObject())) return device;
  return dynamic_cast<Mpd_ns::IBaseDevice*>(first.GetBlockObject());
}

bool TCtrlMPProjectBase::IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) {
  // The comparison is strict because the action adds a device: with a limit of 20 it is allowed at
  // 19 devices and refused at 20. Without a project it is false.
  const bool belowLimit = project_ && DeviceCount() < deviceLimit_;
  switch (actionID) {
    case 100:
    case 101:
    case 102:
      return belowLimit;
    case 103:
    case 110:
    case 111: {
      // Passing this test also proves that project_ is set, which the next line relies on. A
      // project without a file manager is not held to the file limit; with one, 69 files still
      // allow the action and 70 do not.
      if (!belowLimit) return false;
      Mpd_ns::IExtraData* extra = project_->GetExtraData();
      auto* files = dynamic_cast<Mpd_ns::TMPFileManager*>(extra ? extra->GetFileManager() : nullptr);
      return !files || files->GetFileCount() < kProjectBaseMaxResourceFiles;
    }
    case 7:
      return FirstSelectedDevice() != nullptr;
    case 8:
      return true;
    case 107:
    case 108: {
      Mpd_ns::IBaseDevice* device = FirstSelectedDevice();
      // Copying needs a selected device of kind 7 as well as a free place under the device limit.
      return device && device->GetDeviceKind() == 7 && belowLimit;
    }
    default:
      return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  }
}

Bo_ns::IBlockObject* TCtrlMPProjectBase::FindDefaultContext() {
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  // No default context is offered while the application starts or stops, even if a target is
  // remembered.
  if (app && app->IsStartingOrStopping()) return nullptr;
  // The live entry is asked first. The UID lookup below covers the times when only the UID is
  // left, as after ClearRemembered or SelectObjectByUID.
  if (Bo_ns::IBlockObject* target = GetRememberedObject(false)) return target;
  if (targetUID_->Count() == 0) return nullptr;
  return Bo_ns::IBlockObject::GetObjectByUID(targetUID_.get());
}

void TCtrlMPProjectBase::DoCreateActions() {
  CreateActions();
  TEditControllerMPBOBase::DoCreateActions();
}

void TCtrlMPProjectBase::CreateActions() {
  for (const ProjectBaseDeviceAction& action : kProjectBaseActions)
    AddAction(action.id, action.name, action.menuCaption, nullptr, std::wstring(), std::wstring());
}

std::wstring TCtrlMPProjectBase::GetActionName(std::uint32_t actionID) {
  if (const ProjectBaseDeviceAction* action = FindProjectBaseAction(actionID)) return action->caption;
  return TEditControllerMPBOBase::GetActionName(actionID);
}

bool TCtrlMPProjectBase::DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters,
                                    bool& handled, bool& refresh) {
  // Sets handled as soon as the action is recognised, even if the operation then fails; success is
  // told by the return value alone. Delete (7) has kind -1 and no branch here, so it goes to the
  // base class.
  const ProjectBaseDeviceAction* action = FindProjectBaseAction(actionID);
  if (action && action->kind >= 0) {
    handled = true;
    return AddDevice(action->kind);
  }
  if (actionID == 107) {
    handled = true;
    return DuplicateDevice(parameters);
  }
  if (actionID == 108) {
    handled = true;
    return CloneDevice(parameters);
  }
  return TEditControllerMPBOBase::DoOnAction(actionID, parameters, handled, refresh);
}

bool TCtrlMPProjectBase::InitContext(TQRBEditControllerBase* remote) {
  auto* project = dynamic_cast<Mpd_ns::IMPProject*>(GetContext());
  // A negative constant is raised to 0 before the cast. Cast directly, -1 would become 4294967295
  // and in effect lift the limit.
  const std::uint32_t limit =
      project ? static_cast<std::uint32_t>(std::max(0, project->AsMPO()->GetConst(L"MAX_PROJECT_DEVS")))
              : 0;
  // Must be worked out before the two members are overwritten below.
  const bool changed = project != project_ || limit != deviceLimit_;
  project_ = project;
  deviceLimit_ = limit;
  // The remembered entries belong to the former project and are released when it changes; their
  // UIDs stay. In cmWakeUp mode the entries are kept, so that those DoWakeUp has restored are not
  // lost again.
  if (changed && GetEditMode() != cmWakeUp) ClearRemembered();
  return TEditControllerMPBOBase::InitContext(remote);
}

bool TCtrlMPProjectBase::DoWakeUp(TQRBEditControllerBase* remote) {
  // Done before the base wakes up, so that a search for the default context from then on finds the
  // live target.
  RestoreRemembered();
  return TEditControllerMPBOBase::DoWakeUp(remote);
}

void TCtrlMPProjectBase::OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject*,
                                           std::uint16_t level) {
  // The list has a single level, so any deeper level adds nothing. Devices that are no edit
  // objects are skipped, which means a list index need not equal the index in the device vector.
  Mpd_ns::TMPObjectVec* devices = project_ && level == 0 ? project_->GetAllDevices() : nullptr;
  if (!devices || !list) return;
  const std::uint32_t count = devices->Size();
  for (std::uint32_t i = 0; i < count; ++i)
    if (auto* element = dynamic_cast<Bo_ns::IQRBEditObject*>(devices->GetByIndex(i)))
      list->Add(Bo_ns::TListObject(element));
}

void TCtrlMPProjectBase::FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                                       std::uint16_t level) {
  // The qualified name reaches the base's event member, which this class's method of the same name
  // hides. When an owner has set the event, the base fills the list through it; otherwise the
  // project's devices are listed.
  if (TEditControllerMPBOBase::OnFillObjectsList) {
    TEditControllerMPBOBase::FillChildList(list, parent, level);
    return;
  }
  OnFillObjectsList(list, parent, level);
}

bool TCtrlMPProjectBase::DeleteElementFromContext(TListObjectInfo& entry) {
  // The object is fetched before the entry is released further down, since the rest of the method
  // still needs it.
  Bo_ns::IBlockObject* object = entry.listObject ? GetBO(entry.listObject) : nullptr;
  auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(object);
  if (!device) return false;
  // The step is named after the device, which is gone (and the selection elsewhere) by the
  // time the step ends.
  deletedName_ = ProjectBaseObjectText(object);
  // The list entry lets go of the device before it is deleted, so that it does not keep a pointer
  // to an object that no longer exists.
  entry.listObject->ReleaseObject();
  Bo_ns::IBlockObject* vector = object->GetParent();
  if (!vector) return false;
  // The states must be saved before DeleteSubBO below, or the undo would record the vector without
  // the device. The project's undo manager is preferred; the controller's own serves only when
  // there is no project.
  if (Bo_ns::IUndoManager* undo = project_ ? project_->GetUndoManager() : GetUndoManager()) {
    undo->SaveObject(vector, L"Delete Device", std::wstring(), std::wstring());
    // What the device keeps in the side data (its stored unit orders, hints about it) goes
    // with it and must come back with the undo.
    if (Mpd_ns::IExtraData* extra = project_ ? project_->GetExtraData() : nullptr) {
      if (Bo_ns::IBlockObject* index = extra->GetObjectsIndexVector())
        undo->SaveObject(index, L"Delete Device", std::wstring(), std::wstring());
      if (auto* infos = dynamic_cast<Bo_ns::IBlockObject*>(extra->GetResultInfos()))
        undo->SaveObject(infos, L"Delete Device", std::wstring(), std::wstring());
    }
  }
  vector->DeleteSubBO(object->GetID());
  return true;
}

std::wstring TCtrlMPProjectBase::GetUndoCaption(std::uint32_t actionID,
                                               TQRBEditCtrlDragObject* parameters) {
  // The stored name is used once and then cleared, so it cannot turn up in a later step. A device
  // named "Main" gives "Delete Device Main".
  if (actionID == 7 && !deletedName_.empty()) {
    std::wstring caption = GetActionName(7) + L" " + deletedName_;
    deletedName_.clear();
    return caption;
  }
  return TEditControllerMPBOBase::GetUndoCaption(actionID, parameters);
}

Bo_ns::IBlockObject* TCtrlMPProjectBase::GetUndoObject(std::uint32_t actionID) {
  // DeleteElementFromContext saves the vector and the side data itself, so a delete names no
  // object to be recorded here.
  if (actionID == 7) return nullptr;
  return TEditControllerMPBOBase::GetUndoObject(actionID);
}

// ---- devices

void TCtrlMPProjectBase::ReselectDevice(Mpd_ns::IBaseDevice* device) {
  // The list is rebuilt first, because a device that was just added could not be found in it
  // otherwise. If the device is not listed, the selection stays as it is.
  UpdateObjectsList();
  Bo_ns::IBlockObject* object = device ? ProjectBaseBO(device->AsMPO()) : nullptr;
  LockGUI();
  if (Bo_ns::IQRBEditObject* element = object ? FindListObject(object, nullptr, nullptr) : nullptr) {
    ClearSelection(false);
    Select(element, true);
  }
  UnlockGUI();
}

bool TCtrlMPProjectBase::AddDevice(std::int32_t kind) {
  Mpd_ns::IMPProjectManager* manager = project_ ? project_->GetProjectManager() : nullptr;
  if (!manager) return false;
  // The manager creates the device and puts it into the project; null means it was not added, and
  // list and selection then stay untouched.
  Mpd_ns::IBaseDevice* device = manager->AddDevice(kind, project_, Bo_ns::TBlockFilterProgress());
  if (!device) return false;
  ReselectDevice(device);
  return true;
}

bool TCtrlMPProjectBase::DuplicateDevice(TQRBEditCtrlDragObject* parameters) {
  Mpd_ns::IBaseDevice* source = FirstSourceDevice(parameters);
  Mpd_ns::IMPProjectManager* manager = project_ ? project_->GetProjectManager() : nullptr;
  if (!source || !manager) return false;
  if (!manager->DuplicateDevice(source)) return false;
  // The source is selected again after the rebuild, not the copy.
  ReselectDevice(source);
  return true;
}

// Finds the project's device that an object stands for, either by identity or by the number of its
// item-ID provider. The first match in vector order is returned, and null if there is none.
Mpd_ns::IBaseDevice* TCtrlMPProjectBase::ProjectDeviceOf(Bo_ns::IQRBClass* object) {
  Mpd_ns::TMPObjectVec* devices = project_ && object ? project_->GetAllDevices() : nullptr;
  if (!devices) return nullptr;
  // A reference names its provider, or at least the provider's number (a reference outside
  // the project's tree finds no provider of its own); an object parameter carries the number as
  // its text.
  std::uint32_t number = 0;
  bool byNumber = false;
  if (auto* reference = dynamic_cast<Bo_ns::IItemIDRefBase*>(object)) {
    // A reference that finds its provider is replaced by that provider and compared by identity
    // below; the number is used only when no provider is found and the reference is set.
    if (Bo_ns::IItemIDProvider* named = reference->GetProvider(nullptr)) {
      object = named->AsClass();
    } else if (reference->IsSet()) {
      number = reference->GetID();
      byNumber = true;
    }
  } else if (auto* value = dynamic_cast<Bo_ns::IBlockValue*>(object)) {
    const std::wstring text = value->GetAsText(false);
    // Only plain digits pass, because wcstoull would also accept leading blanks and a sign,
    // turning "-1" into a huge number. Ten characters are enough for the largest 32-bit value,
    // 4294967295.
    if (!text.empty() && text.size() <= 10 &&
        text.find_first_not_of(L"0123456789") == std::wstring::npos) {
      // Parsed in 64 bits so that a ten-digit text beyond the range shows up: "4294967296" passes
      // the length test but is refused by the comparison below. A 32-bit parse would clamp it to
      // 4294967295 and hide the overflow.
      const unsigned long long parsed = std::wcstoull(text.c_str(), nullptr, 10);
      if (parsed <= 0xFFFFFFFFull) {
        number = static_cast<std::uint32_t>(parsed);
        byNumber = true;
      }
    }
  }
  const std::uint32_t count = devices->Size();
  for (std::uint32_t i = 0; i < count; ++i) {
    auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(devices->GetByIndex(i));
    if (!device) continue;
    // A draft is named by the device itself or by its item-ID provider.
    Bo_ns::IItemIDProviding* providing = device->AsItemIDProviding();
    Bo_ns::IItemIDProvider* provider = providing ? providing->GetItemIDProvider() : nullptr;
    if (byNumber) {
      // A device without a provider has no number and cannot match here.
      if (provider && provider->GetID() == number) return device;
    } else if (dynamic_cast<Bo_ns::IQRBClass*>(device) == object ||
               (provider && provider->AsClass() == object)) {
      return device;
    }
  }
  return nullptr;
}

bool TCtrlMPProjectBase::CloneDevice(TQRBEditCtrlDragObject* parameters) {
  // The draft chosen for the clones, when it is a device of this project; else the first
  // source object.
  Mpd_ns::IBaseDevice* source =
      parameters ? ProjectDeviceOf(parameters->GetParamObj(L"Draft")) : nullptr;
  if (!source) source = FirstSourceDevice(parameters);
  Mpd_ns::IMPProjectManager* manager = project_ ? project_->GetProjectManager() : nullptr;
  if (!source || !manager) return false;
  // The parameters are not null here: without them both source lookups give null and the method
  // has already returned.
  const std::uint32_t count = parameters->GetParamUInt(L"NumberOfDevices");
  // A count of 0 is reported as a failure before the manager is asked.
  if (count == 0 || !manager->AddCloneDevices(source, count)) return false;
  ReselectDevice(source);
  return true;
}

// ---- navigation memory

Bo_ns::IBlockObject* TCtrlMPProjectBase::GetRememberedObject(bool node) {
  Bo_ns::TListObject& entry = node ? *node_ : *target_;
  // The entry hands out an untyped pointer. The cast fits because Remember and RestoreRemembered
  // store the object as an IBlockObject.
  Bo_ns::IBlockObject* object = static_cast<Bo_ns::IBlockObject*>(entry.GetObjectPointer());
  if (!object) return nullptr;
  // The object may have been deleted since it was remembered, so the pointer is handed out only
  // after IsBlockObject has confirmed it.
  return Bo_ns::IBlockObject::IsBlockObject(object, __FILE__) ? object : nullptr;
}

// Releases the live entries only. The UIDs stay, and RestoreRemembered and FindDefaultContext use
// them to find the objects again.
void TCtrlMPProjectBase::ClearRemembered() {
  target_->ReleaseObject();
  node_->ReleaseObject();
}

void TCtrlMPProjectBase::RestoreRemembered() {
  ClearRemembered();
  // A UID that currently leads to no object leaves its entry empty but is itself kept.
  if (targetUID_->Count() > 0)
    if (Bo_ns::IBlockObject* object = Bo_ns::IBlockObject::GetObjectByUID(targetUID_.get()))
      target_->SetObject<Bo_ns::IBlockObject>(object, false);
  if (nodeUID_->Count() > 0)
    if (Bo_ns::IBlockObject* object = Bo_ns::IBlockObject::GetObjectByUID(nodeUID_.get()))
      node_->SetObject<Bo_ns::IBlockObject>(object, false);
}

void TCtrlMPProjectBase::Remember(bool node, Bo_ns::IBlockObject* object) {
  Bo_ns::TListObject& entry = node ? *node_ : *target_;
  Bo_ns::TUID& uid = node ? *nodeUID_ : *targetUID_;
  // Entry and UID are emptied together first, so that they cannot name different objects. Passing
  // null therefore simply forgets the target or the node.
  entry.ReleaseObject();
  uid.Clear();
  if (!object) return;
  entry.SetObject<Bo_ns::IBlockObject>(object, false);
  object->GetUIDAsTUID(&uid);
}

std::int32_t TCtrlMPProjectBase::SelectObjectByUID(Bo_ns::TUID* uid) {
  Bo_ns::IBlockObject* object = uid ? Bo_ns::IBlockObject::GetObjectByUID(uid) : nullptr;
  if (!object) return 0;
  // With a context in edit mode the object is selected at once. The result is then also 0 when the
  // object already was the remembered target, because SetSelectedBO reports no change.
  if (GetEditMode() == cmEdit && GetContext()) return SetSelectedBO(object) ? 1 : 0;
  // Otherwise only the UID is stored for later. The old entry has to go, since FindDefaultContext
  // would prefer it to the new UID, and the old node does not belong to the new target.
  ClearRemembered();
  nodeUID_->Clear();
  *targetUID_ = *uid;
  return 1;
}

void TCtrlMPProjectBase::SendNavigationUnchanged(Bo_ns::IBlockObject* object) {
  // The message answers a running navigation, so a selection made outside the navigate action
  // sends nothing.
  if (!IsActionRunning(kActionNavigate)) return;
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  if (!app) return;
  Qrbapp::SendWindowMessage(app->GetHandle(), kMsgNavigationUnchanged,
                            reinterpret_cast<Platform::WParam>(this),
                            reinterpret_cast<Platform::LParam>(object));
}

// Picks the object from which the climb to a listed element begins. The order of the tests
// matters, because an object may have several of these interfaces and the first match decides.
Bo_ns::IBlockObject* TCtrlMPProjectBase::NavigationStart(Bo_ns::IBlockObject* object) {
  if (!object) return nullptr;
  auto* model = dynamic_cast<Mpd_ns::IMPObject*>(object);
  if (dynamic_cast<Mpd_ns::IOutputRouting*>(object) || dynamic_cast<Mpd_ns::IMPChannel*>(object) ||
      dynamic_cast<Mpd_ns::IIOLogic*>(object)) {
    Mpd_ns::IBaseDevice* device = model ? model->GetDevice() : nullptr;
    auto* config = device ? dynamic_cast<Bo_ns::IBlockObject*>(device->GetIOConfig()) : nullptr;
    // Routings, channels and logic objects start at what their device's GetIOConfig gives, and at
    // themselves when there is no device or no such object.
    return config ? config : object;
  }
  if (auto* key = dynamic_cast<Mpd_ns::IKey*>(object)) return ProjectBaseKeyStart(key, object);
  if (auto* control = dynamic_cast<Mpd_ns::ITFTControl*>(object))
    return ProjectBaseViewStart(control->GetView(), object);
  if (auto* view = dynamic_cast<Mpd_ns::ITFTView*>(object)) return ProjectBaseViewStart(view, object);
  if (dynamic_cast<Mpd_ns::IVirtualKeysCarrier*>(object)) {
    Bo_ns::IBlockObject* result = object;
    if (Bo_ns::IBlockObject* keys =
            ProjectBaseMixerKeys(dynamic_cast<Mpd_ns::IVirtualMixerVirtualChild*>(object)))
      result = keys;
    if (auto* control = dynamic_cast<Mpd_ns::ITFTControl*>(object))
      if (Mpd_ns::ITFTView* view = control->GetView()) {
        Bo_ns::IBlockObject* own = ProjectBaseBO(view->AsMPO());
        result = ProjectBaseContainerChoice(view, own ? own : result);
      }
    return result;
  }
  return object;
}

bool TCtrlMPProjectBase::SetSelectedBO(Bo_ns::IBlockObject* object) {
  // Navigating again to the remembered target changes nothing and returns false. A null object is
  // let through, so that it clears the memory below.
  if (object && object == GetRememberedObject(false)) {
    SendNavigationUnchanged(object);
    return false;
  }
  // The target is remembered before the climb and even if that finds no element; it is the object
  // asked for, not the element that gets selected.
  Remember(false, object);
  Bo_ns::IQRBEditObject* found = nullptr;
  Bo_ns::IBlockObject* reached = nullptr;
  // Climbs until an object is in the list or no parent is left. A channel, for example, starts at
  // its device's GetIOConfig object and goes up from there.
  for (Bo_ns::IBlockObject* current = NavigationStart(object); current;
       current = ProjectBaseNavigationParent(current)) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(kProjectBaseLogInfo,
                                             L"TCtrlMPProjectBase::SetSelectedBO: %s",
                                             ProjectBaseObjectText(current).c_str());
    found = FindListObject(current, nullptr, nullptr);
    if (found) {
      reached = current;
      break;
    }
  }
  // If the climb found nothing, reached is null and the former node is forgotten.
  Remember(true, reached);
  // The selection is touched only if another element has to become the first selected one. If it
  // already is, or none was found, no selection change follows, and the waiting navigation is told
  // so by message instead.
  if (found && GetFirstSelected() != found) {
    LockGUI();
    ClearSelection(false);
    Select(found, true);
    UnlockGUI();
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        kProjectBaseLogInfo, L"TCtrlMPProjectBase::SetSelectedBO: Expanding Nodes done ");
  } else {
    SendNavigationUnchanged(object);
  }
  // True means that the target has changed, even if no listed element was found for it.
  return true;
}

}  // namespace Qrbobjedit
