/*
 * Packs a reference to one logic signal into 32 bits: address in the low 16, flank type in bits 22
 * and 23, device number in the top 8. Assign checks acceptance, AssignFrom resolves an own-signal
 * source, and SetValue applies the flank rule between BeforeUpdate and AfterUpdate, which handle
 * undo, property notification and the log. The setters for device, address and flank write through
 * Store and bypass that notification. Provider lookup reads the current value against the project,
 * and validation and localising build on it.
 */
#include "QRBMPData/Logic/LogicID.h"

#include <atomic>

#include "Platform/Format.h"
#include "QRBData/BlockObject.h"
#include "QRBData/EditObject.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/ResultInfoIntf.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/IQRBApp.h"
#include "QRBUtil/InfoFormatter.h"

namespace Mpd_ns {

using Bo_ns::IBlockObject;
using Bo_ns::IQRBClass;
using Bo_ns::TQRBClassInfo;
using Bo_ns::TQRBPropertyData;

namespace {

// Raised once per object in Constructed and lowered in the destructor; a delegating constructor
// leaves the counting to its target.
std::atomic<int> liveLogicIDs{0};

constexpr std::uint32_t kLogError = 0x2002;
constexpr std::uint32_t kLogInfo = 0x2004;
constexpr std::uint32_t kLogDebug = 0x2005;

// Indexed by the two flank bits, so the order must match the values 0 to 3.
const wchar_t* const kFlankNames[4] = {L"On", L"Off", L"Raising", L"Falling"};

IMPProject* ProjectOf(IBlockObject* owner) {
  auto* object = owner ? dynamic_cast<IMPObject*>(owner) : nullptr;
  return object ? object->GetProject() : nullptr;
}

// Parameters are positional: registry, label, flags. Each reader checks the count itself, so a
// shorter class info yields null, an empty label or 0.
Bo_ns::TRegisteredValues* RegistryParam(TQRBClassInfo* info) {
  if (!info || info->GetParamCount() < 1) return nullptr;
  return static_cast<Bo_ns::TRegisteredValues*>(info->GetParam(0).GetPointer());
}

std::wstring LabelParam(TQRBClassInfo* info) {
  if (!info || info->GetParamCount() < 2) return std::wstring();
  return info->GetParam(1).GetText();
}

std::uint32_t FlagsParam(TQRBClassInfo* info) {
  if (!info || info->GetParamCount() < 3) return 0;
  return info->GetParam(2).ToUInt32();
}

IAllocProvider* AllocProviderOf(IBaseDevice* device) {
  IMPObject* object = device ? device->AsMPO() : nullptr;
  return object ? object->GetAllocProvider() : nullptr;
}

// 0 stands for no device, and the localising methods give up on it. The object's ID is cut to 8
// bits because the value has no more room for it.
std::uint8_t DeviceNumberOf(IBaseDevice* device) {
  IMPObject* object = device ? device->AsMPO() : nullptr;
  return object ? static_cast<std::uint8_t>(object->AsBO()->GetID()) : 0;
}

std::wstring DeviceText(IBaseDevice* device) {
  IMPObject* object = device ? device->AsMPO() : nullptr;
  Bo_ns::IQRBEditObject* edit = object ? object->AsEO() : nullptr;
  return edit ? edit->GetName() : std::wstring(L"(unknown)");
}

// The text that names the owner in the change log.
std::wstring OwnerName(IBlockObject* owner) {
  if (!owner) return L"(TEMPVALUE)";
  if (auto* edit = dynamic_cast<Bo_ns::IQRBEditObject*>(owner)) return edit->GetName();
  return owner->GetClassName();
}

}  // namespace

// ---- construction

TLogicID::TLogicID(IBlockObject* owner, Bo_ns::TRegisteredValues* registry,
                   const std::wstring& label, std::uint32_t flags)
    : IQRBClass(&CLSID_TLogicID),
      THexNumRegistered<std::uint32_t>(0u, owner, registry),
      valueRef_(GetValueAddress()),
      label_(label),
      flags_(flags),
      project_(ProjectOf(owner)) {
  Constructed();
}

TLogicID::TLogicID(IBlockObject* owner) : TLogicID(owner, nullptr, std::wstring(), 0) {}

TLogicID::TLogicID(std::uint32_t value, std::uint32_t flags)
    : IQRBClass(&CLSID_TLogicID),
      THexNumRegistered<std::uint32_t>(value, nullptr, nullptr),
      valueRef_(GetValueAddress()),
      flags_(flags) {
  Constructed();
}

TLogicID::TLogicID(IBlockObject* owner, TQRBClassInfo* info)
    : IQRBClass(info),
      THexNumRegistered<std::uint32_t>(0u, owner, RegistryParam(info)),
      valueRef_(GetValueAddress()),
      label_(LabelParam(info)),
      flags_(FlagsParam(info)),
      project_(ProjectOf(owner)) {
  // A class info that names another class is replaced by the plain one, unless it is flagged as
  // shared.
  if (!(*GetClassInfo()->GetClassID() == CLSID_TLogicID) &&
      !GetClassInfo()->IsFlagSet(TQRBClassInfo::FLAG_SHARED))
    SetClassInfo(&CLSID_TLogicID);
  Constructed();
}

// property_ stays null in the copy, so changes to the copy do not reach the property that shows
// the original.
TLogicID::TLogicID(const TLogicID& other)
    : IQRBClass(other),
      THexNumRegistered<std::uint32_t>(other),
      IQRBPropertyCache(),
      IQRBPropertyNotify(),
      IValidateData(),
      IIDLocalize(),
      IDataID(),
      valueRef_(GetValueAddress()),
      label_(other.label_),
      flags_(other.flags_),
      project_(ProjectOf(const_cast<TLogicID&>(other).GetOwner())) {
  Constructed();
}

// label_ and property_ stay as they are: the destination keeps its name and its link to its own
// property.
TLogicID& TLogicID::operator=(const TLogicID& other) {
  if (&other == this) return *this;
  IBlockObject* owner = const_cast<TLogicID&>(other).GetOwner();
  SetParent(owner);
  Store(*other.valueRef_);
  flags_ = other.flags_;
  // Only a live object may be asked for its project: the other's owner may be gone already.
  project_ = owner && IBlockObject::IsBlockObject(owner, "QRBMPData/LogicID:362") ? ProjectOf(owner)
                                                                                 : nullptr;
  return *this;
}

void TLogicID::Constructed() { ++liveLogicIDs; }

TLogicID::~TLogicID() {
  // The project hears of the end of every ID that takes part in its logic; detached
  // temporaries and IDs of a process without application object stay silent.
  if (project_ && !(flags_ & LOGICID_DETACHED) && GetProcessQRBApp())
    project_->NotifyIDChange(1, this, nullptr);
  property_ = nullptr;
  --liveLogicIDs;
}

int TLogicID::GetLiveCount() { return liveLogicIDs; }

bool TLogicID::operator==(const TLogicID& other) const {
  return *valueRef_ == *other.valueRef_ &&
         (flags_ & LOGICID_OWN_SIGNAL) == (other.flags_ & LOGICID_OWN_SIGNAL);
}

// Ignores the flank: 0x01000064 and 0x01C00064 have the same ID part.
bool TLogicID::IsSameIDPart(const TLogicID& other) const {
  return (*valueRef_ & LOGICID_ID_PART_MASK) == (*other.valueRef_ & LOGICID_ID_PART_MASK);
}

// Narrower than IsSameIDPart, as it also ignores bits 16 to 21.
bool TLogicID::IsSameDeviceAndAddress(TLogicID& other) {
  return GetDeviceID() == other.GetDeviceID() && GetAddress() == other.GetAddress();
}

// ---- class operations

bool TLogicID::Assign(IQRBClass* other) {
  auto* source = other ? dynamic_cast<TLogicID*>(other) : nullptr;
  if (!source) return false;
  // An own-signal source is only a placeholder, so it skips the check here. AssignFrom replaces it
  // by the owner's first provided ID and calls Assign again with that one.
  if (!(source->flags_ & LOGICID_OWN_SIGNAL) && !IsAcceptedFrom(source, false)) return false;
  // Taken over before the value is set, because the undo step and the provider lookup need a
  // project.
  if (!project_) project_ = source->project_;
  return AssignFrom(source);
}

IQRBClass* TLogicID::Clone() {
  Bo_ns::TQRBClassBroker* broker = Bo_ns::FindQRBClassBroker();
  IQRBClass* copy = nullptr;
  // Going through the broker gives the copy its own class info. Without a registered class, or if
  // the result is no logic ID, the copy constructor stands in.
  if (broker && broker->IsRegistered(&CLSID_TLogicID)) {
    auto* info = new TQRBClassInfo(*GetClassInfo());
    copy = broker->Create(&CLSID_TLogicID, GetOwner(), info, false);
  }
  auto* id = copy ? dynamic_cast<TLogicID*>(copy) : nullptr;
  if (!id) {
    delete copy;
    id = new TLogicID(*this);
  }
  // Stored directly, so that making a copy triggers no undo step or notification.
  id->Store(*valueRef_);
  return id;
}

IQRBClass* TLogicID::Clone(std::uint32_t options) {
  if (!(options & 0x04)) return Clone();
  // Built from value and flags alone, without owner, registry or project; the detached flag also
  // marks it as silent towards the project.
  auto* copy = new TLogicID(*valueRef_, flags_ | LOGICID_DETACHED);
  copy->label_ = label_;
  return copy;
}

// Changing the reference keeps the stored flank: 0x01400064 set to 0x02000065 becomes 0x02400065.
// If the ID part is unchanged, or the stored value is 0, the new value is taken with its own
// flank, so 0x02400065 set to 0x02000065 does change the flank. A value with flank bits only, such
// as 0x00400000, becomes 0.
bool TLogicID::SetValue(std::uint32_t value) {
  if (value == *valueRef_) return false;
  TQRBPropertyData data;
  data.SetFlag(Bo_ns::PD_FLAG_CLONE_OPTION, true);
  // Must precede the write, since the undo step records the old value.
  BeforeUpdate(data);
  // Read again here, after BeforeUpdate has run, so that the flank rule works on the current
  // value.
  const std::uint32_t stored = *valueRef_;
  const std::uint32_t idPart = value & LOGICID_ID_PART_MASK;
  if (idPart == 0) value = 0;
  else if (stored != 0 && idPart != (stored & LOGICID_ID_PART_MASK))
    value = idPart | (stored & LOGICID_FLANK_MASK);
  bool changed;
  // With a property attached, the property is told before and after, so the value is stored raw;
  // otherwise the base class's setter does the work.
  if (property_) {
    Store(value);
    changed = true;
  } else {
    changed = THexNum<std::uint32_t>::SetValue(value);
  }
  AfterUpdate(data);
  return changed;
}

void TLogicID::SetDefault() {
  // The shared empty ID goes through Assign and its acceptance check; before CreateEmptyLogicIDs
  // or after FreeEmptyLogicIDs the value is simply set to 0.
  if (EmptyLogicIDs[0]) Assign(EmptyLogicIDs[0]->AsClass());
  else SetValue(0);
}

void TLogicID::BeforeUpdate(TQRBPropertyData& data) {
  // An attached property takes over the whole step, and no undo entry is made here. Otherwise the
  // owner is saved, which needs both an owner and a project.
  if (property_) {
    property_->BeforeValueUpdate(nullptr, data);
    return;
  }
  IBlockObject* owner = GetOwner();
  Bo_ns::TUndoManager* undo = project_ && owner ? project_->GetUndoManager() : nullptr;
  if (undo)
    undo->SaveObject(owner, L"LogicID BeforeUpdate", label_,
                     Platform::FormatW(L"%08X", *valueRef_));
}

void TLogicID::AfterUpdate(TQRBPropertyData& data) {
  if (property_) property_->AfterValueUpdate(data);
  auto& log = Qrbinfo_ns::InfoFormatter();
  // The level is tested first to spare building the names and the display text for a message that
  // would not be printed.
  if (log.GetMessageLevel() >= 5)
    log.PrintMessage(kLogDebug, L"LogicID '%s.%s' changed to %08x (%s)",
                     OwnerName(GetOwner()).c_str(), label_.c_str(), *valueRef_,
                     GetDisplayName(false, false).c_str());
}

bool TLogicID::AssignFromEditObject(TLogicID* other) {
  if (!other) return false;
  // Localising works on a copy, so the editor's value stays untouched. The detached flag keeps the
  // copy's destructor from reporting to the project. The result is also false when the value was
  // already the same.
  TLogicID copy(*other);
  copy.AddFlags(LOGICID_DETACHED);
  copy.LocalizeID();
  return IsAcceptedFrom(&copy, false) && Assign(&copy);
}

bool TLogicID::AssignFrom(ILogicID* source) {
  if (!source) return false;
  // The destination's owner supplies the signal, so the same placeholder gives a different address
  // in each owner. An owner that provides none makes the call fail with the value unchanged.
  if (source->HasFlag(LOGICID_OWN_SIGNAL)) {
    // The destination's owner stands in with the signal it provides itself.
    auto* providing = dynamic_cast<ILogicIDProviding*>(GetOwner());
    if (!providing || providing->GetLogicProviderCount(0) == 0) return false;
    ILogicProviderID* provider = providing->GetLogicProvider(0, 0);
    ILogicID* first = provider ? provider->GetFirstLogicID() : nullptr;
    return first && Assign(first->AsClass());
  }
  return SetValue(source->GetValue());
}

bool TLogicID::SetDeviceID(std::uint8_t number) {
  if (number == GetDeviceID()) return false;
  // Only the top byte changes: 0x01400064 with number 2 becomes 0x02400064.
  Store((*valueRef_ & 0x00FFFFFFu) | (static_cast<std::uint32_t>(number) << 24));
  return true;
}

bool TLogicID::SetAddress(std::uint16_t address) {
  if (address == GetAddress()) return false;
  Store((*valueRef_ & ~LOGICID_ADDRESS_MASK) | address);
  return true;
}

bool TLogicID::SetFlankType(std::uint8_t flank) {
  // Only two bits are kept, so 5 acts as 1 and the name table below cannot be overrun.
  flank &= 3;
  if (flank == GetFlankType()) return false;
  IBlockObject* owner = GetOwner();
  Bo_ns::TUndoManager* undo = project_ && owner ? project_->GetUndoManager() : nullptr;
  // Saved before the write, so the undo entry holds the owner with its old flank.
  if (undo) undo->SaveObject(owner, L"Set", L"FLank Type", kFlankNames[flank]);
  // Flank 2 turns 0x01000064 into 0x01800064.
  Store((*valueRef_ & ~LOGICID_FLANK_MASK) | (static_cast<std::uint32_t>(flank) << 22));
  return true;
}

// The groups are tested in this order and the first one that matches decides, so bits of different
// groups should not be combined in one call. Within the first group one set bit is enough. The
// later groups depend wholly or partly on where the ID sits, so their answer can differ from
// GetFlags.
bool TLogicID::HasFlag(std::uint32_t bits) {
  if (bits & (LOGICID_STORED | LOGICID_DETACHED | LOGICID_OWN_SIGNAL)) return (flags_ & bits) != 0;
  IBlockObject* owner = GetOwner();
  if (bits & LOGICID_OTHER_DEVICES) {
    IBaseDevice* device = GetOwnerDevice();
    return device && device->AllowsLogicExchange(false);
  }
  if (bits & LOGICID_IN_LOGIC_FCT) {
    if (flags_ & LOGICID_IN_LOGIC_FCT) return true;
    if (!owner) return false;
    if (dynamic_cast<ILogicFct*>(owner)) return true;
    // An ID may belong to a list inside the function, as the sources of TLogicFct do, so the
    // owner's parent counts too.
    IBlockObject* parent = owner->GetParent();
    return parent && dynamic_cast<ILogicFct*>(parent);
  }
  if (bits & LOGICID_GLOBAL)
    return (flags_ & LOGICID_GLOBAL) || (owner && dynamic_cast<IGlobalLogicBase*>(owner));
  return false;
}

bool TLogicID::AddFlags(std::uint32_t bits) {
  const std::uint32_t before = flags_;
  flags_ |= bits;
  return flags_ != before;
}

// ---- what the value names

IBaseDevice* TLogicID::GetDevice() {
  return project_ && GetDeviceID() != 0 ? project_->GetDevice(GetDeviceID()) : nullptr;
}

// Walks up from the owner and takes the nearest device, either the object itself or the one a
// model object reports. This is the device the ID sits in; GetDevice gives the one the value
// names.
IBaseDevice* TLogicID::GetOwnerDevice() {
  for (IBlockObject* object = GetOwner(); object; object = object->GetParent()) {
    if (auto* device = dynamic_cast<IBaseDevice*>(object)) return device;
    if (auto* model = dynamic_cast<IMPObject*>(object))
      if (IBaseDevice* device = model->GetDevice()) return device;
  }
  return nullptr;
}

// The device number selects where the address is looked up: 0x01000064 is address 100 in device 1,
// 0x00000064 is address 100 in the project's own allocation. Address 0, a missing project or an
// unknown device gives null.
ILogicProviderID* TLogicID::GetProvider() {
  if (!project_ || GetAddress() == 0) return nullptr;
  IAllocProvider* allocation = nullptr;
  if (GetDeviceID() != 0) {
    IBaseDevice* device = project_->GetDevice(GetDeviceID());
    if (!device) return nullptr;
    allocation = AllocProviderOf(device);
  } else {
    allocation = project_->AsAP();
  }
  return allocation ? allocation->FindLogicProvider(GetAddress()) : nullptr;
}

IMPObject* TLogicID::GetProviderObject() {
  ILogicProviderID* provider = GetProvider();
  return provider ? provider->GetOwner() : nullptr;
}

std::uint8_t TLogicID::GetProviderType() {
  // Unassigned gives 0, while an assigned address that nobody provides gives LOGIC_PROVIDER_NONE,
  // so callers can tell the two apart.
  if (!IsAssigned()) return 0;
  ILogicProviderID* provider = GetProvider();
  return provider ? provider->GetType() : LOGIC_PROVIDER_NONE;
}

IVirtualMixer* TLogicID::GetVirtualMixer() {
  IMPObject* providerObject = GetProviderObject();
  IBaseDevice* device = GetDevice();
  // Climbs from the provider's object until it meets a mixer, or a child that knows its mixer's
  // number. The number is resolved through the named device, so for device number 0 only the first
  // way can succeed.
  for (IBlockObject* object = providerObject ? providerObject->AsBO() : nullptr; object;
       object = object->GetParent()) {
    if (auto* mixer = dynamic_cast<IVirtualMixer*>(object)) return mixer;
    if (auto* child = dynamic_cast<IVirtualMixerVirtualChild*>(object))
      if (IVirtualMixer* mixer = device ? device->GetVirtualMixer(child->GetMixerNumber()) : nullptr)
        return mixer;
  }
  return nullptr;
}

// ---- texts

std::wstring TLogicID::GetOwnerText() {
  for (IBlockObject* object = GetOwner(); object; object = object->GetParent()) {
    auto* model = dynamic_cast<IMPObject*>(object);
    // Objects that are not model objects, such as lists, are passed over; the nearest model object
    // names the owner.
    if (!model) continue;
    std::wstring text = model->GetDescription(0);
    if (!label_.empty()) text += L"." + label_;
    return text;
  }
  return label_;
}

std::wstring TLogicID::GetProviderText() {
  ILogicProviderID* provider = GetProvider();
  return provider ? provider->GetText(true) : std::wstring(L"None");
}

// The display name and acceptance live with the logic-ID texts.

// ---- validation

int TLogicID::CheckValid() {
  // The order matters, as each test relies on the one before. An empty value is valid, and so is
  // one with device number 0, whose provider is not looked up. An ID without a project cannot find
  // its device, so 0x05000064 gives LOGICID_UNKNOWN_DEVICE there.
  if (*valueRef_ == 0) return LOGICID_VALID;
  if (IBaseDevice* device = GetDevice()) {
    if (device->GetDeviceKind() == 11) return LOGICID_PROVIDER_DEVICE_GONE;
    if (!GetProvider()) return LOGICID_NO_PROVIDER;
    if (!IsAcceptedFrom(this, true)) return LOGICID_NOT_ACCEPTED;
    return LOGICID_VALID;
  }
  return GetDeviceID() != 0 ? LOGICID_UNKNOWN_DEVICE : LOGICID_VALID;
}

// Code 0 means check now; another code is taken as an earlier finding and not checked again.
// Returns 0 when nothing was done, 1 after clearing, and 2 after clearing because of the
// provider's device; that case is logged but not entered in result.
int TLogicID::Validate(Bo_ns::IQRBResultInfo* result, int code) {
  if (code == 0) code = CheckValid();
  // Name and value are taken before Clear, or the message would describe an empty ID.
  const std::wstring name = GetDisplayName(false, false);
  const std::uint32_t value = *valueRef_;
  std::wstring message;
  switch (code) {
    case LOGICID_PROVIDER_DEVICE_GONE:
      message = Platform::FormatW(
          L"LogicID %s (%08x) was provided by %s and is not longer valid (Cleared)", name.c_str(),
          value, DeviceText(GetDevice()).c_str());
      Qrbinfo_ns::InfoFormatter().PrintMessage(kLogError, L"%s", message.c_str());
      Clear();
      return 2;
    case LOGICID_NO_PROVIDER:
      message = Platform::FormatW(L"LogicID %s (%08x) does not exist (Cleared)", name.c_str(), value);
      break;
    case LOGICID_NOT_ACCEPTED:
      message = Platform::FormatW(L"LogicID %s (%08x) is not accepted here (Cleared)", name.c_str(),
                                  value);
      break;
    case LOGICID_UNKNOWN_DEVICE:
      message =
          Platform::FormatW(L"LogicID %s (%08x) refers to an unknown device with ID %d (Cleared)",
                            name.c_str(), value, static_cast<int>(GetDeviceID()));
      break;
    default: return 0;
  }
  if (result) result->SetMessage(3, message);
  Qrbinfo_ns::InfoFormatter().PrintMessage(
      kLogError, L"%s", result ? result->GetMessage(nullptr).c_str() : message.c_str());
  Clear();
  return 1;
}

bool TLogicID::GetUID(Bo_ns::IUID* uid) {
  IBlockObject* owner = GetOwner();
  return owner && uid && owner->GetUID(uid);
}

bool TLogicID::GetUIDAsTUID(Bo_ns::TUID* uid) {
  IBlockObject* owner = GetOwner();
  return owner && uid && owner->GetUIDAsTUID(uid);
}

// ---- localising

bool TLogicID::LocalizeID() {
  // Needs an owner device with a number other than 0. Type 9 keeps its address and changes only
  // the device. Type 10 moves to the mixer of the same number in the owner's device, at the same
  // offset: with a block base of 200 and an offset of 5 the new address is 205. Other types are
  // left alone.
  IBaseDevice* owner = GetOwnerDevice();
  const std::uint8_t number = DeviceNumberOf(owner);
  if (!owner || number == 0) return false;
  ILogicProviderID* provider = GetProvider();
  switch (provider ? provider->GetType() : LOGIC_PROVIDER_NONE) {
    case 9: return SetDeviceID(number);
    case 10: {
      IMPObject* object = provider->GetOwner();
      auto* mixer = object ? dynamic_cast<IVirtualMixer*>(object->AsBO()) : nullptr;
      IVirtualMixer* local = mixer ? owner->GetVirtualMixer(mixer->GetMixerNumber()) : nullptr;
      auto* functions = local ? dynamic_cast<ILogicIDProviding*>(local) : nullptr;
      if (!functions) return false;
      // The mixer's own block of mixer functions gives the first address.
      ILogicProviderID* block = nullptr;
      // Stops at the first block of type 10 with flag 0; other providers of the mixer would give a
      // wrong base.
      for (std::uint32_t i = 0; !block && i < functions->GetLogicProviderCount(0); ++i) {
        ILogicProviderID* candidate = functions->GetLogicProvider(i, 0);
        if (candidate && candidate->GetType() == 10 && candidate->GetFlag() == 0) block = candidate;
      }
      if (!block) return false;
      // Two separate statements on purpose: joined by ||, a changed device number would skip
      // setting the address.
      const bool device = SetDeviceID(number);
      const bool address =
          SetAddress(static_cast<std::uint16_t>(block->GetBase() + provider->GetOffset()));
      return device || address;
    }
    default: return false;
  }
}

bool TLogicID::LocalizeDeviceID() {
  IBaseDevice* owner = GetOwnerDevice();
  const std::uint8_t number = DeviceNumberOf(owner);
  // Decides by address alone, without a provider lookup: 30 is moved to the owner's device, 31 is
  // not.
  if (!owner || number == 0 || GetAddress() >= 31) return false;
  return SetDeviceID(number);
}

// ---- the unit's functions

TLogicID* GetLogicIDProperty(Bo_ns::IQRBPropertyManager* properties, const std::wstring& name) {
  // The name is looked up first, so a missing property ends in null before its object is
  // requested.
  if (!properties || !properties->GetProperty(name.c_str(), false)) return nullptr;
  IQRBClass* object = properties->GetPropertyObject(name);
  return object ? dynamic_cast<TLogicID*>(object) : nullptr;
}

ILogicID* GetILogicIDProperty(Bo_ns::IQRBPropertyManager* properties, const std::wstring& name) {
  return GetLogicIDProperty(properties, name);
}

IMPObject* GetLogicIDOwner(ILogicID* id) {
  // The owner is reached through the registered value, since ILogicID itself does not offer it.
  Bo_ns::IRegisteredValue* registered = id ? id->AsRegisteredValue() : nullptr;
  IBlockObject* owner = registered ? registered->GetOwner() : nullptr;
  return owner ? dynamic_cast<IMPObject*>(owner) : nullptr;
}

std::wstring GetLogicIDLabel(ILogicID* id) {
  auto* named = id ? dynamic_cast<Bo_ns::INamedDataSink*>(id) : nullptr;
  return named ? named->GetName() : std::wstring();
}

IQRBClass* CreateLogicID(IBlockObject* parent, TQRBClassInfo*& info) {
  return new TLogicID(parent, info);
}

void CreateEmptyLogicIDs() {
  static const std::uint32_t kFlags[4] = {1, 7, 3, 9};
  for (int i = 0; i < 4; ++i)
    if (!EmptyLogicIDs[i]) EmptyLogicIDs[i] = new TLogicID(0u, kFlags[i]);
}

void FreeEmptyLogicIDs() {
  for (ILogicID*& id : EmptyLogicIDs) {
    // The cast relies on the slots holding only TLogicID objects, as CreateEmptyLogicIDs puts
    // there. Clearing the slot lets SetDefault fall back to 0 and allows the IDs to be created
    // again.
    delete static_cast<TLogicID*>(id);
    id = nullptr;
  }
}

}  // namespace Mpd_ns
