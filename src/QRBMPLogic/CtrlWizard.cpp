/*
 * Connects the configuration wizard's pages with the wizard data of one device. InitContext takes
 * the device from the context and picks its project's undo manager, and FillChildList offers the
 * wizard data as the single element. An action passes through ExecuteAction, which decides whether
 * it deserves an undo step, and then DoOnAction, which hands it to SetElement or SetBus according
 * to its number. The handlers reach the data through LiveDevice, because an undo can replace the
 * device object while the controller still holds the old pointer.
 */
#include "QRBMPLogic/CtrlWizard.h"

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BlockObject.h"
#include "Platform/Format.h"
#include "QRBData/ItemID.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UID.h"
#include "QRBData/EditObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Wizard/WizardDataIntf.h"
#include "QRBMPLogic/MPCtrlFactory.h"

namespace Qrbobjedit {

namespace {

// Both ends belong to the range. The header names only 103 to 110; 100 to 102 are accepted as
// well, but DoOnAction has no handler for them and answers false.
constexpr std::uint32_t kWizardFirstAction = 100;
constexpr std::uint32_t kWizardLastAction = 110;

bool IsWizardAction(std::uint32_t actionID) {
  return actionID >= kWizardFirstAction && actionID <= kWizardLastAction;
}

TQRBEditControllerBase* CreateWizardController(IQRBEC_Container* container,
                                               TQRBEditCtrlBaseInit* init) {
  return new TEditControllerWizard(container, init);
}

// Initialising this constant enters the class in the factory's table, so no explicit call is
// needed before the controller can be created by its type ID.
const bool wizardControllerRegistered = RegisterWizardController();

}  // namespace

bool RegisterWizardController() {
  return RegisterControllerClass(kCtrlTypeWizard, &CreateWizardController);
}

TEditControllerWizard::TEditControllerWizard(IQRBEC_Container* container,
                                             TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  (void)wizardControllerRegistered;
  TECActionIDs& actions = SupportedActionsRef();
  for (std::uint32_t id : {1u, 3u, 4u, 5u, 7u, 50u, 52u}) actions.Include(id);
  for (std::uint32_t id = kWizardFirstAction; id <= kWizardLastAction; ++id) actions.Include(id);
}

TEditControllerWizard::~TEditControllerWizard() = default;

// The base goes first, because the undo set is read back afterwards and extended; setting a fresh
// set would drop the actions the base already records.
void TEditControllerWizard::InitOptions() {
  TEditControllerMPBOBase::InitOptions();
  // The actions carried out here; the others of 100 to 110 change nothing yet and make no step.
  TECActionIDs undo = GetUndoActions();
  for (std::uint32_t id = kWizardActionSwitch; id <= kWizardActionSourceList; ++id) undo.Include(id);
  SetUndoActions(undo);
}

// Goes through LiveDevice rather than device_, so callers get the data of the present device after
// an undo too.
Mpd_ns::IWizardData* TEditControllerWizard::GetWizardData() {
  Mpd_ns::IBaseDevice* device = LiveDevice();
  return device ? device->GetWizardData() : nullptr;
}

// Sets device_ and deviceBlock_ together, both from the same context. A context that is neither a
// device nor a project object leaves both null.
void TEditControllerWizard::TakeDevice(Bo_ns::IBlockObject* context) {
  auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(context);
  if (!device)
    if (auto* object = dynamic_cast<Mpd_ns::IMPObject*>(context)) device = object->GetDevice();
  Mpd_ns::IMPObject* object = device ? device->AsMPO() : nullptr;
  device_ = device;
  deviceBlock_ = object ? object->AsBO() : nullptr;
}

// The held pointer may be dangling, so it is not dereferenced here: the block object's address is
// checked first, and only a hit returns the device. Otherwise both fields are cleared before the
// search by UID path, so a failed search or an empty path yields null and not the old pointer.
Mpd_ns::IBaseDevice* TEditControllerWizard::LiveDevice() {
  if (device_ && Bo_ns::IBlockObject::IsBlockObject(deviceBlock_, "TEditControllerWizard::LiveDevice"))
    return device_;
  device_ = nullptr;
  deviceBlock_ = nullptr;
  if (GetContextUID().Count() > 0) TakeDevice(Bo_ns::IBlockObject::GetObjectByUID(&GetContextUID()));
  return device_;
}

bool TEditControllerWizard::InitContext(TQRBEditControllerBase*) {
  Mpd_ns::IBaseDevice* before = device_;
  TakeDevice(GetContext());
  // The wizard's actions are undo steps of the device's project.
  SetUndoManager(FindUndoManagerOf(deviceBlock_));
  // Compares addresses only: taking the same device again reports no change.
  return device_ != before;
}

void TEditControllerWizard::FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject*,
                                          std::uint16_t) {
  // A missing list, device or wizard data leaves the list empty. The element's value is the data's
  // block ID, or 0 when it has no block object.
  Mpd_ns::IWizardData* data = list ? GetWizardData() : nullptr;
  Mpd_ns::IMPObject* object = data ? data->AsMPO() : nullptr;
  Bo_ns::IQRBEditObject* edit = object ? object->AsEO() : nullptr;
  if (!edit) return;
  Bo_ns::IBlockObject* block = object->AsBO();
  list->Add(Bo_ns::TListObject(edit));
  list->Last().SetValue(block ? static_cast<std::int32_t>(block->GetID()) : 0);
  list->Last().SetCaption(L"");
}

// The saved object is the parent of the device's block and not the device itself, so undoing a
// wizard action rebuilds the device. That is why LiveDevice must be able to find it again.
Bo_ns::IBlockObject* TEditControllerWizard::GetUndoObject(std::uint32_t actionID) {
  if (!IsWizardAction(actionID)) return TEditControllerMPBOBase::GetUndoObject(actionID);
  Mpd_ns::IBaseDevice* device = LiveDevice();
  Mpd_ns::IMPObject* object = device ? device->AsMPO() : nullptr;
  Bo_ns::IBlockObject* block = object ? object->AsBO() : nullptr;
  return block ? block->GetParent() : nullptr;
}

std::wstring TEditControllerWizard::GetUndoCaption(std::uint32_t actionID,
                                                   TQRBEditCtrlDragObject* parameters) {
  if (IsWizardAction(actionID)) return L"Set Wizard";
  return TEditControllerMPBOBase::GetUndoCaption(actionID, parameters);
}

// Two answers are kept apart: handled is true for the whole range, so the action goes no further,
// while the result tells whether the data took the change. The view is refreshed only in that
// case.
bool TEditControllerWizard::DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters,
                                       bool& handled, bool& refresh) {
  if (!IsWizardAction(actionID))
    return TEditControllerMPBOBase::DoOnAction(actionID, parameters, handled, refresh);
  handled = true;
  bool result = false;
  if (actionID >= kWizardActionSwitch && actionID <= kWizardActionLogicSource)
    result = SetElement(actionID, parameters);
  else if (actionID >= kWizardActionBusEnabled && actionID <= kWizardActionSourceList)
    result = SetBus(actionID, parameters);
  refresh = result;
  return result;
}

bool TEditControllerWizard::SetElement(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) {
  Mpd_ns::IWizardData* data = GetWizardData();
  if (!data || !parameters) return false;
  // The element ID is passed on as text; which setting it stands for is resolved by the wizard
  // data, not here.
  const std::wstring element = parameters->GetParamStr(L"ElementID");
  switch (actionID) {
    case kWizardActionSwitch:
      return data->ApplyLogicIDsAtDefinition(element, parameters->GetParamBool(L"Value"));
    case kWizardActionAudioSource: {
      Mpd_ns::TAudioID id(parameters->GetParamUInt(L"Value"), 1u);
      return data->SetAudioIDAtDefinition(element, &id);
    }
    case kWizardActionLogicSource: {
      Mpd_ns::TLogicID id(parameters->GetParamUInt(L"Value"), 0u);
      return data->SetLogicIDAtDefinition(element, &id);
    }
    default:
      return false;
  }
}

// Null comes back for missing parameters, for text that is no UID, for a UID without an object and
// for an object that is not a bus. Callers need only the one test.
Mpd_ns::ISumBus* TEditControllerWizard::FindBus(TQRBEditCtrlDragObject* parameters) {
  Bo_ns::TUID uid;
  if (!parameters || !uid.SetFromName(parameters->GetParamStr(L"StrBusUID"))) return nullptr;
  return dynamic_cast<Mpd_ns::ISumBus*>(Bo_ns::IBlockObject::GetObjectByUID(&uid));
}

// The flag has to be set before the base runs the action, since the base makes the undo step.
// Action 110 names no bus UID, so a nonzero AudioID is tested in its place.
bool TEditControllerWizard::ExecuteAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) {
  if (parameters && actionID >= kWizardActionBusEnabled && actionID <= kWizardActionSourceList) {
    const bool bus = actionID == kWizardActionSourceList ? parameters->GetParamUInt(L"AudioID") != 0
                                                         : FindBus(parameters) != nullptr;
    if (!bus || !GetWizardData()) parameters->SetFlags(edo_NoUndoStep, true);
  }
  return TEditControllerMPBOBase::ExecuteAction(actionID, parameters);
}

bool TEditControllerWizard::SetBus(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) {
  Mpd_ns::IWizardData* data = GetWizardData();
  if (!data || !parameters) return false;
  // Handled ahead of FindBus, because this action carries an audio ID and a list index but no bus
  // UID; the lookup below would turn it away.
  if (actionID == kWizardActionSourceList) {
    // The ID read in the device's project: a stereo bus's entry takes both of its halves.
    Mpd_ns::IBaseDevice* device = LiveDevice();
    Mpd_ns::IMPObject* object = device ? device->AsMPO() : nullptr;
    Mpd_ns::TAudioID id(object ? object->GetProject() : nullptr, parameters->GetParamUInt(L"AudioID"));
    return data->SetSourceListEntry(&id, parameters->GetParamUInt(L"IdxSrcList"),
                                    parameters->GetParamBool(L"Add"));
  }
  Mpd_ns::ISumBus* bus = FindBus(parameters);
  if (!bus) return false;
  const std::wstring name = parameters->GetParamStr(L"PName");
  switch (actionID) {
    case kWizardActionBusEnabled:
      return data->SetBusEnabled(bus, parameters->GetParamByte(L"Value") != 0);
    case kWizardActionBusLogic: {
      Mpd_ns::TLogicID id(parameters->GetParamUInt(L"LogicID"), 0u);
      // The bus must take the logic first: a refusal leaves the element's logic source untouched.
      // The element ID is built from the property name and the tag, so name "X" with PTagID 2
      // gives "WIZARD_BUSES_X_BUS2_LF". The second call's answer does not affect the result.
      if (!data->SetBusLogic(bus, name, &id)) return false;
      const std::wstring element = Platform::FormatW(L"WIZARD_BUSES_%s_BUS%u_LF", name.c_str(),
                                                    parameters->GetParamUInt(L"PTagID"));
      data->SetElementLogicSource(element, &id);
      return true;
    }
    // Through the cast to a signed byte, 236 arrives as -20 and 20 stays 20.
    case kWizardActionBusValue:
      // The page hands the signed threshold as its byte.
      return data->SetBusValue(bus, name,
                               static_cast<std::int8_t>(parameters->GetParamByte(L"Value")));
    case kWizardActionBusObject: {
      // A reference's state ("SelectorList") travels as a number beside its copy, which the
      // parameters keep as text only: the state goes in a reference of the bus's own kind.
      Mpd_ns::IMPObject* object = bus->AsMPO();
      Bo_ns::IQRBPropertyManager* properties = object ? object->AsPM() : nullptr;
      auto* reference = properties ? dynamic_cast<Bo_ns::IItemIDRefBase*>(properties->GetPropertyObject(name))
                                   : nullptr;
      // Both conditions must hold: another property name, or a property that is no item reference,
      // falls through to the object given in "Value".
      if (reference && name == L"SelectorList") {
        Bo_ns::TItemID state(nullptr, nullptr, reference->GetOptions(), reference->GetDefinition(), true);
        state.SetID(parameters->GetParamUInt(L"State"), false);
        return data->SetBusObject(bus, name, state.AsClass());
      }
      return data->SetBusObject(bus, name, parameters->GetParamObj(L"Value"));
    }
    default:
      return false;
  }
}

}  // namespace Qrbobjedit
