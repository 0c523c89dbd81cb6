/*
 * Implements the 32-bit ID by which other objects refer to a pot, with the device number in the
 * top byte and the address in the low part. Resolving goes from the project to the device, to its
 * allocation and to the provider of the address; names, kinds and acceptance build on that
 * provider. Edits run through SetValue, which brackets the write with BeforeUpdate and AfterUpdate
 * for property, undo and log, while stream reads, Clear and the part setters store directly.
 * Validate clears an ID that no longer resolves or is not accepted. A live count and the shared
 * EmptyPotID are global to the module.
 */
#include "QRBMPData/Panel/PotID.h"

#include <cstring>

#include "Platform/Format.h"
#include "QRBData/BlockObject.h"
#include "QRBData/EditObject.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/ResultInfoIntf.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "QRBMPData/Project/MPIDConverters.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/InfoFormatter.h"

namespace Mpd_ns {

using Bo_ns::IBlockObject;
using Bo_ns::IQRBClass;
using Bo_ns::TQRBClassInfo;
using Bo_ns::TQRBPropertyData;

namespace {

// Raised through Constructed by the constructors below and lowered by the destructor, so a new
// constructor has to call Constructed as well or the count drifts.
int livePotIDs = 0;

constexpr std::uint32_t kPotLogError = 0x2002;
// Severity DEBUG with the message-box kind 1 (bit 29).
constexpr std::uint32_t kPotLogChange = 0x20002005;

IMPProject* PotProjectOf(IBlockObject* owner) {
  // A pot ID of a value list (the clipboard's) finds its project through the list's parent.
  if (owner && !dynamic_cast<IMPObject*>(owner) && dynamic_cast<Bo_ns::IBVBaseVector*>(owner))
    owner = owner->GetParent();
  auto* object = owner ? dynamic_cast<IMPObject*>(owner) : nullptr;
  return object ? object->GetProject() : nullptr;
}

// The class info carries up to three parameters by position: 0 the value registry, 1 the label, 2
// the set of accepted kinds. A missing one is replaced by null, an empty text or 0 in the three
// readers here.
Bo_ns::TRegisteredValues* PotRegistryParam(TQRBClassInfo* info) {
  if (!info || info->GetParamCount() < 1) return nullptr;
  return static_cast<Bo_ns::TRegisteredValues*>(info->GetParam(0).GetPointer());
}

std::wstring PotLabelParam(TQRBClassInfo* info) {
  if (!info || info->GetParamCount() < 2) return std::wstring();
  return info->GetParam(1).GetText();
}

// Bit n stands for kind n. The fallback of 0 accepts no kind, so an ID whose owner is a model
// object then takes little more than the value 0.
std::uint32_t PotKindsParam(TQRBClassInfo* info) {
  if (!info || info->GetParamCount() < 3) return 0;
  return info->GetParam(2).ToUInt32();
}

std::wstring PotEditName(IMPObject* object) {
  Bo_ns::IQRBEditObject* edit = object ? object->AsEO() : nullptr;
  return edit ? edit->GetName() : std::wstring();
}

// Unlike PotEditName this gives "(unknown)" instead of an empty text, since the result is put into
// messages and display names.
std::wstring PotDeviceCaption(IBaseDevice* device) {
  IMPObject* object = device ? device->AsMPO() : nullptr;
  Bo_ns::IQRBEditObject* edit = object ? object->AsEO() : nullptr;
  return edit ? edit->GetName() : std::wstring(L"(unknown)");
}

// 0 means that there is no device, which matches the 0 in an ID's top byte.
std::uint8_t PotDeviceNumber(IBaseDevice* device) {
  IMPObject* object = device ? device->AsMPO() : nullptr;
  return object ? static_cast<std::uint8_t>(object->AsBO()->GetID()) : 0;
}

// The text that names the owner in the change log.
std::wstring PotOwnerName(IBlockObject* owner) {
  if (!owner) return L"(TEMPVALUE)";
  if (auto* edit = dynamic_cast<Bo_ns::IQRBEditObject*>(owner)) return edit->GetName();
  return owner->GetClassName();
}

// The bound matches the mask 0x03FFFFFF applied to the set and keeps the shift within the 32 bits:
// kind 25 tests 0x02000000, kind 26 and above are refused without shifting.
bool KindInSet(std::uint32_t set, std::uint8_t kind) { return kind < 26 && (set & (1u << kind)); }

// "SendLogicControl" read as a number; a device without the setting counts as on.
bool SendsLogicControl(IBaseDevice* device) {
  IMPObject* object = device ? device->AsMPO() : nullptr;
  Bo_ns::IQRBPropertyManager* properties = object ? object->AsPM() : nullptr;
  if (!properties || !properties->GetProperty(L"SendLogicControl", false)) return true;
  return properties->GetPropertyUInt32(L"SendLogicControl") != 0;
}

}  // namespace

// ---- construction

TPotID::TPotID(IBlockObject* owner, TQRBClassInfo* info)
    : IQRBClass(info),
      THexNumRegistered<std::uint32_t>(0u, owner, PotRegistryParam(info)),
      valueRef_(GetValueAddress()),
      label_(PotLabelParam(info)),
      acceptedKinds_(PotKindsParam(info) & 0x03FFFFFFu),
      project_(PotProjectOf(owner)) {
  // Registry, label and kinds have already been read from info in the initialisers, so replacing
  // the class info here doesn't lose them. An info flagged as shared is left in place.
  if (!(*GetClassInfo()->GetClassID() == CLSID_TPotID) &&
      !GetClassInfo()->IsFlagSet(TQRBClassInfo::FLAG_SHARED))
    SetClassInfo(&CLSID_TPotID);
  Constructed();
}

TPotID::TPotID(IBlockObject* owner, Bo_ns::TRegisteredValues* registry)
    : IQRBClass(&CLSID_TPotID),
      THexNumRegistered<std::uint32_t>(0u, owner, registry),
      valueRef_(GetValueAddress()),
      project_(PotProjectOf(owner)) {
  Constructed();
}

// Has neither owner nor registry and looks up no project, so the value alone can't be resolved to
// a pot. Assign can hand such an ID the project of its source.
TPotID::TPotID(std::uint32_t value)
    : IQRBClass(&CLSID_TPotID),
      THexNumRegistered<std::uint32_t>(value, nullptr, nullptr),
      valueRef_(GetValueAddress()) {
  Constructed();
}

// valueRef_ has to point at this object's own value; copied from the other it would read and
// outlive the wrong object. The project is looked up again from the owner, and label, accepted
// kinds and attached property are not taken over.
TPotID::TPotID(const TPotID& other)
    : IQRBClass(other),
      THexNumRegistered<std::uint32_t>(other),
      TPotIDEditPart(),
      IPotID(),
      TPotIDSinkPart(),
      IQRBPropertyCache(),
      IQRBPropertyNotify(),
      IValidateData(),
      IIDLocalize(),
      IDataID(),
      valueRef_(GetValueAddress()),
      project_(PotProjectOf(const_cast<TPotID&>(other).GetOwner())) {
  Constructed();
}

TPotID& TPotID::operator=(const TPotID& other) {
  if (&other == this) return *this;
  IBlockObject* owner = const_cast<TPotID&>(other).GetOwner();
  SetParent(owner);
  // Stores directly, without undo or notification. valueRef_ is left alone because it already
  // points at this object's value.
  Store(*other.valueRef_);
  // Only a live object may be asked for its project: the other's owner may be gone already.
  project_ = owner && IBlockObject::IsBlockObject(owner, "QRBMPData/PotID:operator=")
                 ? PotProjectOf(owner)
                 : nullptr;
  return *this;
}

void TPotID::Constructed() { ++livePotIDs; }

TPotID::~TPotID() {
  // The property is merely referred to, not owned, so it is let go and not deleted.
  property_ = nullptr;
  --livePotIDs;
}

int TPotID::GetLiveCount() { return livePotIDs; }

// ---- class operations

bool TPotID::Assign(IQRBClass* other) {
  // False covers a null or foreign object and a refused source, and also a source with the same
  // value, because SetValue reports no change then.
  auto* source = other ? dynamic_cast<TPotID*>(other) : nullptr;
  if (!source || !IsAcceptedFrom(source)) return false;
  // A pot ID of no object (an action parameter's, a copy handed on) names the pot through the
  // project of the ID it copies: without it the copy's device and pot would be unknown, and a
  // property's ID would refuse it.
  if (!project_ && !GetOwner()) project_ = source->project_;
  return SetValue(source->GetValue());
}

// Prefers the broker, handing it a copy of the class info so that label, registry and accepted
// kinds come along. If the broker is missing or yields something else, the copy constructor steps
// in, which carries none of the label or kinds.
IQRBClass* TPotID::Clone() {
  Bo_ns::TQRBClassBroker* broker = Bo_ns::FindQRBClassBroker();
  IQRBClass* copy = nullptr;
  if (broker && broker->IsRegistered(&CLSID_TPotID)) {
    auto* info = new TQRBClassInfo(*GetClassInfo());
    copy = broker->Create(&CLSID_TPotID, GetOwner(), info, false);
  }
  auto* id = copy ? dynamic_cast<TPotID*>(copy) : nullptr;
  if (!id) {
    delete copy;
    id = new TPotID(*this);
  }
  // A new ID from the broker starts at 0, so the value is stored here, without undo or a log entry
  // for the copy.
  id->Store(*valueRef_);
  // A copy whose owner gives no project names the pot through this one's.
  if (!id->project_) id->project_ = project_;
  return id;
}

// Doesn't go through SetValue, so neither undo nor the attached property hears of it. The last
// store also zeroes bits that belong to neither address nor device.
void TPotID::Clear() {
  SetAddress(0);
  SetDeviceID(0);
  Store(0);
}

// Going through Assign is no obstacle: Accepts lets a source with value 0 pass whatever its kind
// or device.
void TPotID::SetDefault() {
  if (auto* empty = EmptyPotID ? dynamic_cast<TPotID*>(EmptyPotID) : nullptr) Assign(empty);
  else SetValue(0);
}

bool TPotID::SetValue(std::uint32_t value) {
  // An equal value leaves before any undo step or log entry is made.
  if (value == *valueRef_) return false;
  TQRBPropertyData data;
  // Must precede the write, because the undo entry records the old value. The same data object is
  // handed to AfterUpdate, so that the property can link the two calls.
  BeforeUpdate(data);
  bool changed;
  if (property_) {
    Store(value);
    changed = true;
  } else {
    changed = THexNum<std::uint32_t>::SetValue(value);
  }
  AfterUpdate(data);
  return changed;
}

// Attaching announces the present value to the property at once; passing null just detaches.
void TPotID::AttachPropertyCache(Bo_ns::IQRBProperty* property) {
  property_ = property;
  if (!property_) return;
  TQRBPropertyData data;
  AfterUpdate(data);
}

void TPotID::BeforeUpdate(TQRBPropertyData& data) {
  if (property_) {
    // With a property attached, the step before the change is left to it, and the undo step below
    // is for free-standing IDs. That one needs both an owner to save and a project to supply the
    // undo manager.
    property_->BeforeValueUpdate(nullptr, data);
    return;
  }
  IBlockObject* owner = GetOwner();
  Bo_ns::TUndoManager* undo = project_ && owner ? project_->GetUndoManager() : nullptr;
  if (undo)
    undo->SaveObject(owner, L"PotID BeforeUpdate", label_, Platform::FormatW(L"%08X", *valueRef_));
}

void TPotID::AfterUpdate(TQRBPropertyData& data) {
  if (property_) property_->AfterValueUpdate(data);
  auto& log = Qrbinfo_ns::InfoFormatter();
  // The level is tested first because building the display name resolves device, provider and
  // encoder again.
  if (log.GetMessageLevel() >= 5)
    log.PrintMessage(kPotLogChange, L"PotID '%s.%s' changed to %08x (%s)",
                     PotOwnerName(GetOwner()).c_str(), label_.c_str(), *valueRef_,
                     GetDisplayName(0, false).c_str());
}

bool TPotID::AssignFromEditObject(Bo_ns::IQRBEditObject* source) {
  auto* other = source ? dynamic_cast<TPotID*>(source) : nullptr;
  if (!other) return false;
  // Works on a copy so that localising doesn't alter the source. The check comes after localising,
  // since the device number it may change takes part in the acceptance rule.
  TPotID copy(*other);
  copy.LocalizeID();
  return IsAcceptedFrom(&copy) && Assign(&copy);
}

// ---- the stored form

Bo_ns::IItemIDConverter* TPotID::Converter() { return &V8_0_0_ConvertPotID; }

// The converter chooses the width from filter and owner. Size, writing and reading all ask here,
// so they agree on the number of bytes; a separate decision in one of them would shift the rest of
// the stream.
std::uint32_t TPotID::StoredWidth(Bo_ns::TBlockFilter* filter) {
  auto* owner = GetOwner() ? dynamic_cast<IQRBClass*>(GetOwner()) : nullptr;
  return Converter()->GetStorageKind(filter, owner) == Bo_ns::IDCONV_WORD ? 2 : 4;
}

std::int32_t TPotID::GetFixedSize(Bo_ns::TBlockFilter* filter, bool) {
  return static_cast<std::int32_t>(StoredWidth(filter));
}

// Converts first, then writes the high byte first: 0x05001234 becomes 05 00 12 34, and a two-byte
// 0x1234 becomes 12 34. The scratch buffer must hold 4 bytes and is itself the result.
void* TPotID::GetStreamData(Bo_ns::TBlockFilter* filter, bool, std::uint8_t*, void* scratch,
                            std::int32_t) {
  auto* owner = GetOwner() ? dynamic_cast<IQRBClass*>(GetOwner()) : nullptr;
  const std::uint32_t value = Converter()->Convert(filter, owner, valueRef_);
  auto* bytes = static_cast<std::uint8_t*>(scratch);
  if (StoredWidth(filter) == 2) {
    bytes[0] = static_cast<std::uint8_t>(value >> 8);
    bytes[1] = static_cast<std::uint8_t>(value);
  } else {
    bytes[0] = static_cast<std::uint8_t>(value >> 24);
    bytes[1] = static_cast<std::uint8_t>(value >> 16);
    bytes[2] = static_cast<std::uint8_t>(value >> 8);
    bytes[3] = static_cast<std::uint8_t>(value);
  }
  return scratch;
}

void TPotID::SetStreamData(Bo_ns::TBlockFilter* filter, bool, std::uint8_t, bool reading,
                           void* data) {
  // Only a read changes the ID. The bytes are put together in the order GetStreamData writes them,
  // 12 34 giving 0x1234, and are converted before they are stored.
  if (!reading) return;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  std::uint32_t value;
  if (StoredWidth(filter) == 2) {
    value = (static_cast<std::uint32_t>(bytes[0]) << 8) | bytes[1];
  } else {
    value = (static_cast<std::uint32_t>(bytes[0]) << 24) |
            (static_cast<std::uint32_t>(bytes[1]) << 16) |
            (static_cast<std::uint32_t>(bytes[2]) << 8) | bytes[3];
  }
  auto* owner = GetOwner() ? dynamic_cast<IQRBClass*>(GetOwner()) : nullptr;
  // Stored directly, so loading creates no undo step and no change message.
  Store(Converter()->Convert(filter, owner, &value));
}

// ---- parts of the value

bool TPotID::SetDeviceID(std::uint8_t number) {
  // Replaces the top byte and keeps the lower 24 bits: number 5 turns 0x01001234 into 0x05001234.
  // False means that the number was already there.
  if (number == GetDeviceID()) return false;
  Store((*valueRef_ & 0x00FFFFFFu) | (static_cast<std::uint32_t>(number) << 24));
  return true;
}

bool TPotID::SetAddress(std::uint16_t address) {
  // The counterpart of SetDeviceID: the bits outside the address mask stay, so the device number
  // survives.
  if (address == GetAddress()) return false;
  Store((*valueRef_ & ~POTID_ADDRESS_MASK) | address);
  return true;
}

// ---- what the value names

IBaseDevice* TPotID::GetDevice() {
  // Device number 0 stands for no device and is not looked up.
  return project_ && GetDeviceID() != 0 ? project_->GetDevice(GetDeviceID()) : nullptr;
}

// Finds the device in which the ID is stored, the nearest one above its owner. GetDevice gives the
// device the value names, and the two can differ.
IBaseDevice* TPotID::GetOwnerDevice() {
  for (IBlockObject* object = GetOwner(); object; object = object->GetParent())
    if (auto* device = dynamic_cast<IBaseDevice*>(object)) return device;
  return nullptr;
}

IPotProviderID* TPotID::GetProvider() {
  // Address 0 names no pot. When no device is resolved, the address is looked up in the project's
  // own allocation instead.
  if (GetAddress() == 0 || !project_) return nullptr;
  IBaseDevice* device = GetDevice();
  IAllocProvider* allocation = device ? device->GetAllocProvider() : project_->AsAP();
  return allocation ? allocation->FindPotProvider(GetAddress()) : nullptr;
}

IMPObject* TPotID::GetProviderObject() {
  IPotProviderID* provider = GetProvider();
  return provider ? provider->GetOwner() : nullptr;
}

// 0 is the answer both for an empty ID and for one whose provider can't be found, so callers can't
// tell these two apart by it.
std::uint8_t TPotID::GetProviderType() {
  if (!IsAssigned()) return 0;
  IPotProviderID* provider = GetProvider();
  return provider ? provider->GetType() : 0;
}

IEncoder* TPotID::GetEncoder() {
  IPotProviderID* provider = GetProvider();
  return provider ? provider->GetEncoder() : nullptr;
}

bool TPotID::IsModuleChannelOrGlobal() {
  if (!IsAssigned()) return false;
  const std::uint8_t kind = GetProviderType();
  return kind == 1 || kind == 2 || kind == 3 || kind == 5;
}

IVirtualMixer* TPotID::GetVirtualMixer() {
  IMPObject* providerObject = GetProviderObject();
  IBaseDevice* device = GetDevice();
  // Climbs from the providing object until a mixer turns up, either as an ancestor or through the
  // mixer number of a virtual child. A child whose number gives no mixer doesn't end the climb.
  for (IBlockObject* object = providerObject ? providerObject->AsBO() : nullptr; object;
       object = object->GetParent()) {
    if (auto* mixer = dynamic_cast<IVirtualMixer*>(object)) return mixer;
    if (auto* child = dynamic_cast<IVirtualMixerVirtualChild*>(object))
      if (IVirtualMixer* mixer = device ? device->GetVirtualMixer(child->GetMixerNumber()) : nullptr)
        return mixer;
  }
  return nullptr;
}

// ---- acceptance

bool TPotID::IsAcceptedFrom(IPotID* source) {
  if (!source) return false;
  TIDSourceInfo info;
  const std::uint8_t kind = source->GetProviderType();
  // Unresolved (0) and global (5) pots leave the source info empty; for the others it names device
  // and mixer.
  if (kind != 0 && kind != 5) {
    info.SourceDevice = source->GetDevice();
    info.SourceMixer = source->GetVirtualMixer();
  }
  return Accepts(source, &info);
}

bool TPotID::Accepts(IPotID* source, TIDSourceInfo*) {
  if (!source) return false;
  auto* owner = GetOwner() ? dynamic_cast<IMPObject*>(GetOwner()) : nullptr;
  // An ID without a model object as owner has no place whose rules could apply and takes any
  // source.
  if (!owner) return true;
  const bool ownerAccepts = owner->AcceptsOtherSource(this, source->AsClass());
  if (auto* values = dynamic_cast<Bo_ns::IBVBaseVector*>(GetOwner())) {
    IBlockObject* parent = GetOwner()->GetParent();
    // A value list that belongs to the clipboard takes any ID, before device and kind are looked
    // at.
    if (parent && dynamic_cast<IClipboard*>(parent) && values) return true;
  }
  const std::uint8_t kind = source->GetProviderType();
  IBaseDevice* sourceDevice = source->GetDevice();
  IBaseDevice* ownerDevice = GetOwnerDevice();
  bool deviceRule;
  // Two null devices count as equal here, so a source without a device suits an owner outside any
  // device, provided that the owner agrees. Failing this, an owner inside a device refuses, unless
  // the pot is global, and an owner outside asks whether the source device sends logic control.
  if (ownerAccepts && ownerDevice == sourceDevice) deviceRule = true;
  // Global pots are accepted everywhere.
  else if (kind == 5) deviceRule = true;
  else if (ownerDevice) deviceRule = false;
  else deviceRule = sourceDevice && SendsLogicControl(sourceDevice);
  // The kind must be in the set even for a global pot. Value 0 passes regardless, so that an ID
  // can be emptied anywhere. A kind 3 pot of device 2 is refused by an owner in device 1, even if
  // its set contains kind 3.
  return (deviceRule && KindInSet(acceptedKinds_, kind)) || source->GetValue() == 0;
}

// ---- texts

std::wstring TPotID::GetPotName(std::uint8_t flag) {
  if (!IsAssigned()) return L"(none)";
  IPotProviderID* provider = GetProvider();
  if (!provider) return L"(none)";
  IMPObject* object = provider->GetOwner();
  IBlockObject* block = object ? object->AsBO() : nullptr;
  // Stays empty unless the providing object is a virtual child whose mixer is found in the device;
  // otherwise it is the mixer's name and a dot.
  std::wstring prefix;
  if (auto* child = block ? dynamic_cast<IVirtualMixerVirtualChild*>(block) : nullptr) {
    IBaseDevice* device = GetDevice();
    if (IVirtualMixer* mixer = device ? device->GetVirtualMixer(child->GetMixerNumber()) : nullptr)
      prefix = mixer->GetMixerName() + L".";
  }
  switch (provider->GetType()) {
    case 1:
    case 2: {
      IIOUnit* unit = object ? object->GetIOUnit() : nullptr;
      std::wstring label;
      // The fixed label counts only if the provider's owner is the IO unit itself and the unit
      // knows a label for this address.
      if (!unit || unit->AsMPO() != object || !unit->GetPotFixLabel(GetAddress(), label))
        return L"(none)";
      return provider->GetType() == 1 ? prefix + label : label;
    }
    case 3: {
      auto* channel = block ? dynamic_cast<IFaderCh*>(block) : nullptr;
      if (!channel) return L"(none)";
      std::wstring name = PotEditName(object);
      // A channel without a name is shown by its number, as in "Ch Pot. 12".
      if (name.empty()) name = Platform::FormatW(L"%u", channel->GetFaderChID());
      return prefix + L"Ch Pot. " + name;
    }
    // The providing clean-feed bus and fader layer are named by their edit objects.
    case 4: return object ? prefix + L"CF Pot. " + PotEditName(object) : std::wstring(L"(none)");
    case 5: return Platform::FormatW(L"Global Pot. %d", static_cast<int>(GetAddress()));
    case 6: return L"Soft Pot.";
    // For the four balance kinds the flag decides whether the side is shown: kind 18 reads
    // "Balance 1 R" with it and "Balance 1" without.
    case 16: return flag ? L"Balance 1 L" : L"Balance 1";
    case 17: return flag ? L"Balance 2 L" : L"Balance 2";
    case 18: return flag ? L"Balance 1 R" : L"Balance 1";
    case 19: return flag ? L"Balance 2 R" : L"Balance 2";
    case 20: return prefix + L"Main Encoder";
    case 21: return prefix + L"OB Encoder";
    case 22: return L"Fader Enc.";
    case 23: return L"TFT Up down";
    case 25: return object ? prefix + object->GetDescription(0) : std::wstring(L"(none)");
    default: return L"(none)";
  }
}

std::wstring TPotID::GetDisplayName(std::uint8_t flag, bool withDevice) {
  if (!IsAssigned()) return L"(none)";
  // Serves as the fallback: it stays for a pot that has neither a device nor the global kind, and
  // for a global pot whose owner is no encoder.
  std::wstring text = GetPotName(flag);
  IBaseDevice* device = GetDevice();
  IPotProviderID* provider = GetProvider();
  const std::uint8_t kind = provider ? provider->GetType() : 0;
  IEncoder* encoder = GetEncoder();
  const std::wstring encoderText =
      encoder ? encoder->GetEncoderText(flag) : std::wstring(L"(unknown)");
  if (kind == 1 || kind == 20 || kind == 21) {
    if (device) {
      // The provider can't be null here, because without one the kind is 0 and this branch isn't
      // entered.
      IMPObject* object = provider->GetOwner();
      IIOUnit* unit = object ? object->GetIOUnit() : nullptr;
      const std::wstring unitText =
          unit && unit->AsMPO() ? unit->AsMPO()->GetDescriptionText() : std::wstring(L"(unknown)");
      std::wstring prefix;
      IBlockObject* block = object ? object->AsBO() : nullptr;
      if (auto* child = block ? dynamic_cast<IVirtualMixerVirtualChild*>(block) : nullptr)
        if (IVirtualMixer* mixer = device->GetVirtualMixer(child->GetMixerNumber()))
          prefix = mixer->GetMixerName() + L".";
      text = Platform::FormatW(L"%s%s %s", prefix.c_str(), unitText.c_str(), encoderText.c_str());
    }
  } else if (kind == 5) {
    if (IEncoder* global = provider ? dynamic_cast<IEncoder*>(provider->GetOwner()) : nullptr)
      text = global->GetEncoderText(flag);
  } else if (device) {
    text = encoderText;
  }
  // Added last, so the caption precedes any mixer prefix: device, mixer, unit, then encoder.
  if (device && withDevice) text = PotDeviceCaption(device) + L"." + text;
  return text;
}

std::wstring TPotID::GetSourceText() {
  IPotProviderID* provider = GetProvider();
  IMPObject* object = provider ? provider->GetOwner() : nullptr;
  IIOUnit* unit = object ? object->GetIOUnit() : nullptr;
  // A missing provider is treated as kind 0 and so ends in the default text "Internal", like the
  // kinds not listed.
  switch (provider ? provider->GetType() : 0) {
    case 1: return unit ? unit->GetUnitName() : std::wstring(L"(unknown)");
    case 2:
      return unit && unit->AsMPO() ? unit->AsMPO()->GetDescriptionText()
                                   : std::wstring(L"(unknown)");
    case 3: return object ? object->GetDescription(0) : std::wstring(L"(unknown)");
    case 4: {
      // The fader channel that the bus's "CFSource" names.
      Bo_ns::IQRBPropertyManager* properties = object ? object->AsPM() : nullptr;
      IBaseDevice* device = GetDevice();
      IAudio* audio = device ? device->GetAudio() : nullptr;
      Bo_ns::IBOBaseVector* channels = audio ? audio->GetFaderChannels() : nullptr;
      if (!properties || !channels || !properties->GetProperty(L"CFSource", false))
        return L"(unknown)";
      IBlockObject* channel = channels->GetByID(properties->GetPropertyUInt32(L"CFSource"));
      auto* model = channel ? dynamic_cast<IMPObject*>(channel) : nullptr;
      return model ? model->GetDescription(0) : std::wstring(L"(unknown)");
    }
    default: return L"Internal";
  }
}

std::wstring TPotID::GetOwnerText() {
  // Starts at the owner itself and stops at the first model object, skipping value lists and other
  // plain blocks on the way up.
  for (IBlockObject* object = GetOwner(); object; object = object->GetParent())
    if (auto* model = dynamic_cast<IMPObject*>(object)) return model->GetDescription(0);
  return std::wstring();
}

std::wstring TPotID::GetProviderText() {
  IPotProviderID* provider = GetProvider();
  return provider ? provider->GetDisplayName(1, true) : std::wstring(L"None");
}

// The off level is compared first and shown without the pot. Otherwise -6 gives "-6 dB", followed
// by " + " and the pot's display name if an ID is assigned.
std::wstring GetPotLevelText(IPotID* pot, std::int8_t level) {
  if (level == POT_LEVEL_OFF) return L"Off";
  std::wstring text = Platform::FormatW(L"%d dB", static_cast<int>(level));
  if (pot && pot->IsAssigned()) text += L" + " + pot->GetDisplayName(1, false);
  return text;
}

// ---- validation

int TPotID::CheckValid() {
  // An empty ID is valid, so Validate has nothing to clear.
  if (*valueRef_ == 0) return POTID_VALID;
  if (IBaseDevice* device = GetDevice()) {
    // The order decides which code is reported: the device's kind comes first, then the provider,
    // and acceptance last, as it relies on the provider's kind.
    if (device->GetDeviceKind() == 11) return POTID_PROVIDER_DEVICE_GONE;
    if (!GetProvider()) return POTID_NO_PROVIDER;
    if (!IsAcceptedFrom(this)) return POTID_NOT_ACCEPTED;
    return POTID_VALID;
  }
  // Reached without a device: a non-zero number is unknown, while number 0 counts as valid without
  // a look at the provider.
  return GetDeviceID() != 0 ? POTID_UNKNOWN_DEVICE : POTID_VALID;
}

// A code of 0 asks for the check; another code is taken as the caller's finding. Returns 0 if
// nothing was cleared, 2 if the providing device is gone and 1 for the other clearings.
int TPotID::Validate(Bo_ns::IQRBResultInfo* result, int code) {
  if (code == 0) code = CheckValid();
  // Name and value are taken before Clear, since afterwards the messages could show nothing but an
  // empty ID.
  const std::wstring name = GetDisplayName(0, false);
  const std::uint32_t value = *valueRef_;
  std::wstring message;
  auto& log = Qrbinfo_ns::InfoFormatter();
  switch (code) {
    case POTID_PROVIDER_DEVICE_GONE:
      message = Platform::FormatW(
          L"PotID %s (%08x) was provided by %s and is not longer valid (Cleared)", name.c_str(),
          value, PotDeviceCaption(GetDevice()).c_str());
      log.PrintMessage(kPotLogError, L"%s", message.c_str());
      // The record stays as it was; its text is logged as in every clearing.
      if (result) log.PrintMessage(kPotLogError, L"%s", result->GetMessage(nullptr).c_str());
      Clear();
      return 2;
    case POTID_NOT_ACCEPTED:
      message = Platform::FormatW(L"PotID %s (%08x) is not accepted here (Cleared)", name.c_str(),
                                  value);
      break;
    case POTID_NO_PROVIDER:
      message = Platform::FormatW(L"PotID %s (%08x) does not exist (Cleared)", name.c_str(), value);
      break;
    case POTID_UNKNOWN_DEVICE:
      message =
          Platform::FormatW(L"PotID %s (%08x) refers to an unknown device with ID %d (Cleared)",
                            name.c_str(), value, static_cast<int>(GetDeviceID()));
      break;
    default: return 0;
  }
  // Set before logging, because the log line below prints the text that the result object gives
  // back.
  if (result) result->SetMessage(3, message);
  log.PrintMessage(kPotLogError, L"%s",
                   result ? result->GetMessage(nullptr).c_str() : message.c_str());
  Clear();
  return 1;
}

// The ID has no UID of its own and answers with its owner's; without an owner the result is false.
bool TPotID::GetUID(Bo_ns::IUID* uid) {
  IBlockObject* owner = GetOwner();
  return owner && uid && owner->GetUID(uid);
}

bool TPotID::GetUIDAsTUID(Bo_ns::TUID* uid) {
  IBlockObject* owner = GetOwner();
  return owner && uid && owner->GetUIDAsTUID(uid);
}

// ---- localising

bool TPotID::LocalizeID() {
  IBaseDevice* owner = GetOwnerDevice();
  const std::uint8_t number = PotDeviceNumber(owner);
  if (!owner || number == 0) return false;
  // The kind is read while the value still names the original device. Only the balance kinds 16 to
  // 19 move to the owner's device: 0x02000110 of such a kind, held in device 5, becomes
  // 0x05000110.
  const std::uint8_t kind = GetProviderType();
  if (kind < 16 || kind > 19) return false;
  return SetDeviceID(number);
}

// ---- registration

IQRBClass* CreatePotID(IBlockObject* parent, TQRBClassInfo*& info) {
  return new TPotID(parent, info);
}

void CreateEmptyPotID() {
  // Further calls keep the existing object, so pointers to it stay good until FreeEmptyPotID.
  if (!EmptyPotID) EmptyPotID = new TPotID(0u);
}

void FreeEmptyPotID() {
  delete dynamic_cast<TPotID*>(EmptyPotID);
  // Reset so that SetDefault falls back to the plain value 0 and CreateEmptyPotID can make a new
  // object.
  EmptyPotID = nullptr;
}

}  // namespace Mpd_ns
