/*
 * Implements two list controllers that share one pattern: static initialisers register a creator
 * function for each, and InitContext then turns the controller's context into cached pointers and
 * an upper limit. Captions, enabling rules, element texts and edits read those cached values, so
 * InitContext has to run after a context change before the others give meaningful results. The pot
 * control list works on a vector that belongs to a logic node and leaves filling and editing to
 * its base class. The potentiometer list fills its own rows from the project's pot providers and
 * sends additions and removals to the audio object. Hardware texts are looked up through the unit
 * that provides a pot, and the helpers answer missing links with null or empty text.
 */
#include "QRBMPLogic/CtrlPots.h"

#include <cwctype>

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "HWDB/XMLParser/Parts/HWMemberIntf.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/BaseObject.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/Logic.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Logic/PotControl.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/MPCtrlFactory.h"

namespace Qrbobjedit {

namespace {

constexpr const wchar_t* kPotsCategory = L"EditController";
// The pot types the potentiometer list shows: none, module, ACI, channel, clean feed, software,
// the two system pots, fader and layer fader.
constexpr std::uint32_t kPotentiometerTypes = (1u << 0) | (1u << 1) | (1u << 2) | (1u << 3) |
                                              (1u << 4) | (1u << 6) | (1u << 16) | (1u << 17) |
                                              (1u << 24) | (1u << 25);
// Has to agree with bit 6 of the mask above, because FillChildList compares the type of the
// providers found through that mask with this number.
constexpr std::uint8_t kPotTypeSoftware = 6;

// Gives the caller a raw new object; the registration below stores the address of this function,
// so its signature must stay the one RegisterControllerClass takes.
TQRBEditControllerBase* CreatePotCtrl(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerPotCtrl(container, init);
}

TQRBEditControllerBase* CreatePotentiometer(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerPotentiometer(container, init);
}

// Accepts a vector only if the link holds in both directions: its parent must be a logic node, and
// that node's pot control vector must be this very vector. Another vector under the same logic
// node passes the first test but fails the second and yields null. A null vector also gives null.
Mpd_ns::ILogic* LogicOfPotCtrls(Bo_ns::IBOBaseVector* vector) {
  Bo_ns::IBlockObject* object = vector ? vector->GetBlockObject() : nullptr;
  Bo_ns::IBlockObject* parent = object ? object->GetParent() : nullptr;
  auto* logic = parent ? dynamic_cast<Mpd_ns::ILogic*>(parent) : nullptr;
  return logic && logic->GetPotControls() == vector ? logic : nullptr;
}

bool SameTextNoCase(const std::wstring& a, const wchar_t* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i] != 0; ++i)
    if (std::towupper(a[i]) != std::towupper(b[i])) return false;
  // The loop also stops when one text runs out, so both must end together here. "label" against
  // "Label" stops at 5 with both at their end and is equal; "Lab" against "Label" stops at 3,
  // where b still has an "e", and is not.
  return i == a.size() && b[i] == 0;
}

// A device of type text T with description Main and the title Potentiometers gives T "Main",
// Potentiometers. Without a device or its object the title is followed by the invalid-context
// note, so callers may pass null.
std::wstring DeviceCaption(Mpd_ns::IBaseDevice* device, const wchar_t* title) {
  Mpd_ns::IMPObject* object = device ? device->AsMPO() : nullptr;
  if (!object) return std::wstring(title) + L" (context object invalid)";
  return device->GetDeviceTypeText() + L" \"" + object->GetDescription(0) + L"\", " + title;
}

Mpd_ns::IEncoder* EncoderOf(Bo_ns::IQRBEditObject* element) {
  return element ? dynamic_cast<Mpd_ns::IEncoder*>(element) : nullptr;
}

// The hardware definition of a unit's pot: the encoder entry of the unit's part whose number is
// the pot's local number; null for a pot that no unit provides.
Hwinfo_ns::IHWInfo* PotDefinitionOf(Mpd_ns::IEncoder* encoder) {
  if (!encoder) return nullptr;
  Mpd_ns::IMPObject* provider = encoder->GetProvidingObject(true);
  auto* unit = provider ? dynamic_cast<Mpd_ns::IIOUnit*>(provider->AsBO()) : nullptr;
  Hwinfo_ns::IHWPartInfo* part = unit ? unit->GetPartInfo() : nullptr;
  // The database is fetched only when there is a part, and a part implies a unit and a provider.
  // The one check on the next line therefore covers every pointer used after it.
  Hwinfo_ns::IHWInfoDB* database = part ? provider->GetHWInfoDB() : nullptr;
  if (!database) return nullptr;
  // The local number is asked for the encoder's own kind; together with the unit's mode bits it
  // picks the entry within the part.
  const std::uint32_t number = encoder->GetLocalNumber(encoder->GetPotKind());
  Hwinfo_ns::IHWEncoder* definition = database->GetEncoderInfo(part, number, unit->GetModeBits());
  return definition ? definition->GetInfo() : nullptr;
}

std::wstring DefinitionText(Hwinfo_ns::IHWInfo* definition, const wchar_t* name) {
  Bo_ns::TQRBPropertyManager* values = definition ? definition->GetPropertyManager() : nullptr;
  // The property is looked up before its text is read, so a definition without that property gives
  // an empty cell, as a missing definition does.
  if (!values || !values->GetProperty(name, false)) return std::wstring();
  return values->GetPropertyValueText(name, 0, L"");
}

}  // namespace

bool RegisterPotCtrlController() { return RegisterControllerClass(kCtrlTypePotCtrl, &CreatePotCtrl); }
bool RegisterPotentiometerController() {
  return RegisterControllerClass(kCtrlTypePotentiometer, &CreatePotentiometer);
}

namespace {
// Initialising these two constants performs the registration as a side effect. Their values carry
// no further meaning; the constructors mention them just so that they count as used.
const bool potCtrlRegistered = RegisterPotCtrlController();
const bool potentiometerRegistered = RegisterPotentiometerController();
}  // namespace

// ---- pot controls

Bo_ns::IBlockObject* PotCtrlContextOf(Bo_ns::IBlockObject* object) {
  if (!object) return nullptr;
  // A pot control is replaced by its parent, which may be null, hence the second null test below.
  // The result still has to pass LogicOfPotCtrls, so a pot control held by some other kind of
  // container is rejected.
  if (dynamic_cast<Mpd_ns::IPotControl*>(object)) object = object->GetParent();
  auto* vector = object ? dynamic_cast<Bo_ns::IBOBaseVector*>(object) : nullptr;
  return vector && LogicOfPotCtrls(vector) ? object : nullptr;
}

TEditControllerPotCtrl::TEditControllerPotCtrl(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  (void)potCtrlRegistered;
  SupportedActionsRef() |= TECActionIDs{1, 3, 4, 5, 7, 50, 52, 53, 54, 100};
  // The cast fails for an init record of another type, or for null. The picker then stays null and
  // the capability 0, and SelectLogicSource returns without doing anything.
  if (auto* single = dynamic_cast<TQRBEditCtrlInitTypeSingleLogic*>(init)) {
    logicFrame_ = single->logicFrame;
    capability_ = single->capability;
  }
}

TEditControllerPotCtrl::~TEditControllerPotCtrl() = default;

bool TEditControllerPotCtrl::GetDefaultContext(Bo_ns::IBlockObject*& out,
                                               TQRBEditControllerBase* remote) {
  Bo_ns::IBlockObject* found = nullptr;
  const bool base = TEditControllerMPBOBase::GetDefaultContext(found, remote);
  // The base class proposes an object and PotCtrlContextOf narrows it to a pot control vector. The
  // output is written in every case, so a false result goes with a null context.
  out = base ? PotCtrlContextOf(found) : nullptr;
  return out != nullptr;
}

std::wstring TEditControllerPotCtrl::GetCaption() {
  // Depends on the logic node cached by InitContext; while there is none, the caption carries the
  // invalid-context note.
  Mpd_ns::IMPObject* node = logicNode_ ? logicNode_->AsMPO() : nullptr;
  return DeviceCaption(node ? node->GetDevice() : nullptr, L"Potentiometer Control");
}

std::uint32_t TEditControllerPotCtrl::PotControlCount() {
  return potControls_ ? potControls_->Size() : 0;
}

bool TEditControllerPotCtrl::IsActionEnabled(std::uint32_t actionID,
                                             TQRBEditCtrlDragObject* parameters) {
  bool enabled;
  switch (actionID) {
    // The count must be below the limit before adding: with a limit of 32, a count of 31 still
    // allows one more and 32 does not. A limit of 0, which InitContext sets when there is no valid
    // context, disables Add.
    case 1: enabled = potControls_ && PotControlCount() < maximum_; break;
    case 3:
    case 5:
    case 7: enabled = GetSelectedCount() > 0; break;
    case 4: enabled = potControls_ && CanPasteWithin(PotControlCount(), maximum_); break;
    case 50:
    case 52:
    case 53:
    case 54: enabled = true; break;
    case 100: enabled = potControls_ && GetSelectedCount() > 0; break;
    default: return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  }
  // The assigned callback has the last word on the actions decided above. Actions that took the
  // default branch have already returned and do not pass through it here.
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

std::wstring TEditControllerPotCtrl::GetElementText(Bo_ns::IQRBEditObject* element,
                                                    std::int32_t column) {
  if (!element) return std::wstring();
  switch (column) {
    case 0: {
      // The index is counted from 0 and shown from 1, so index 4 reads "5". Should GetElementInfo
      // leave it at -1, the cell shows "0".
      std::int32_t index = -1;
      GetElementInfo(element, nullptr, &index, nullptr);
      return std::to_wstring(index + 1);
    }
    case 1: return element->GetName();
    default: return std::wstring();
  }
}

bool TEditControllerPotCtrl::CanPasteAt(Bo_ns::IBlockObject*) {
  IQRBEditClipboard* clipboard = GetEditClipboard();
  // The target is ignored; what counts is that the clipboard holds something and that its class is
  // the pot control class.
  return clipboard && clipboard->GetCount() > 0 && clipboard->GetClassID() == Mpd_ns::CLSID_TPotControl;
}

void TEditControllerPotCtrl::DoCreateActions() {
  AddAction(1, L"ECA_ADD", L"Add", [this](TQRBECAction* sender) { OnAdd(sender); }, L"",
            kPotsCategory);
  AddAction(7, L"ECA_DEL", L"Remove", [this](TQRBECAction* sender) { OnEditExecute(sender); },
            L"", kPotsCategory);
  // A separator entry with ID 0: no handler is passed, and OnExecute is cleared as well so that
  // nothing can run from it.
  AddAction(0, L"ECA_DUMMMY", L"-", nullptr, L"", kPotsCategory)->OnExecute = nullptr;
  AddAction(5, L"ECA_CUT", L"Cut", [this](TQRBECAction* sender) { OnActionExecute5(sender); },
            L"Ctrl+X", kPotsCategory);
  // The digits in the handler names are not action IDs: Copy is action 3 but runs
  // OnActionExecute4, and Paste is action 4 but runs OnActionExecute6.
  AddAction(3, L"ECA_COPY", L"Copy", [this](TQRBECAction* sender) { OnActionExecute4(sender); },
            L"Ctrl+C", kPotsCategory);
  AddAction(4, L"ECA_PASTE", L"Paste",
            [this](TQRBECAction* sender) { OnActionExecute6(sender); }, L"Ctrl+V", kPotsCategory);
  AddAction(100, L"ECA_SOURCE_SELECT", L"Select ...",
            [this](TQRBECAction* sender) { SelectLogicSource(sender); }, L"", kPotsCategory);
}

void TEditControllerPotCtrl::InitOptions() {
  // No sort option: the list keeps the vector's order, which the user sets by dragging (the
  // option set's 2 sorts by name after every add, paste and move).
  TEditControllerMPBOBase::InitOptions();
}

bool TEditControllerPotCtrl::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* vector = context ? dynamic_cast<Bo_ns::IBOBaseVector*>(context) : nullptr;
  Mpd_ns::ILogic* logic = LogicOfPotCtrls(vector);
  // A vector that no logic node claims is dropped too, so the vector and the logic node are either
  // both set or both null.
  if (!logic) vector = nullptr;
  Mpd_ns::IMPObject* logicObject = logic ? logic->AsMPO() : nullptr;
  const std::int32_t limit = logicObject ? logicObject->GetConst(L"RESOURCE.MAX_POTCONTROLS_ENH") : 0;
  // A missing, zero or negative limit becomes 0 before the conversion to unsigned; a plain cast
  // would turn -1 into a huge maximum.
  const std::uint32_t maximum = limit > 0 ? static_cast<std::uint32_t>(limit) : 0;
  // Each cached value is compared before it is replaced, so the result is true only if the vector,
  // the logic node or the limit really differs from the previous call.
  bool changed = false;
  if (vector != potControls_) {
    potControls_ = vector;
    changed = true;
  }
  if (logic != logicNode_) {
    logicNode_ = logic;
    changed = true;
  }
  if (maximum != maximum_) {
    maximum_ = maximum;
    changed = true;
  }
  return changed;
}

void TEditControllerPotCtrl::SelectLogicSource(TQRBECAction*) {
  if (GetSelectedCount() == 0 || !logicFrame_) return;
  Bo_ns::IQRBEditObject* first = GetFirstSelected();
  auto* control = first ? dynamic_cast<Mpd_ns::IPotControl*>(first) : nullptr;
  Mpd_ns::IMPObject* object = control ? control->AsMPO() : nullptr;
  if (!object) return;
  // The property may be absent or of another type; the picker then gets null, which its interface
  // takes as no starting signal.
  auto* logicID = dynamic_cast<Mpd_ns::ILogicID*>(object->AsPM()->GetPropertyObject(L"LogicID"));
  Mpd_ns::IMPObject* logicObject = logicNode_ ? logicNode_->AsMPO() : nullptr;
  // Setup has to come before the form is shown, since it supplies the device, the capability and
  // the starting signal.
  logicFrame_->Setup(logicObject ? logicObject->GetDevice() : nullptr, capability_, logicID);
  logicFrame_->ShowPopupForm();
}

// ---- potentiometers

Bo_ns::IBlockObject* PotentiometerContextOf(Bo_ns::IBlockObject* object) {
  if (!object) return nullptr;
  // An audio object is answered with the block object of its own MP object, or with itself if it
  // has none. Anything else is traced through its device to that device's audio system, and a gap
  // anywhere on that way gives null.
  if (auto* audio = dynamic_cast<Mpd_ns::IAudio*>(object)) {
    Mpd_ns::IMPObject* own = audio->AsMPO();
    return own ? own->AsBO() : object;
  }
  auto* mp = dynamic_cast<Mpd_ns::IMPObject*>(object);
  Mpd_ns::IBaseDevice* device = mp ? mp->GetDevice() : nullptr;
  Mpd_ns::IAudio* audio = device ? device->GetAudio() : nullptr;
  Mpd_ns::IMPObject* audioObject = audio ? audio->AsMPO() : nullptr;
  return audioObject ? audioObject->AsBO() : nullptr;
}

TEditControllerPotentiometer::TEditControllerPotentiometer(IQRBEC_Container* container,
                                                           TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  (void)potentiometerRegistered;
  // Several pots may be selected: Remove looks at the first of them.
  SupportedActionsRef() |= TECActionIDs{1, 7, 50, 52};
}

TEditControllerPotentiometer::~TEditControllerPotentiometer() = default;

std::wstring TEditControllerPotentiometer::GetCaption() {
  Mpd_ns::IMPObject* object = audio_ ? audio_->AsMPO() : nullptr;
  return DeviceCaption(object ? object->GetDevice() : nullptr, L"Potentiometers");
}

std::uint32_t TEditControllerPotentiometer::SoftPotCount() {
  Bo_ns::IBOBaseVector* softPots = audio_ ? audio_->GetSoftPots() : nullptr;
  return softPots ? softPots->Size() : 0;
}

bool TEditControllerPotentiometer::IsActionEnabled(std::uint32_t actionID,
                                                   TQRBEditCtrlDragObject* parameters) {
  bool enabled;
  switch (actionID) {
    case 1: {
      Mpd_ns::IMPObject* object = audio_ ? audio_->AsMPO() : nullptr;
      Mpd_ns::IBaseDevice* device = object ? object->GetDevice() : nullptr;
      Mpd_ns::IAllocProvider* allocation = device ? device->GetAllocProvider() : nullptr;
      // The tests run from left to right, so the allocation provider is asked only when it exists
      // and the soft pots are still below the limit. DoAddElement relies on this same decision.
      enabled = audio_ && SoftPotCount() < maximum_ && allocation &&
                allocation->CanAllocPotBlocks(1, 1);
      break;
    }
    case 7: {
      // Only soft pots go: a hardware pot first in the selection keeps the whole selection.
      Mpd_ns::IEncoder* first = GetSelectedCount() > 0 ? EncoderOf(GetFirstSelected()) : nullptr;
      enabled = first && first->GetPotKind() == kPotTypeSoftware;
      break;
    }
    case 50: enabled = true; break;
    // Action 52 is supported by this controller but has no case here, so its state comes from the
    // base class and skips the callback below.
    default: return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  }
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

std::int32_t TEditControllerPotentiometer::SetObjectProperty(Bo_ns::IBlockObject* element,
                                                             Bo_ns::IQRBPropertyManager* manager,
                                                             const std::wstring& name,
                                                             const Bo_ns::TQRBPropertyData& value) {
  if (!SameTextNoCase(name, L"Label"))
    return TEditControllerMPBOBase::SetObjectProperty(element, manager, name, value);
  auto* editObject = element ? dynamic_cast<Bo_ns::IQRBEditObject*>(element) : nullptr;
  if (!editObject) return 0;
  // The label setter's bool becomes the 1 or 0 that this method reports; an element that is no
  // edit object has already given 0.
  return SetElementLabel(editObject, value.GetText()) ? 1 : 0;
}

std::wstring TEditControllerPotentiometer::GetElementText(Bo_ns::IQRBEditObject* element,
                                                          std::int32_t column) {
  Mpd_ns::IEncoder* encoder = EncoderOf(element);
  // Elements that are not encoders show empty cells in every column, including the row number.
  if (!encoder) return std::wstring();
  switch (column) {
    case 0: {
      std::int32_t index = -1;
      GetElementInfo(element, nullptr, &index, nullptr);
      return std::to_wstring(index + 1);
    }
    // Columns 1 to 3 come from the hardware definition and are empty for a pot without one, while
    // column 4 shows the name of the element itself.
    case 1: return DefinitionText(PotDefinitionOf(encoder), L"Type");
    case 2: return DefinitionText(PotDefinitionOf(encoder), L"Text");
    case 3: return DefinitionText(PotDefinitionOf(encoder), L"Label");
    case 4: return element->GetName();
    default: return std::wstring();
  }
}

void TEditControllerPotentiometer::DoCreateActions() {
  AddAction(1, L"ECA_ADD", L"Add", [this](TQRBECAction* sender) { OnActionExecute(sender); }, L"",
            kPotsCategory);
  AddAction(7, L"ECA_DEL", L"Remove", [this](TQRBECAction* sender) { OnActionExecute(sender); },
            L"", kPotsCategory);
}

std::wstring TEditControllerPotentiometer::GetActionName(std::uint32_t actionID) {
  if (actionID == 1) return L"Add SoftPot";
  if (actionID == 7) return L"Remove SoftPot";
  return TEditControllerMPBOBase::GetActionName(actionID);
}

std::wstring TEditControllerPotentiometer::GetElementPropertyText(std::uint32_t index,
                                                                  const std::wstring& name) {
  if (!SameTextNoCase(name, L"Label"))
    return TEditControllerMPBOBase::GetElementPropertyText(index, name);
  Bo_ns::TListObject* entry = GetListObjectAt(index, nullptr);
  Bo_ns::IQRBEditObject* element = entry ? entry->TryGetEditObject() : nullptr;
  // EncoderOf accepts null, so a missing list entry and an element that is no encoder both end in
  // an empty text, and GetName is called only on a real element.
  return EncoderOf(element) ? element->GetName() : std::wstring();
}

bool TEditControllerPotentiometer::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* audio = context ? dynamic_cast<Mpd_ns::IAudio*>(context) : nullptr;
  bool changed = false;
  if (audio != audio_) {
    audio_ = audio;
    changed = true;
  }
  // The limit starts at 0 and becomes 128 here, so the first call reports a change even without an
  // audio object. Later calls report one only when the audio object differs.
  if (maximum_ != kPotentiometerMaxSoftPots) {
    maximum_ = kPotentiometerMaxSoftPots;
    changed = true;
  }
  return changed;
}

bool TEditControllerPotentiometer::DoAddElement(Bo_ns::IQRBEditObject*& element,
                                                TQRBEditCtrlDragObject* parameters,
                                                Bo_ns::IQRBEditObject*) {
  // The enabling rule is checked again because the state may have changed since the action was
  // offered. On this early return the output element is left untouched.
  if (!audio_ || !IsActionEnabled(1, parameters)) return false;
  Mpd_ns::IEncoder* added = audio_->AddSoftPot();
  Mpd_ns::IMPObject* object = added ? added->AsMPObject() : nullptr;
  element = object ? object->AsEO() : nullptr;
  return element != nullptr;
}

bool TEditControllerPotentiometer::DeleteElementFromContext(TListObjectInfo& entry) {
  Bo_ns::IQRBEditObject* element = entry.listObject ? entry.listObject->TryGetEditObject() : nullptr;
  Mpd_ns::IEncoder* encoder = EncoderOf(element);
  if (!audio_ || !encoder) return false;
  Mpd_ns::IMPObject* object = encoder->AsMPObject();
  // The ID is read while the object is still at hand, because the deletion below works by ID and
  // the encoder must not be used after it.
  const std::uint32_t id = object ? object->AsBO()->GetID() : 0;
  // The list entry lets go of its object before the soft pot is deleted, so that the entry does
  // not keep pointing at a deleted pot.
  entry.listObject->ReleaseObject();
  audio_->DeleteSoftPot(id);
  return true;
}

Bo_ns::IBlockObject* TEditControllerPotentiometer::GetUndoObject(std::uint32_t actionID) {
  if (actionID != 1 && actionID != 7) return TEditControllerMPBOBase::GetUndoObject(actionID);
  Bo_ns::IBOBaseVector* softPots = audio_ ? audio_->GetSoftPots() : nullptr;
  return softPots ? softPots->GetBlockObject() : nullptr;
}

void TEditControllerPotentiometer::FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                                                 std::uint16_t level) {
  // The list is flat: a request for the children of a row below level 0 adds nothing.
  if (!list || !audio_ || (level != 0 && parent)) return;
  Mpd_ns::IMPObject* audioObject = audio_->AsMPO();
  Mpd_ns::IBaseDevice* device = audioObject ? audioObject->GetDevice() : nullptr;
  Mpd_ns::IMPProject* project = audioObject ? audioObject->GetProject() : nullptr;
  Mpd_ns::IMPObject* deviceObject = device ? device->AsMPO() : nullptr;
  if (!project || !deviceObject) return;
  // The device number is the low byte of the device object's ID: an ID of 0x0203 gives 3.
  const auto number = static_cast<std::uint8_t>(deviceObject->AsBO()->GetID() & 0xFF);
  // The count and the indexed reads below must use the same type mask and device number, otherwise
  // the index i would refer to a different selection of providers.
  const std::uint32_t count = project->CollectPotProviders(kPotentiometerTypes, number);
  Bo_ns::IBOBaseVector* softPots = audio_->GetSoftPots();
  for (std::uint32_t i = 0; i < count; ++i) {
    Mpd_ns::IPotProviderID* pot = project->GetPotProvider(kPotentiometerTypes, number, i);
    if (!pot) continue;
    Mpd_ns::IMPObject* object = nullptr;
    if (pot->GetType() == kPotTypeSoftware) {
      // For a soft pot the provider's first address serves as the ID to look up in the audio
      // system's vector. Other types bring their encoder along and need no lookup.
      Bo_ns::IBlockObject* softPot = softPots ? softPots->GetByID(pot->GetFirstAddress()) : nullptr;
      object = softPot ? dynamic_cast<Mpd_ns::IMPObject*>(softPot) : nullptr;
    } else if (Mpd_ns::IEncoder* encoder = pot->GetEncoder()) {
      object = encoder->AsMPObject();
    }
    Bo_ns::IQRBEditObject* element = object ? object->AsEO() : nullptr;
    // Providers that lead to no editable object are skipped, so the list can hold fewer rows than
    // the count.
    if (!element) continue;
    const std::wstring name = element->GetName();
    // The entry also carries the provider's first address as a number. The name is held in a local
    // string so that its character pointer stays valid while the entry is built and added.
    list->Add(Bo_ns::TListObject(element, static_cast<std::int32_t>(pot->GetFirstAddress()),
                                 name.c_str()));
  }
}

}  // namespace Qrbobjedit
