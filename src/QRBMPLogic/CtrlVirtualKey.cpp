/*
 * Edits the flat list of virtual-key carriers that belongs to one virtual mixer. A selected
 * collection, carrier or key is first resolved to the carrier collection, which becomes the
 * context. InitContext then stores that collection and its size limit, and listing, adding,
 * pasting and row lookup work from these two values, so they stay empty or disabled until it has
 * run. Deleting goes through the same carrier vector, after an undo snapshot. Finished actions of
 * a keys controller come in as notifications and refresh the rows of the carriers whose keys they
 * touched.
 */
#include "QRBMPLogic/CtrlVirtualKey.h"

#include <cwctype>

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/DeviceClassIDs.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/Key.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "QRBMPLogic/CtrlKeys.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/InfoFormatter.h"

namespace Qrbobjedit {

namespace {

constexpr const wchar_t* kVirtualKeyCategory = L"EditController";
// A TFT control that is a key element.
constexpr std::uint16_t kVirtualKeyElemTypeKey = 2;

TQRBEditControllerBase* CreateVirtualKey(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerVirtualKey(container, init);
}

// Goes through the model object first and falls back to a direct cast when the carrier has none. A
// null carrier gives null, so callers can chain this without a check of their own.
Bo_ns::IBlockObject* VirtualKeyBlockOf(Mpd_ns::IKeyCarrier* carrier) {
  Mpd_ns::IMPObject* object = carrier ? carrier->AsMPO() : nullptr;
  if (object) return object->AsBO();
  return carrier ? dynamic_cast<Bo_ns::IBlockObject*>(carrier) : nullptr;
}

// The virtual-key carrier an object is or whose key it is; null for anything else.
Mpd_ns::IKeyCarrier* VirtualKeyCarrierOf(Bo_ns::IBlockObject* object) {
  if (!object) return nullptr;
  // The key test comes first because a key stands for its carrier here. A key on a carrier without
  // the virtual-keys interface gives null, which keeps ordinary keys out of this list.
  if (auto* key = dynamic_cast<Mpd_ns::IKey*>(object)) {
    Mpd_ns::IKeyCarrier* carrier = key->GetCarrier();
    return dynamic_cast<Mpd_ns::IVirtualKeysCarrier*>(carrier) ? carrier : nullptr;
  }
  auto* virtualKeys = dynamic_cast<Mpd_ns::IVirtualKeysCarrier*>(object);
  return virtualKeys ? virtualKeys->AsKeyCarrier() : nullptr;
}

// Null when the collection is null or is no child of a virtual mixer; callers test the result
// before using it.
Mpd_ns::IVirtualMixer* VirtualKeyMixerOf(Mpd_ns::IKeyCarrierCollector* collection) {
  auto* child = collection ? dynamic_cast<Mpd_ns::IVirtualMixerVirtualChild*>(collection) : nullptr;
  return child ? child->GetVirtualMixer() : nullptr;
}

// Lets a property name be compared without regard to case; the text it is compared with must be
// written in capitals.
std::wstring VirtualKeyUpper(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(c));
  return text;
}

}  // namespace

bool RegisterVirtualKeyController() {
  return RegisterControllerClass(kCtrlTypeVirtualKey, &CreateVirtualKey);
}

namespace {
// Registers the creator during static initialisation, before a controller can be asked for by its
// type code.
const bool virtualKeyRegistered = RegisterVirtualKeyController();
}  // namespace

// A collection is its own context. From a carrier or one of its keys the way leads up to the
// virtual mixer and down again to that mixer's key carrier. A break anywhere on this path gives
// null.
Bo_ns::IBlockObject* VirtualKeysContextOf(Bo_ns::IBlockObject* object) {
  if (!object) return nullptr;
  if (dynamic_cast<Mpd_ns::IKeyCarrierCollector*>(object)) return object;
  Mpd_ns::IKeyCarrier* carrier = VirtualKeyCarrierOf(object);
  auto* child = carrier ? dynamic_cast<Mpd_ns::IVirtualMixerVirtualChild*>(carrier) : nullptr;
  Mpd_ns::IVirtualMixer* mixer = child ? child->GetVirtualMixer() : nullptr;
  Mpd_ns::IKeyCarrier* keys = mixer ? mixer->GetKeyCarrier() : nullptr;
  Bo_ns::IBlockObject* collection = VirtualKeyBlockOf(keys);
  // The mixer's key carrier counts only if it is itself a collection, since InitContext casts the
  // context to that interface.
  return collection && dynamic_cast<Mpd_ns::IKeyCarrierCollector*>(collection) ? collection : nullptr;
}

TEditControllerVirtualKey::TEditControllerVirtualKey(IQRBEC_Container* container,
                                                     TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  (void)virtualKeyRegistered;
  SupportedActionsRef() |= TECActionIDs{1, 3, 4, 5, 7, 50, 52, 53};
}

TEditControllerVirtualKey::~TEditControllerVirtualKey() = default;

bool TEditControllerVirtualKey::GetDefaultContext(Bo_ns::IBlockObject*& out,
                                                  TQRBEditControllerBase* remote) {
  Bo_ns::IBlockObject* found = nullptr;
  // The base's return value is not used: what counts is whether the object it found leads to a
  // collection. The output is written in either case, with null on failure.
  TEditControllerMPBOBase::GetDefaultContext(found, remote);
  out = VirtualKeysContextOf(found);
  return out != nullptr;
}

std::wstring TEditControllerVirtualKey::GetCaption() {
  Mpd_ns::IVirtualMixer* mixer = VirtualKeyMixerOf(collection_);
  Mpd_ns::IMPObject* mixerObject = mixer ? mixer->AsMPO() : nullptr;
  Mpd_ns::IBaseDevice* device = mixerObject ? mixerObject->GetDevice() : nullptr;
  Mpd_ns::IMPObject* deviceObject = device ? device->AsMPO() : nullptr;
  // A device object can only be reached through a mixer and a device, so this one test also covers
  // both pointers used in the text below.
  if (!deviceObject) return L"Virtual Keys (context object invalid)";
  return device->GetDeviceTypeText() + L" \"" + deviceObject->GetDescription(0) + L"\", " +
         mixer->GetMixerName() + L" Virtual Keys";
}

std::uint32_t TEditControllerVirtualKey::CarrierCount() {
  Bo_ns::IBOBaseVector* carriers = collection_ ? collection_->GetCarrierVector() : nullptr;
  return carriers ? carriers->Size() : 0;
}

// Add needs a free place: with a maximum of 8 it is enabled at 7 carriers and disabled at 8. A
// maximum of 0 disables it altogether. Copy, cut and remove need a selection.
bool TEditControllerVirtualKey::IsActionEnabled(std::uint32_t actionID,
                                                TQRBEditCtrlDragObject* parameters) {
  bool enabled;
  switch (actionID) {
    case 1: enabled = collection_ && CarrierCount() < maximum_; break;
    case 4: enabled = collection_ && CanPasteWithin(CarrierCount(), maximum_); break;
    case 3:
    case 5:
    case 7: enabled = GetSelectedCount() > 0; break;
    case 50:
    case 52:
    case 53:
    case 54: enabled = true; break;
    default: return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  }
  // The handler gets the computed state and has the last word. Actions left to the base have
  // already returned and do not pass through here.
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

// The parameter is both input and output: a carrier or one of its keys goes in, the carrier's
// block object comes out. It is set to null when the carrier is not in this collection, so callers
// must not expect their original object afterwards.
bool TEditControllerVirtualKey::ContainsObject(Bo_ns::IBlockObject*& object) {
  Mpd_ns::IKeyCarrier* carrier = VirtualKeyCarrierOf(object);
  Bo_ns::IBlockObject* block = VirtualKeyBlockOf(carrier);
  Bo_ns::IBOBaseVector* carriers = collection_ ? collection_->GetCarrierVector() : nullptr;
  if (!block || !carriers || carriers->GetIndexOf(block) < 0) block = nullptr;
  object = block;
  return block != nullptr;
}

Mpd_ns::IKeyCarrier* TEditControllerVirtualKey::CarrierOfKey(Bo_ns::IQRBEditObject* element) {
  auto* key = element ? dynamic_cast<Mpd_ns::IKey*>(element) : nullptr;
  Bo_ns::IBlockObject* object = key && key->AsMPO() ? key->AsMPO()->AsBO() : nullptr;
  // This call replaces the key with its carrier, which is why the cast below yields the carrier
  // and not the key.
  if (!ContainsObject(object)) return nullptr;
  return dynamic_cast<Mpd_ns::IKeyCarrier*>(object);
}

void TEditControllerVirtualKey::DoOnNotifyActionState(TQRBEditControllerBase* master,
                                                      TQRBEditControllerBase* sender,
                                                      std::uint32_t actionID, std::uint32_t state,
                                                      TQRBEditCtrlDragObject* parameters) {
  // The own actions keep the base's handling (a paste marks the clipboard as running).
  if (master == this) {
    TEditControllerMPBOBase::DoOnNotifyActionState(master, sender, actionID, state, parameters);
    return;
  }
  // Of the other controllers only a keys controller matters here, as its actions can change what a
  // row shows.
  if (!master || master->GetControllerTypeID() != kCtrlTypeKeys) return;
  // States other than done go to the base; rows are refreshed only once the change is complete.
  if (state != eatActionDone) {
    TEditControllerMPBOBase::DoOnNotifyActionState(master, sender, actionID, state, parameters);
    return;
  }
  if (!parameters || !collection_) return;
  Bo_ns::TObjectsList* keys = nullptr;
  // The two actions carry their keys in different lists: 100 in the hit objects, 58 in the source
  // objects. Action 58 counts only when the changed property is the label; other properties leave
  // the rows alone.
  if (actionID == 100) keys = &parameters->HitObjects();
  else if (actionID == 58 && VirtualKeyUpper(parameters->GetParamStr(L"PropertyName")) == L"LABEL")
    keys = &parameters->SrcObjects();
  if (!keys) return;
  // A set, so that several keys on one carrier refresh its row once.
  TECIndexSet rows;
  for (auto it = keys->Begin(); it != keys->End(); ++it) {
    Mpd_ns::IKeyCarrier* carrier = CarrierOfKey(it->TryGetEditObject());
    auto* element = carrier ? dynamic_cast<Bo_ns::IQRBEditObject*>(VirtualKeyBlockOf(carrier)) : nullptr;
    std::int32_t flat = -1;
    // Keys of carriers outside this collection gave null above, and carriers without a row are
    // passed over here.
    if (element && FindElement(element, &flat, nullptr) && flat >= 0) rows.insert(static_cast<std::uint32_t>(flat));
  }
  if (!rows.empty()) RefreshRows(rows);
}

std::wstring TEditControllerVirtualKey::GetElementText(Bo_ns::IQRBEditObject* element,
                                                       std::int32_t column) {
  auto* object = element ? dynamic_cast<Bo_ns::IBlockObject*>(element) : nullptr;
  if (!object || !dynamic_cast<Mpd_ns::IVirtualKeysCarrier*>(object)) return std::wstring();
  switch (column) {
    case 0: return std::to_wstring(object->GetID());
    case 1: return element->GetName();
    default: return std::wstring();
  }
}

// Accepts a clipboard of keys, TFT controls or virtual-key carriers; an empty one is refused
// before its class is looked at.
bool TEditControllerVirtualKey::CanPasteAt(Bo_ns::IBlockObject* target) {
  IQRBEditClipboard* clipboard = GetEditClipboard();
  if (!clipboard || clipboard->GetCount() == 0) return false;
  const Platform::Guid kind = clipboard->GetClassID();
  if (kind != Mpd_ns::CLSID_TKey && kind != Mpd_ns::CLSID_TTFTControl && kind != Mpd_ns::CLSID_TVirtualKeysCarrier)
    return false;
  Bo_ns::TObjectsList objects;
  clipboard->GetObjects(objects);
  for (auto it = objects.Begin(); it != objects.End(); ++it) {
    Bo_ns::IQRBEditObject* element = it->TryGetEditObject();
    auto* control = element ? dynamic_cast<Mpd_ns::ITFTControl*>(element) : nullptr;
    // One control that is not a key element refuses the whole paste. Objects that are no TFT
    // controls pass this loop and are left to the ID range check.
    if (control && control->GetElemType() != kVirtualKeyElemTypeKey) return false;
  }
  return CanPasteIDRanges(target);
}

void TEditControllerVirtualKey::DoCreateActions() {
  AddAction(1, L"ECA_ADD", L"Add", [this](TQRBECAction* sender) { OnAdd(sender); }, L"",
            kVirtualKeyCategory);
  AddAction(7, L"ECA_DEL", L"Remove", [this](TQRBECAction* sender) { OnEditExecute(sender); },
            L"", kVirtualKeyCategory);
  AddAction(0, L"ECA_DUMMMY", L"-", nullptr, L"", kVirtualKeyCategory)->OnExecute = nullptr;
  AddAction(5, L"ECA_CUT", L"Cut", [this](TQRBECAction* sender) { OnActionExecute5(sender); },
            L"Ctrl+X", kVirtualKeyCategory);
  AddAction(3, L"ECA_COPY", L"Copy", [this](TQRBECAction* sender) { OnActionExecute4(sender); },
            L"Ctrl+C", kVirtualKeyCategory);
  AddAction(4, L"ECA_PASTE", L"Paste",
            [this](TQRBECAction* sender) { OnActionExecute6(sender); }, L"Ctrl+V",
            kVirtualKeyCategory);
}

std::wstring TEditControllerVirtualKey::GetActionName(std::uint32_t actionID) {
  if (actionID == 1) return L"Add VKey";
  if (actionID == 7) return L"Delete VKey";
  return TEditControllerMPBOBase::GetActionName(actionID);
}

Mpd_ns::IAllocProvider* TEditControllerVirtualKey::FindAllocProvider() {
  Mpd_ns::IVirtualMixer* mixer = VirtualKeyMixerOf(collection_);
  Mpd_ns::IMPObject* mixerObject = mixer ? mixer->AsMPO() : nullptr;
  Mpd_ns::IBaseDevice* device = mixerObject ? mixerObject->GetDevice() : nullptr;
  Mpd_ns::IMPObject* deviceObject = device ? device->AsMPO() : nullptr;
  // Null when a link from the collection to the device is missing; OnAdd then skips the address
  // check.
  return deviceObject ? deviceObject->GetAllocProvider() : nullptr;
}

void TEditControllerVirtualKey::OnAdd(TQRBECAction*) {
  Mpd_ns::IAllocProvider* provider = FindAllocProvider();
  // Asked before the action starts, so a shortage ends in a message and nothing is inserted.
  // DoAddElement does not repeat this check.
  if (provider && !provider->CanAllocLogicBlocks(1, 1)) {
    Qrbinfo_ns::InfoFormatter().ShowMessageID(kMsgVirtualKeyNoLogicAddress, L"O");
    return;
  }
  ExecuteAction(1, nullptr);
}

// Returns whether the collection or the limit differs from what was stored, so a repeated call
// with the same context reports no change.
bool TEditControllerVirtualKey::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* collection = context ? dynamic_cast<Mpd_ns::IKeyCarrierCollector*>(context) : nullptr;
  Mpd_ns::IKeyCarrier* carrier = collection ? collection->AsKeyCarrier() : nullptr;
  Mpd_ns::IMPObject* object = carrier ? carrier->AsMPO() : nullptr;
  const std::int32_t limit = object ? object->GetConst(L"RESOURCE.MAX_VIRTUAL_KEYS") : 0;
  // Negative limits become 0. A plain cast would turn -1 into 4294967295 and so lift the limit.
  const std::uint32_t maximum = limit > 0 ? static_cast<std::uint32_t>(limit) : 0;
  bool changed = false;
  if (collection != collection_) {
    collection_ = collection;
    changed = true;
  }
  if (maximum != maximum_) {
    maximum_ = maximum;
    changed = true;
  }
  return changed;
}

bool TEditControllerVirtualKey::DoAddElement(Bo_ns::IQRBEditObject*& element,
                                             TQRBEditCtrlDragObject* parameters,
                                             Bo_ns::IQRBEditObject*) {
  // The limit is tested again at the moment of insertion, because the action can be run without
  // the menu having asked first.
  if (!collection_ || !IsActionEnabled(1, parameters)) return false;
  Mpd_ns::IKeyCarrier* carrier = collection_->InsertVKeyCarrier();
  Bo_ns::IBlockObject* made = VirtualKeyBlockOf(carrier);
  if (!made) return false;
  Mpd_ns::IVirtualMixer* mixer = VirtualKeyMixerOf(collection_);
  if (auto* child = dynamic_cast<Mpd_ns::IVirtualMixerVirtualChild*>(made); child && mixer)
    child->SetMixerNumber(static_cast<std::uint8_t>(mixer->AsBO()->GetID() & 0xFF));
  element = dynamic_cast<Bo_ns::IQRBEditObject*>(made);
  return element != nullptr;
}

bool TEditControllerVirtualKey::DeleteElementFromContext(TListObjectInfo& entry) {
  Bo_ns::IBOBaseVector* carriers = GetContextVector();
  Bo_ns::IBlockObject* vector = carriers ? carriers->GetBlockObject() : nullptr;
  if (Bo_ns::IUndoManager* undo = GetUndoManager(); undo && vector)
    undo->SaveObject(vector, L"Delete VKey", std::wstring(), std::wstring());
  return TEditControllerMPBOBase::DeleteElementFromContext(entry);
}

Bo_ns::IBOBaseVector* TEditControllerVirtualKey::GetContextVector() {
  return collection_ ? collection_->GetCarrierVector() : nullptr;
}

void TEditControllerVirtualKey::FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                                              std::uint16_t level) {
  // The list has one level: a call for the children of a row adds nothing, so rows stay without
  // children.
  if (!list || !collection_ || (level != 0 && parent)) return;
  if (Mpd_ns::IMPRedirector* view = collection_->AsRedirector()) view->FillList(list);
}

}  // namespace Qrbobjedit
